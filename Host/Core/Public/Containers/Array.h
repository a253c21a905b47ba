#pragma once

// TArray: a contiguous, growable array of values.

#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CoreMiscDefines.h"
#include "Containers/AllowShrinking.h"
#include "Containers/ContainerAllocationPolicies.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/TypeHash.h"
#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace UE::Core::Private
{
	// std::vector<bool> is bit-packed; a one-byte wrapper keeps TArray<bool> contiguous and addressable.
	struct FArrayBoolElement
	{
		bool Value = false;
		FArrayBoolElement() = default;
		FArrayBoolElement(bool InValue) : Value(InValue) {}
	};

	template <typename T> using TArrayStorageType = std::conditional_t<std::is_same_v<T, bool>, FArrayBoolElement, T>;
} // namespace UE::Core::Private

template <typename InElementType> class TArrayView;

/** A dynamically sized array of elements stored contiguously. */
template <typename InElementType, typename InAllocatorType = FDefaultAllocator> class TArray
{
	using StorageType = UE::Core::Private::TArrayStorageType<InElementType>;

public:
	using ElementType = InElementType;
	using AllocatorType = InAllocatorType;
	using SizeType = int32;

	TArray() = default;
	TArray(std::initializer_list<ElementType> List) : Data(List.begin(), List.end()) {}
	TArray(const ElementType* Ptr, int32 Count) : Data(Ptr, Ptr + Count) {}
	template <typename OtherAllocator>
	explicit TArray(const TArray<ElementType, OtherAllocator>& Other) : Data(Other.begin(), Other.end())
	{
	}
	/** Copies the elements of a view. */
	template <typename OtherElement>
	explicit TArray(const TArrayView<OtherElement>& View) : Data(View.begin(), View.end())
	{
	}
	TArray(const TArray&) = default;
	TArray(TArray&&) noexcept = default;
	TArray& operator=(const TArray&) = default;
	TArray& operator=(TArray&&) noexcept = default;
	TArray& operator=(std::initializer_list<ElementType> List)
	{
		Data.assign(List.begin(), List.end());
		return *this;
	}
	/** Moves the elements of an array with another allocator; Host's storage is the same for every allocator. */
	template <typename OtherAllocator, typename = std::enable_if_t<!std::is_same_v<OtherAllocator, AllocatorType>>>
	explicit TArray(TArray<ElementType, OtherAllocator>&& Other) : Data(MoveTemp(Other.Data))
	{
		Other.Data.clear();
	}
	/** Copies the elements of an array with another allocator (TArray64 into TArray and back). */
	template <typename OtherAllocator, typename = std::enable_if_t<!std::is_same_v<OtherAllocator, AllocatorType>>>
	TArray& operator=(const TArray<ElementType, OtherAllocator>& Other)
	{
		Data.assign(Other.begin(), Other.end());
		return *this;
	}
	template <typename OtherAllocator, typename = std::enable_if_t<!std::is_same_v<OtherAllocator, AllocatorType>>>
	TArray& operator=(TArray<ElementType, OtherAllocator>&& Other)
	{
		Data = MoveTemp(Other.Data);
		Other.Data.clear();
		return *this;
	}

	/** Number of elements. */
	int32 Num() const { return int32(Data.size()); }
	/** Number of elements that fit without reallocating. */
	int32 Max() const { return int32(Data.capacity()); }
	/** Whether the array has no elements. */
	bool IsEmpty() const { return Data.empty(); }
	/** Whether Index addresses an element. */
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	/** Pointer to the first element. */
	ElementType* GetData() { return reinterpret_cast<ElementType*>(Data.data()); }
	const ElementType* GetData() const { return reinterpret_cast<const ElementType*>(Data.data()); }
	/** Size of one element in bytes. */
	static constexpr uint32 GetTypeSize() { return sizeof(ElementType); }
	/** Bytes used by the elements. */
	SIZE_T GetAllocatedSize() const { return Data.capacity() * sizeof(StorageType); }

	ElementType& operator[](int32 Index)
	{
		RangeCheck(Index);
		return GetData()[Index];
	}
	const ElementType& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return GetData()[Index];
	}

	/** The element IndexFromEnd places before the end. */
	ElementType& Last(int32 IndexFromEnd = 0) { return (*this)[Num() - IndexFromEnd - 1]; }
	const ElementType& Last(int32 IndexFromEnd = 0) const { return (*this)[Num() - IndexFromEnd - 1]; }
	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	/** Removes and returns the last element. */
	ElementType Pop(bool bAllowShrinking = true)
	{
		RangeCheck(Num() - 1);
		ElementType Result = MoveTemp(GetData()[Num() - 1]);
		Data.pop_back();
		(void)bAllowShrinking;
		return Result;
	}
	ElementType Pop(EAllowShrinking) { return Pop(); }
	void Push(const ElementType& Item) { Add(Item); }
	void Push(ElementType&& Item) { Add(MoveTemp(Item)); }

	/** Appends an element and returns its index. */
	int32 Add(const ElementType& Item)
	{
		Data.push_back(Item);
		return Num() - 1;
	}
	int32 Add(ElementType&& Item)
	{
		Data.push_back(MoveTemp(Item));
		return Num() - 1;
	}
	/** Appends an element and returns a reference to it. */
	ElementType& Add_GetRef(const ElementType& Item)
	{
		// Add first: it may move the elements, and GetData() would be read before it otherwise.
		const int32 Index = Add(Item);
		return GetData()[Index];
	}
	ElementType& Add_GetRef(ElementType&& Item)
	{
		const int32 Index = Add(MoveTemp(Item));
		return GetData()[Index];
	}

	/** Constructs an element at the end from the arguments and returns its index. */
	template <typename... ArgTypes> int32 Emplace(ArgTypes&&... Args)
	{
		if constexpr (std::is_same_v<ElementType, bool>)
			Data.push_back(StorageType(bool(Forward<ArgTypes>(Args)...)));
		else
			Data.emplace_back(Forward<ArgTypes>(Args)...);
		return Num() - 1;
	}
	template <typename... ArgTypes> ElementType& Emplace_GetRef(ArgTypes&&... Args)
	{
		const int32 Index = Emplace(Forward<ArgTypes>(Args)...);
		return GetData()[Index];
	}

	/** Adds the element unless an equal one exists; returns the index of either. */
	int32 AddUnique(const ElementType& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(Item);
	}
	int32 AddUnique(ElementType&& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(MoveTemp(Item));
	}

	/** Adds Count default-constructed elements; returns the index of the first. */
	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 First = Num();
		Data.resize(Data.size() + Count);
		return First;
	}
	ElementType& AddDefaulted_GetRef()
	{
		const int32 Index = AddDefaulted();
		return GetData()[Index];
	}
	/** Adds Count zeroed (value-initialised) elements; returns the index of the first. */
	int32 AddZeroed(int32 Count = 1) { return AddDefaulted(Count); }
	ElementType& AddZeroed_GetRef() { return AddDefaulted_GetRef(); }
	/** Adds Count elements whose contents the caller fills in; returns the index of the first. */
	int32 AddUninitialized(int32 Count = 1) { return AddDefaulted(Count); }

	/** Appends all elements of another array. */
	template <typename OtherElement, typename OtherAllocator>
	void Append(const TArray<OtherElement, OtherAllocator>& Source)
	{
		Data.insert(Data.end(), Source.begin(), Source.end());
	}
	void Append(TArray&& Source)
	{
		if (Data.empty())
		{
			Data = MoveTemp(Source.Data);
		}
		else
		{
			Data.insert(Data.end(), std::make_move_iterator(Source.Data.begin()),
			            std::make_move_iterator(Source.Data.end()));
		}
		Source.Data.clear();
	}
	template <typename OtherElement> void Append(const TArrayView<OtherElement>& View)
	{
		Data.insert(Data.end(), View.begin(), View.end());
	}
	void Append(const ElementType* Ptr, int32 Count) { Data.insert(Data.end(), Ptr, Ptr + Count); }
	void Append(std::initializer_list<ElementType> List) { Data.insert(Data.end(), List.begin(), List.end()); }
	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}
	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}

	/** Inserts an element before Index; returns Index. */
	int32 Insert(const ElementType& Item, int32 Index)
	{
		InsertCheck(Index);
		Data.insert(Data.begin() + Index, Item);
		return Index;
	}
	int32 Insert(ElementType&& Item, int32 Index)
	{
		InsertCheck(Index);
		Data.insert(Data.begin() + Index, MoveTemp(Item));
		return Index;
	}
	int32 Insert(const TArray& Items, int32 Index)
	{
		InsertCheck(Index);
		Data.insert(Data.begin() + Index, Items.Data.begin(), Items.Data.end());
		return Index;
	}
	int32 Insert(std::initializer_list<ElementType> List, int32 Index)
	{
		InsertCheck(Index);
		Data.insert(Data.begin() + Index, List.begin(), List.end());
		return Index;
	}
	void InsertDefaulted(int32 Index, int32 Count = 1)
	{
		InsertCheck(Index);
		Data.insert(Data.begin() + Index, Count, StorageType());
	}
	void InsertZeroed(int32 Index, int32 Count = 1) { InsertDefaulted(Index, Count); }
	void InsertUninitialized(int32 Index, int32 Count = 1) { InsertDefaulted(Index, Count); }
	template <typename... ArgTypes> void EmplaceAt(int32 Index, ArgTypes&&... Args)
	{
		InsertCheck(Index);
		Data.emplace(Data.begin() + Index, Forward<ArgTypes>(Args)...);
	}

	/** Removes Count elements starting at Index, keeping the order of the rest. */
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		checkf(Count >= 0 && Index >= 0 && Index + Count <= Num(),
		       TEXT("Array index out of bounds: %d+%d from an array of size %d"), Index, Count, Num());
		Data.erase(Data.begin() + Index, Data.begin() + Index + Count);
		(void)bAllowShrinking;
	}
	void RemoveAt(int32 Index, int32 Count, EAllowShrinking) { RemoveAt(Index, Count); }
	void RemoveAt(int32 Index, EAllowShrinking) { RemoveAt(Index, 1); }
	void RemoveAtSwap(int32 Index, int32 Count, EAllowShrinking) { RemoveAtSwap(Index, Count); }
	void RemoveAtSwap(int32 Index, EAllowShrinking) { RemoveAtSwap(Index, 1); }

	/** Removes Count elements at Index, filling the gap from the end (order not kept). */
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		checkf(Count >= 0 && Index >= 0 && Index + Count <= Num(),
		       TEXT("Array index out of bounds: %d+%d from an array of size %d"), Index, Count, Num());
		for (int32 I = 0; I < Count; ++I)
		{
			const int32 Last = Num() - 1;
			if (Index + I != Last)
			{
				Data[Index + I] = MoveTemp(Data[Last]);
			}
			Data.pop_back();
		}
		(void)bAllowShrinking;
	}

	/** Removes every element matching the predicate; returns how many were removed. */
	template <typename PredicateType> int32 RemoveAll(const PredicateType& Predicate)
	{
		const int32 OldNum = Num();
		Data.erase(std::remove_if(Data.begin(), Data.end(),
		                          [&Predicate](const StorageType& Element)
		                          { return Predicate(reinterpret_cast<const ElementType&>(Element)); }),
		           Data.end());
		return OldNum - Num();
	}
	template <typename PredicateType> int32 RemoveAllSwap(const PredicateType& Predicate, bool bAllowShrinking = true)
	{
		return RemoveAll(Predicate);
	}
	/** Removes every element equal to Item; returns how many were removed. */
	int32 Remove(const ElementType& Item)
	{
		const ElementType Copy = Item; // Item may live in this array.
		return RemoveAll([&Copy](const ElementType& Element) { return Element == Copy; });
	}
	int32 RemoveSwap(const ElementType& Item) { return Remove(Item); }
	/** Removes the first element equal to Item; returns 1 if one was removed. */
	int32 RemoveSingle(const ElementType& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
			return 0;
		RemoveAt(Index);
		return 1;
	}
	int32 RemoveSingleSwap(const ElementType& Item) { return RemoveSingle(Item); }

	/** Index of the first element equal to Item, or INDEX_NONE. */
	int32 Find(const ElementType& Item) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
			if (GetData()[Index] == Item)
				return Index;
		return INDEX_NONE;
	}
	bool Find(const ElementType& Item, int32& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}
	int32 FindLast(const ElementType& Item) const
	{
		for (int32 Index = Num() - 1; Index >= 0; --Index)
			if (GetData()[Index] == Item)
				return Index;
		return INDEX_NONE;
	}
	bool FindLast(const ElementType& Item, int32& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}
	template <typename PredicateType> int32 FindLastByPredicate(PredicateType Pred) const
	{
		for (int32 Index = Num() - 1; Index >= 0; --Index)
			if (Pred(GetData()[Index]))
				return Index;
		return INDEX_NONE;
	}
	/** Index of the first element equal to Key, or INDEX_NONE. */
	template <typename KeyType> int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
			if (GetData()[Index] == Key)
				return Index;
		return INDEX_NONE;
	}
	/** Index of the first element matching the predicate, or INDEX_NONE. */
	template <typename PredicateType> int32 IndexOfByPredicate(PredicateType Pred) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
			if (Pred(GetData()[Index]))
				return Index;
		return INDEX_NONE;
	}
	/** Pointer to the first element equal to Key, or null. */
	template <typename KeyType> ElementType* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : GetData() + Index;
	}
	template <typename KeyType> const ElementType* FindByKey(const KeyType& Key) const
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : GetData() + Index;
	}
	/** Pointer to the first element matching the predicate, or null. */
	template <typename PredicateType> ElementType* FindByPredicate(PredicateType Pred)
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : GetData() + Index;
	}
	template <typename PredicateType> const ElementType* FindByPredicate(PredicateType Pred) const
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : GetData() + Index;
	}
	/** A new array of the elements matching the predicate. */
	template <typename PredicateType> TArray FilterByPredicate(PredicateType Pred) const
	{
		TArray Result;
		for (const ElementType& Element : *this)
			if (Pred(Element))
				Result.Add(Element);
		return Result;
	}
	template <typename KeyType> bool Contains(const KeyType& Item) const { return IndexOfByKey(Item) != INDEX_NONE; }
	template <typename PredicateType> bool ContainsByPredicate(PredicateType Pred) const
	{
		return IndexOfByPredicate(Pred) != INDEX_NONE;
	}

	/** Removes all elements and frees the storage beyond Slack. */
	void Empty(int32 Slack = 0)
	{
		Data.clear();
		if (Slack == 0)
			Data.shrink_to_fit();
		else
			Data.reserve(Slack);
	}
	/** Removes all elements but keeps the storage. */
	void Reset(int32 NewSize = 0)
	{
		Data.clear();
		Data.reserve(NewSize);
	}
	void Reserve(int32 Number) { Data.reserve(std::max(Number, 0)); }
	void Shrink() { Data.shrink_to_fit(); }
	/** Resizes; new elements are default-constructed. */
	void SetNum(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		Data.resize(NewNum);
		(void)bAllowShrinking;
	}
	/** Resizes; new elements are zeroed (value-initialised). */
	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true) { SetNum(NewNum, bAllowShrinking); }
	/** Resizes; the caller fills in new elements. */
	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true) { SetNum(NewNum, bAllowShrinking); }
	void SetNum(int32 NewNum, EAllowShrinking) { SetNum(NewNum); }
	void SetNumZeroed(int32 NewNum, EAllowShrinking) { SetNum(NewNum); }
	void SetNumUninitialized(int32 NewNum, EAllowShrinking) { SetNum(NewNum); }
	/** Replaces the contents with Number copies of Element. */
	void Init(const ElementType& Element, int32 Number) { Data.assign(Number, StorageType(Element)); }

	/** Sorts by operator< (not stable). */
	void Sort() { Sort(TLess<ElementType>()); }
	/** Sorts by the predicate (not stable); arrays of raw pointers compare the pointed-to objects. */
	template <typename PredicateType> void Sort(const PredicateType& Predicate)
	{
		ElementType* First = GetData();
		std::sort(First, First + Num(), TDereferenceWrapper<ElementType, PredicateType>{Predicate});
	}
	/** Sorts by operator<, keeping the order of equal elements. */
	void StableSort() { StableSort(TLess<ElementType>()); }
	template <typename PredicateType> void StableSort(const PredicateType& Predicate)
	{
		ElementType* First = GetData();
		std::stable_sort(First, First + Num(), TDereferenceWrapper<ElementType, PredicateType>{Predicate});
	}

	/** Swaps two elements. */
	void Swap(int32 A, int32 B)
	{
		RangeCheck(A);
		RangeCheck(B);
		std::swap(Data[A], Data[B]);
	}
	void SwapMemory(int32 A, int32 B) { Swap(A, B); }

	bool operator==(const TArray& Other) const
	{
		if (Num() != Other.Num())
			return false;
		for (int32 Index = 0; Index < Num(); ++Index)
			if (!(GetData()[Index] == Other.GetData()[Index]))
				return false;
		return true;
	}
	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	ElementType* begin() { return GetData(); }
	ElementType* end() { return GetData() + Num(); }
	const ElementType* begin() const { return GetData(); }
	const ElementType* end() const { return GetData() + Num(); }

	/** Index-based iterator that can remove the current element. */
	template <bool bConst> class TIndexedIterator
	{
		using ContainerType = std::conditional_t<bConst, const TArray, TArray>;
		using RefType = std::conditional_t<bConst, const ElementType&, ElementType&>;

	public:
		explicit TIndexedIterator(ContainerType& InContainer, int32 StartIndex = 0)
		    : Container(InContainer), Index(StartIndex)
		{
		}
		TIndexedIterator& operator++()
		{
			++Index;
			return *this;
		}
		TIndexedIterator& operator--()
		{
			--Index;
			return *this;
		}
		RefType operator*() const { return Container[Index]; }
		auto* operator->() const { return &Container[Index]; }
		explicit operator bool() const { return Container.IsValidIndex(Index); }
		int32 GetIndex() const { return Index; }
		void Reset() { Index = 0; }
		/** Removes the current element; the next increment moves to the element after it. */
		void RemoveCurrent()
		{
			Container.RemoveAt(Index);
			--Index;
		}
		void RemoveCurrentSwap()
		{
			Container.RemoveAtSwap(Index);
			--Index;
		}

	private:
		ContainerType& Container;
		int32 Index;
	};
	using TIterator = TIndexedIterator<false>;
	using TConstIterator = TIndexedIterator<true>;
	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

private:
	template <typename, typename> friend class TArray;

	void RangeCheck(int32 Index) const
	{
		checkf(Index >= 0 && Index < Num(), TEXT("Array index out of bounds: %d from an array of size %d"), Index,
		       Num());
	}
	void InsertCheck(int32 Index) const
	{
		checkf(Index >= 0 && Index <= Num(), TEXT("Array index out of bounds: %d into an array of size %d"), Index,
		       Num());
	}

	std::vector<StorageType> Data;
};

/** Hash of an array's elements in order. */
template <typename T, typename A> uint32 GetTypeHash(const TArray<T, A>& Array)
{
	uint32 Hash = 0;
	for (const T& Element : Array)
		Hash = HashCombineFast(Hash, GetTypeHash(Element));
	return Hash;
}

/** A TArray type marker for templates. */
template <typename T> struct TIsTArray
{
	static constexpr bool Value = false;
};
template <typename T, typename A> struct TIsTArray<TArray<T, A>>
{
	static constexpr bool Value = true;
};

/**
 * An array with the 64-bit allocator: a type of its own, as in the engine, so it never binds where a
 * TArray is asked for. Host's arrays still count in int32, which holds what its images need.
 */
template <typename T> using TArray64 = TArray<T, FDefaultAllocator64>;
