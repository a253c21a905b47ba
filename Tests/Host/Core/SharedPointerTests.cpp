#include "CoreMinimal.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
	struct FBase : public TSharedFromThis<FBase>
	{
		virtual ~FBase() = default;
		int32 Value = 1;
	};

	struct FDerived : public FBase
	{
		explicit FDerived(std::atomic<int32>* InDestroyed = nullptr) : Destroyed(InDestroyed) {}
		~FDerived() override
		{
			if (Destroyed)
				++*Destroyed;
		}
		TSharedRef<FDerived> Self() { return SharedThis(this); }
		std::atomic<int32>* Destroyed;
	};

	TEST(SharedPointerTest, WeakPointersSeeTheObjectDie)
	{
		std::atomic<int32> Destroyed{0};
		TWeakPtr<FBase> Weak;
		{
			TSharedPtr<FBase> Shared = MakeShared<FDerived>(&Destroyed);
			Weak = Shared;
			TSharedPtr<FBase> Pinned = Weak.Pin();
			ASSERT_TRUE(Pinned.IsValid());
			EXPECT_EQ(Shared.GetSharedReferenceCount(), 2);
		}
		EXPECT_EQ(Destroyed, 1);
		EXPECT_FALSE(Weak.IsValid());
		EXPECT_FALSE(Weak.Pin().IsValid());
	}

	TEST(SharedPointerTest, AsSharedAndSharedThisReturnTheOwningReference)
	{
		TSharedRef<FDerived> Object = MakeShared<FDerived>();
		TSharedRef<FDerived> Self = Object->Self();
		EXPECT_EQ(&Self.Get(), &Object.Get());
		TSharedRef<FBase> AsBase = Object->AsShared();
		EXPECT_EQ(Object.GetSharedReferenceCount(), 3);
		TSharedPtr<FDerived> Back = StaticCastSharedRef<FDerived>(AsBase);
		EXPECT_EQ(Back.Get(), &Object.Get());

		TSharedPtr<FBase> FromRaw = MakeShareable(new FDerived());
		EXPECT_EQ(FromRaw->AsShared().GetSharedReferenceCount(), 2) << "MakeShareable connects TSharedFromThis";
		EXPECT_EQ(StaticCastSharedPtr<FDerived>(FromRaw)->Value, 1);
	}

	TEST(SharedPointerDeathTest, AsSharedWithoutOwnerAndNullDereferenceAreAssertions)
	{
		EXPECT_DEATH(
		    {
			    FDerived Stack;
			    (void)Stack.AsShared();
		    },
		    "AsShared");
		TSharedPtr<FBase> Null;
		EXPECT_DEATH((void)Null->Value, "IsValid");
		EXPECT_DEATH((void)Null.ToSharedRef(), "IsValid");
	}

	TEST(SharedPointerTest, SharedRefMoveKeepsBothValid)
	{
		TSharedRef<int32> A = MakeShared<int32>(1);
		TSharedRef<int32> B = MakeShared<int32>(2);
		TSharedRef<int32> Moved(MoveTemp(A));
		EXPECT_EQ(*A, 1) << "move construction shares, the source stays valid";
		EXPECT_EQ(*Moved, 1);
		B = MoveTemp(Moved);
		EXPECT_EQ(*B, 1);
		EXPECT_EQ(*Moved, 2) << "move assignment exchanges";
	}

	TEST(SharedPointerTest, ReferenceCountIsThreadSafe)
	{
		std::atomic<int32> Destroyed{0};
		TSharedPtr<FDerived> Shared = MakeShared<FDerived>(&Destroyed);
		std::vector<std::thread> Threads;
		for (int32 Thread = 0; Thread < 4; ++Thread)
			Threads.emplace_back(
			    [Shared]()
			    {
				    for (int32 Index = 0; Index < 20000; ++Index)
				    {
					    TSharedPtr<FDerived> Copy = Shared;
					    TWeakPtr<FDerived> Weak = Copy;
					    (void)Weak.Pin();
				    }
			    });
		for (std::thread& Thread : Threads)
			Thread.join();
		EXPECT_EQ(Shared.GetSharedReferenceCount(), 1);
		Shared.Reset();
		EXPECT_EQ(Destroyed, 1);
	}

	TEST(FunctionTest, BoundCallsAndMoveOnlyState)
	{
		TFunction<int32(int32)> Twice = [](int32 X) { return X * 2; };
		TFunction<int32(int32)> Copy = Twice;
		EXPECT_TRUE(Copy.IsSet());
		EXPECT_EQ(Copy(21), 42);
		EXPECT_FALSE(TFunction<void()>().IsSet());
		EXPECT_FALSE(TFunction<void()>(static_cast<void (*)()>(nullptr)).IsSet());

		TUniquePtr<int32> Owned = MakeUnique<int32>(5);
		TUniqueFunction<int32()> Unique = [Owned = MoveTemp(Owned)]() { return *Owned; };
		TUniqueFunction<int32()> Moved = MoveTemp(Unique);
		EXPECT_EQ(Moved(), 5);
	}

	TEST(FunctionDeathTest, CallingUnboundFunctionIsAnAssertion)
	{
		TFunction<void()> Empty;
		EXPECT_DEATH(Empty(), "unbound TFunction");
	}
} // namespace
