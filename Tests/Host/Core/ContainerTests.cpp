#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace
{
	TArray<FString> Keys(const TMap<FString, int32>& Map)
	{
		TArray<FString> Result;
		Map.GenerateKeyArray(Result);
		return Result;
	}

	std::wstring Joined(const TArray<FString>& Parts)
	{
		return std::wstring(*FString::Join(Parts, TEXT(",")));
	}

	TEST(TMapTest, StringKeysIgnoreCaseAndKeepInsertionOrder)
	{
		TMap<FString, int32> Map;
		Map.Add(TEXT("zeta"), 1);
		Map.Add(TEXT("Alpha"), 2);
		Map.Add(TEXT("mid"), 3);
		Map.Add(TEXT("ALPHA"), 20);

		EXPECT_EQ(Map.Num(), 3);
		ASSERT_NE(Map.Find(TEXT("alpha")), nullptr);
		EXPECT_EQ(*Map.Find(TEXT("alpha")), 20) << "adding an existing key replaces its value";
		EXPECT_EQ(Joined(Keys(Map)), L"zeta,ALPHA,mid") << "the replaced pair keeps its place";
		EXPECT_TRUE(Map.Contains(TEXT("ZETA")));
		EXPECT_EQ(Map.FindRef(TEXT("missing")), 0);
		EXPECT_EQ(Map.Find(TEXT("missing")), nullptr);

		TArray<int32> Values;
		Map.GenerateValueArray(Values);
		EXPECT_EQ(Values, (TArray<int32>{1, 20, 3}));
	}

	TEST(TMapTest, RemoveThenAddAppendsAtTheEnd)
	{
		TMap<FString, int32> Map;
		for (int32 Index = 0; Index < 40; ++Index)
			Map.Add(FString::Printf(TEXT("k%d"), Index), Index);
		for (int32 Index = 0; Index < 40; Index += 2)
			EXPECT_EQ(Map.Remove(FString::Printf(TEXT("K%d"), Index)), 1);
		EXPECT_EQ(Map.Remove(TEXT("k0")), 0);
		Map.Add(TEXT("k0"), 100);

		TArray<FString> Expected;
		for (int32 Index = 1; Index < 40; Index += 2)
			Expected.Add(FString::Printf(TEXT("k%d"), Index));
		Expected.Add(TEXT("k0"));
		EXPECT_EQ(Joined(Keys(Map)), Joined(Expected));
		EXPECT_EQ(Map.Num(), 21);
		for (int32 Index = 1; Index < 40; Index += 2)
			EXPECT_EQ(Map.FindChecked(FString::Printf(TEXT("K%d"), Index)), Index);
	}

	TEST(TMapTest, FindOrAddCreatesADefaultValueOnce)
	{
		TMap<FString, TArray<int32>> Map;
		Map.FindOrAdd(TEXT("Seq")).Add(1);
		Map.FindOrAdd(TEXT("SEQ")).Add(2);
		EXPECT_EQ(Map.Num(), 1);
		EXPECT_EQ(Map[TEXT("seq")], (TArray<int32>{1, 2}));
	}

	TEST(TMapTest, IterationExposesKeyAndValueAndCanRemove)
	{
		TMap<FString, int32> Map{{TEXT("a"), 1}, {TEXT("b"), 2}, {TEXT("c"), 3}};
		int32 Sum = 0;
		for (const TPair<FString, int32>& Pair : Map)
			Sum += Pair.Value;
		EXPECT_EQ(Sum, 6);
		for (auto It = Map.CreateIterator(); It; ++It)
			if (It.Value() % 2 == 1)
				It.RemoveCurrent();
		EXPECT_EQ(Joined(Keys(Map)), L"b");
		for (auto& [Key, Value] : Map)
			Value *= 10;
		EXPECT_EQ(Map.FindRef(TEXT("B")), 20);
	}

	TEST(TMapTest, PointerAndNameKeys)
	{
		int32 A = 0, B = 0;
		TMap<const int32*, FString> ByPointer;
		ByPointer.Add(&A, TEXT("a"));
		ByPointer.Add(&B, TEXT("b"));
		EXPECT_EQ(std::wstring(*ByPointer.FindRef(&B)), L"b");

		TMap<FName, int32> ByName;
		ByName.Add(FName(TEXT("OstraTab")), 1);
		EXPECT_EQ(ByName.FindRef(FName(TEXT("ostratab"))), 1);
	}

	TEST(TSetTest, StringElementsIgnoreCaseAndKeepOrder)
	{
		TSet<FString> Seen;
		bool bAlready = true;
		Seen.Add(TEXT("Asset-B"), &bAlready);
		EXPECT_FALSE(bAlready);
		Seen.Add(TEXT("asset-a"));
		Seen.Add(TEXT("ASSET-B"), &bAlready);
		EXPECT_TRUE(bAlready);
		EXPECT_EQ(Seen.Num(), 2);
		EXPECT_TRUE(Seen.Contains(TEXT("asset-b")));
		EXPECT_EQ(Joined(Seen.Array()), L"ASSET-B,asset-a");
		EXPECT_EQ(Seen.Remove(TEXT("Asset-A")), 1);
		EXPECT_FALSE(Seen.Contains(TEXT("asset-a")));
		EXPECT_EQ(Seen.Num(), 1);
	}

	TEST(TArrayTest, AddInsertRemove)
	{
		TArray<int32> Values{1, 2, 3, 4, 5, 6};
		EXPECT_EQ(Values.RemoveAll([](int32 V) { return V % 2 == 0; }), 3);
		EXPECT_EQ(Values, (TArray<int32>{1, 3, 5}));
		Values.Insert(0, 0);
		Values.RemoveAt(1);
		EXPECT_EQ(Values, (TArray<int32>{0, 3, 5}));
		EXPECT_EQ(Values.AddUnique(3), 1);
		EXPECT_EQ(Values.AddUnique(9), 3);
		EXPECT_EQ(Values.Remove(3), 1);
		EXPECT_EQ(Values.Find(5), 1);
		EXPECT_EQ(Values.Find(42), INDEX_NONE);
		EXPECT_TRUE(Values.ContainsByPredicate([](int32 V) { return V > 8; }));
		ASSERT_NE(Values.FindByPredicate([](int32 V) { return V > 4; }), nullptr);
		EXPECT_EQ(*Values.FindByPredicate([](int32 V) { return V > 4; }), 5);
		EXPECT_EQ(Values.Last(), 9);
		EXPECT_EQ(Values.Pop(), 9);
		EXPECT_EQ(Values.Num(), 2);
	}

	TEST(TArrayTest, SizingAndStorage)
	{
		TArray<uint8> Bytes;
		Bytes.SetNumZeroed(8);
		for (uint8 Byte : Bytes)
			EXPECT_EQ(Byte, 0);
		Bytes.Reserve(64);
		Bytes.Reset();
		EXPECT_EQ(Bytes.Num(), 0);
		EXPECT_GE(Bytes.Max(), 64) << "Reset keeps storage";
		Bytes.Add(1);
		Bytes.Empty();
		EXPECT_EQ(Bytes.Max(), 0) << "Empty frees storage";

		TArray<bool> Flags;
		Flags.Init(false, 3);
		Flags[1] = true;
		EXPECT_TRUE(Flags.GetData()[1]);
		EXPECT_EQ(Flags.Find(true), 1);
	}

	TEST(TArrayTest, SortWithPredicateAndPointerDereference)
	{
		struct FItem
		{
			int32 Time;
			int32 Size;
		};
		TArray<FItem> Items{{1, 5}, {3, 1}, {3, 9}, {2, 2}};
		Items.Sort([](const FItem& A, const FItem& B) { return A.Time != B.Time ? A.Time > B.Time : A.Size > B.Size; });
		EXPECT_EQ(Items[0].Size, 9);
		EXPECT_EQ(Items[1].Size, 1);
		EXPECT_EQ(Items[3].Time, 1);

		int32 X = 3, Y = 1, Z = 2;
		TArray<int32*> Pointers{&X, &Y, &Z};
		Pointers.Sort([](const int32& A, const int32& B) { return A < B; });
		EXPECT_EQ(Pointers[0], &Y);
		EXPECT_EQ(Pointers[2], &X);

		TArray<FString> Names{TEXT("b"), TEXT("C"), TEXT("a")};
		Names.StableSort();
		EXPECT_EQ(Joined(Names), L"a,b,C");
	}

	TEST(TArrayDeathTest, OutOfBoundsIndexIsAnAssertion)
	{
		TArray<int32> Values{1};
		EXPECT_DEATH((void)Values[1], "Array index out of bounds");
		EXPECT_DEATH(Values.RemoveAt(3), "Array index out of bounds");
	}

	int32 SumOf(TConstArrayView<int32> Values)
	{
		int32 Sum = 0;
		for (int32 Value : Values)
			Sum += Value;
		return Sum;
	}

	TEST(TArrayViewTest, ViewsArraysWithoutCopying)
	{
		TArray<int32> Values{1, 2, 3, 4};
		EXPECT_EQ(SumOf(Values), 10);
		EXPECT_EQ(SumOf({5, 6}), 11);
		TArrayView<int32> View(Values);
		View[0] = 10;
		EXPECT_EQ(Values[0], 10);
		EXPECT_EQ(SumOf(View.Slice(1, 2)), 5);
		TArray<int32> Copy(View.RightChop(2));
		EXPECT_EQ(Copy, (TArray<int32>{3, 4}));
	}

	TEST(TOptionalTest, SetAndUnset)
	{
		TOptional<int32> Value;
		EXPECT_FALSE(Value.IsSet());
		EXPECT_EQ(Value.Get(7), 7);
		Value = 3;
		EXPECT_TRUE(Value.IsSet());
		EXPECT_EQ(Value.GetValue(), 3);
		Value.Reset();
		EXPECT_FALSE(Value);
	}
} // namespace

TEST(ArrayTest, TheGetRefAddersReturnTheNewElementWhileTheArrayGrows)
{
	TArray<FString> Strings;
	for (int32 Index = 0; Index < 64; ++Index)
	{
		const FString Value = FString::FromInt(Index);
		FString* Added = nullptr;
		switch (Index % 4)
		{
		case 0:
			Added = &Strings.Add_GetRef(Value);
			break;
		case 1:
			Added = &Strings.Add_GetRef(FString(Value));
			break;
		case 2:
			Added = &Strings.Emplace_GetRef(Value);
			break;
		default:
			Added = &Strings.AddDefaulted_GetRef();
			*Added = Value;
			break;
		}
		ASSERT_EQ(Added, &Strings.Last()) << Index;
		EXPECT_EQ(*Added, Value);
	}
}

namespace
{
	// Compares equal to a string without being one: a key the engine's array views search only through Contains.
	struct FNameLikeKey
	{
		const TCHAR* Text;
		friend bool operator==(const FString& String, const FNameLikeKey& Key) { return String == Key.Text; }
	};

	template <typename T>
	concept CHasEquality = requires(const T& A, const T& B)
	{
		A == B;
	};
	template <typename T>
	concept CHasInequality = requires(const T& A, const T& B)
	{
		A != B;
	};
	template <typename ViewType, typename KeyType>
	concept CFindsBy = requires(const ViewType& View, const KeyType& Key)
	{
		View.Find(Key);
	};
	template <typename T>
	concept CHasStdPointerMembers = requires(T& Ptr)
	{
		Ptr.get();
		Ptr.reset();
		Ptr.release();
	};
	template <typename ViewType, typename KeyType>
	concept CContainsBy = requires(const ViewType& View, const KeyType& Key)
	{
		View.Contains(Key);
	};
} // namespace

// Host's containers and callables accept only what the engine's do, so plug-in code that leans on a kinder
// form fails here rather than in the engine's build.
TEST(HostCoreStrictness, ContainersAndCallablesAcceptOnlyWhatTheEngineDoes)
{
	// A 64-bit array is a type of its own: it never binds where a TArray is asked for.
	static_assert(!std::is_same_v<TArray64<uint8>, TArray<uint8>>);
	static_assert(!std::is_convertible_v<TArray64<uint8>&, TArray<uint8>&>);
	static_assert(!std::is_convertible_v<TArray<uint8>&, const TArray64<uint8>&>);
	static_assert(std::is_assignable_v<TArray<uint8>&, TArray64<uint8>&&>);

	// Maps compare only through the explicit, order-independent function.
	static_assert(!CHasEquality<TMap<FString, int32>> && !CHasInequality<TMap<FString, int32>>);

	// An array view finds elements of its own type only.
	static_assert(!CFindsBy<TArrayView<const FString>, FNameLikeKey>);
	static_assert(CContainsBy<TArrayView<const FString>, FNameLikeKey>);

	// A function reference cannot be re-pointed by assignment.
	static_assert(!std::is_copy_assignable_v<TFunctionRef<void()>>);

	// A unique pointer is no standard one: no std members, no conversions either way, no implicit adoption.
	static_assert(!CHasStdPointerMembers<TUniquePtr<int32>>);
	static_assert(!std::is_convertible_v<TUniquePtr<int32>&, std::unique_ptr<int32>&>);
	static_assert(!std::is_constructible_v<TUniquePtr<int32>, std::unique_ptr<int32>&&>);
	static_assert(!std::is_convertible_v<int32*, TUniquePtr<int32>>);

	TArray64<uint8> Wide;
	Wide.Add(7);
	Wide.Add(9);
	TArray<uint8> Narrow;
	Narrow = MoveTemp(Wide);
	EXPECT_EQ(Narrow, TArray<uint8>({7, 9}));
	const FString Names[] = {TEXT("a"), TEXT("b")};
	const TArrayView<const FString> View(Names);
	EXPECT_TRUE(View.Contains(FNameLikeKey{TEXT("B")}));
	int32 Index = INDEX_NONE;
	EXPECT_TRUE(View.Find(FString(TEXT("b")), Index));
	EXPECT_EQ(Index, 1);

	TUniquePtr<int32[]> Values = MakeUnique<int32[]>(3);
	Values[2] = 5;
	EXPECT_EQ(Values.Get()[2], 5);
	TUniquePtr<int32> One = MakeUnique<int32>(4);
	EXPECT_TRUE(One != nullptr && *One == 4);
	One = nullptr;
	EXPECT_FALSE(One.IsValid());
}
