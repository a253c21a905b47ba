/*
 * Tests single-cast and multicast delegates against a host liveness hook. The fixture installs a
 * hook that, given an object's address, returns a closure checking GAliveObjects. Tests therefore
 * kill an object-bound binding by erasing its address. TearDown removes the hook and empties the
 * set so no test sees another's objects. The cases cover the binding kinds, weak bindings going
 * dead, broadcast order, list changes during a broadcast, removal by handle or object, and the
 * assertion when an unbound delegate is executed.
 */
#include "CoreMinimal.h"
#include "Host/HostObjectLiveness.h"

#include <gtest/gtest.h>
#include <set>

DECLARE_MULTICAST_DELEGATE_OneParam(FOnStatus, FString);
DECLARE_DELEGATE_RetVal_TwoParams(int32, FCombine, int32, int32);
DECLARE_DELEGATE_ThreeParams(FOnThree, int32, const FString&, bool);

namespace
{
	struct FListener : public TSharedFromThis<FListener>
	{
		TArray<FString> Seen;
		void OnStatus(FString Status) { Seen.Add(Status); }
		void OnStatusTagged(FString Status, int32 Tag) { Seen.Add(FString::Printf(TEXT("%s#%d"), *Status, Tag)); }
		int32 Add(int32 A, int32 B) const { return A + B; }
	};

	int32 Multiply(int32 A, int32 B)
	{
		return A * B;
	}

	// Stands in for the object system: an object is alive while its address is in the set.
	std::set<const void*> GAliveObjects;

	class DelegateTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The hook returns a closure rather than a bool, so liveness is checked every time the
			// binding is used, not once when it is bound.
			FHostObjectLiveness::SetHook([](const void* Object) -> std::function<bool()>
			                             { return [Object]() { return GAliveObjects.count(Object) > 0; }; });
		}
		void TearDown() override
		{
			FHostObjectLiveness::SetHook(nullptr);
			GAliveObjects.clear();
		}
	};

	TEST_F(DelegateTest, SingleCastBindings)
	{
		FListener Listener;
		FCombine Combine;
		EXPECT_FALSE(Combine.IsBound());
		Combine.BindStatic(&Multiply);
		EXPECT_EQ(Combine.Execute(3, 4), 12);
		// BindRaw replaces the static binding, so Execute(3, 4) now gives 3 + 4 = 7.
		Combine.BindRaw(&Listener, &FListener::Add);
		EXPECT_EQ(Combine.Execute(3, 4), 7);
		// The payload comes after the call's arguments: Execute(3, 4) gives 3 - 4 + 100 = 99.
		Combine.BindLambda([](int32 A, int32 B, int32 Payload) { return A - B + Payload; }, 100);
		EXPECT_EQ(Combine.Execute(3, 4), 99);
		Combine.Unbind();
		EXPECT_FALSE(Combine.IsBound());

		FOnThree Three =
		    FOnThree::CreateLambda([&Listener](int32 N, const FString& S, bool B)
		                           { Listener.Seen.Add(FString::Printf(TEXT("%d %s %d"), N, *S, B ? 1 : 0)); });
		EXPECT_TRUE(Three.ExecuteIfBound(1, TEXT("x"), true));
		EXPECT_EQ(std::wstring(*Listener.Seen.Last()), L"1 x 1");
		FSimpleDelegate Empty;
		// ExecuteIfBound on an empty delegate returns false, whereas Execute asserts, as the death
		// test below shows.
		EXPECT_FALSE(Empty.ExecuteIfBound());
	}

	TEST_F(DelegateTest, SharedPointerBindingStopsWhenTheObjectDies)
	{
		TSharedPtr<FListener> Listener = MakeShared<FListener>();
		TDelegate<void(FString)> Delegate =
		    TDelegate<void(FString)>::CreateSP(Listener.ToSharedRef(), &FListener::OnStatus);
		EXPECT_TRUE(Delegate.ExecuteIfBound(TEXT("one")));
		EXPECT_EQ(Listener->Seen.Num(), 1);
		// This drops the only strong reference. The SP binding does not keep the listener alive,
		// so the delegate reports itself unbound.
		Listener.Reset();
		EXPECT_FALSE(Delegate.IsBound());
		EXPECT_FALSE(Delegate.ExecuteIfBound(TEXT("two")));
	}

	TEST_F(DelegateTest, ObjectBindingsFollowTheLivenessHook)
	{
		FListener Object;
		GAliveObjects.insert(&Object);
		int32 Calls = 0;
		// Both the weak lambda and the UObject binding ask the liveness hook before each call.
		FSimpleDelegate Weak = FSimpleDelegate::CreateWeakLambda(&Object, [&Calls]() { ++Calls; });
		TDelegate<void(FString)> Method;
		Method.BindUObject(&Object, &FListener::OnStatus);
		EXPECT_TRUE(Weak.ExecuteIfBound());
		EXPECT_TRUE(Method.ExecuteIfBound(TEXT("alive")));
		GAliveObjects.erase(&Object);
		EXPECT_FALSE(Weak.IsBound());
		EXPECT_FALSE(Weak.ExecuteIfBound());
		EXPECT_FALSE(Method.ExecuteIfBound(TEXT("dead")));
		// Only the call made while the object was alive counted; the calls after erase were
		// skipped.
		EXPECT_EQ(Calls, 1);
		EXPECT_EQ(Object.Seen.Num(), 1);
	}

	TEST_F(DelegateTest, BroadcastIsSynchronousAndInOrder)
	{
		FOnStatus OnStatus;
		TArray<FString> Calls;
		FListener Raw;
		TSharedRef<FListener> Shared = MakeShared<FListener>();
		OnStatus.AddLambda([&Calls](FString S) { Calls.Add(TEXT("lambda:") + S); });
		OnStatus.AddRaw(&Raw, &FListener::OnStatus);
		OnStatus.AddSP(Shared, &FListener::OnStatusTagged, 7);
		// This AddSP takes a plain pointer to the shared object. Shared->Seen therefore receives
		// "Uploading#7" and then "Uploading", in the order the bindings were added.
		OnStatus.AddSP(&Shared.Get(), &FListener::OnStatus);
		EXPECT_TRUE(OnStatus.IsBound());

		OnStatus.Broadcast(TEXT("Uploading"));
		// The check runs right after Broadcast returns, which shows listeners run on the calling
		// thread before it returns.
		ASSERT_EQ(Calls.Num(), 1) << "listeners ran before Broadcast returned";
		EXPECT_EQ(std::wstring(*Calls[0]), L"lambda:Uploading");
		EXPECT_EQ(Raw.Seen.Num(), 1);
		ASSERT_EQ(Shared->Seen.Num(), 2);
		EXPECT_EQ(std::wstring(*Shared->Seen[0]), L"Uploading#7");
		EXPECT_EQ(std::wstring(*Shared->Seen[1]), L"Uploading");
	}

	TEST_F(DelegateTest, DeadWeakBindingsAreSkippedAndDropped)
	{
		FSimpleMulticastDelegate Event;
		int32 Strong = 0, WeakCalls = 0;
		TSharedPtr<FListener> Shared = MakeShared<FListener>();
		FListener Object;
		GAliveObjects.insert(&Object);
		Event.AddLambda([&Strong]() { ++Strong; });
		// The payload "sp" fills OnStatus's FString parameter, because the event itself passes no
		// arguments.
		Event.AddSP(Shared.ToSharedRef(), &FListener::OnStatus, FString(TEXT("sp")));
		Event.AddWeakLambda(&Object, [&WeakCalls]() { ++WeakCalls; });
		Event.Broadcast();
		EXPECT_EQ(Shared->Seen.Num(), 1);
		EXPECT_EQ(WeakCalls, 1);

		// WeakShared observes the listener after the reset, so it can show the object was actually
		// destroyed.
		TWeakPtr<FListener> WeakShared = Shared;
		Shared.Reset();
		GAliveObjects.erase(&Object);
		Event.Broadcast();
		EXPECT_EQ(Strong, 2);
		EXPECT_EQ(WeakCalls, 1);
		EXPECT_FALSE(WeakShared.IsValid());

		// The address becomes alive again, but the weak binding was removed at the last broadcast
		// and does not come back.
		GAliveObjects.insert(&Object);
		Event.Broadcast();
		EXPECT_EQ(WeakCalls, 1) << "a dead binding was dropped, not just skipped";
	}

	TEST_F(DelegateTest, ListenersMayChangeTheListDuringBroadcast)
	{
		FSimpleMulticastDelegate Event;
		TArray<FString> Calls;
		FDelegateHandle Second;
		// First broadcast: "first" runs, removes Second and adds a new lambda; Second is then
		// skipped; "third" runs and removes First; the added lambda does not run yet. Second
		// broadcast: only "third" and "added" remain.
		FDelegateHandle First = Event.AddLambda(
		    [&]()
		    {
			    Calls.Add(TEXT("first"));
			    Event.Remove(Second);
			    Event.AddLambda([&Calls]() { Calls.Add(TEXT("added")); });
		    });
		Second = Event.AddLambda([&Calls]() { Calls.Add(TEXT("second")); });
		Event.AddLambda(
		    [&]()
		    {
			    Calls.Add(TEXT("third"));
			    Event.Remove(First);
		    });

		Event.Broadcast();
		EXPECT_EQ(std::wstring(*FString::Join(Calls, TEXT(","))), L"first,third")
		    << "removed listeners stop at once; added ones wait";
		Calls.Reset();
		Event.Broadcast();
		EXPECT_EQ(std::wstring(*FString::Join(Calls, TEXT(","))), L"third,added");
	}

	TEST_F(DelegateTest, RemoveByHandleAndByObject)
	{
		TMulticastDelegate<void(FString)> Event;
		FListener A, B;
		const FDelegateHandle HandleA = Event.AddRaw(&A, &FListener::OnStatus);
		Event.AddRaw(&B, &FListener::OnStatus);
		Event.Add(TDelegate<void(FString)>::CreateRaw(&B, &FListener::OnStatusTagged, 1));
		EXPECT_TRUE(HandleA.IsValid());
		EXPECT_TRUE(Event.IsBoundToObject(&B));
		// RemoveAll counts both of B's bindings, including the one added through Add with a
		// payload, so it returns 2.
		EXPECT_EQ(Event.RemoveAll(&B), 2);
		EXPECT_FALSE(Event.IsBoundToObject(&B));
		EXPECT_TRUE(Event.Remove(HandleA));
		// A handle that was already removed finds nothing, so Remove returns false.
		EXPECT_FALSE(Event.Remove(HandleA));
		EXPECT_FALSE(Event.IsBound());
		Event.Broadcast(TEXT("nobody"));
		EXPECT_EQ(A.Seen.Num() + B.Seen.Num(), 0);

		FDelegateHandle Handle = Event.AddLambda([](FString) {});
		Handle.Reset();
		EXPECT_FALSE(Handle.IsValid());
		EXPECT_FALSE(Event.Add(TDelegate<void(FString)>()).IsValid()) << "an unbound delegate is not added";
	}

	TEST(DelegateDeathTest, ExecutingAnUnboundDelegateIsAnAssertion)
	{
		FSimpleDelegate Empty;
		// The abort message must contain "unbound".
		EXPECT_DEATH(Empty.Execute(), "unbound");
	}
} // namespace
