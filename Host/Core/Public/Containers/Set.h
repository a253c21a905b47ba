#pragma once

// TSet: a hashed set of unique elements that iterates in insertion order.

#include "Containers/Array.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"
#include <optional>
#include <unordered_map>
#include <vector>

/** How a set finds the key of an element, hashes it and compares keys. */
template <typename ElementType, bool bInAllowDuplicateKeys = false> struct DefaultKeyFuncs
{
	using KeyInitType = const ElementType&;
	using ElementInitType = const ElementType&;
	static constexpr bool bAllowDuplicateKeys = bInAllowDuplicateKeys;

	static KeyInitType GetSetKey(ElementInitType Element) { return Element; }
	template <typename A, typename B> static bool Matches(const A& X, const B& Y) { return X == Y; }
	template <typename K> static uint32 GetKeyHash(const K& Key) { return GetTypeHash(Key); }
};

/** Handle of an element inside a set. */
class FSetElementId
{
public:
	FSetElementId() = default;
	static FSetElementId FromInteger(int32 Integer) { return FSetElementId(Integer); }
	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
	bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }

private:
	explicit FSetElementId(int32 InIndex) : Index(InIndex) {}
	int32 Index = INDEX_NONE;
};

/**
 * A set of unique elements. Iteration follows insertion order; replacing an existing element keeps
 * its place. Pointers to elements stay valid until the next addition.
 */
template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>,
          typename Allocator = FDefaultSetAllocator>
class TSet
{
public:
	using ElementType = InElementType;
	using KeyInitType = typename KeyFuncs::KeyInitType;

	TSet() = default;
	TSet(std::initializer_list<ElementType> List)
	{
		for (const ElementType& Element : List)
			Add(Element);
	}
	explicit TSet(const TArray<ElementType>& Array)
	{
		for (const ElementType& Element : Array)
			Add(Element);
	}

	/** Number of elements. */
	int32 Num() const { return NumAlive; }
	bool IsEmpty() const { return NumAlive == 0; }

	/** Adds the element, replacing an element with an equal key. */
	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(Element, bIsAlreadyInSetPtr);
	}
	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(MoveTemp(Element), bIsAlreadyInSetPtr);
	}
	/** Constructs an element from Arg, replacing an element with an equal key. */
	template <typename ArgType> FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		ElementType Element(Forward<ArgType>(Arg));
		const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
		const int32 Existing = FindIndexByHash(Hash, KeyFuncs::GetSetKey(Element));
		if (bIsAlreadyInSetPtr)
			*bIsAlreadyInSetPtr = Existing != INDEX_NONE;
		if (Existing != INDEX_NONE)
		{
			*Elements[Existing] = MoveTemp(Element);
			return FSetElementId::FromInteger(Existing);
		}
		CompactIfSparse();
		Elements.emplace_back(MoveTemp(Element));
		const int32 NewIndex = int32(Elements.size()) - 1;
		Buckets.emplace(Hash, NewIndex);
		++NumAlive;
		return FSetElementId::FromInteger(NewIndex);
	}

	/** Removes the element with the given key; returns how many were removed (0 or 1). */
	int32 Remove(KeyInitType Key)
	{
		const uint32 Hash = KeyFuncs::GetKeyHash(Key);
		auto Range = Buckets.equal_range(Hash);
		for (auto It = Range.first; It != Range.second; ++It)
		{
			if (KeyFuncs::Matches(KeyFuncs::GetSetKey(*Elements[It->second]), Key))
			{
				RemoveAtIndex(It->second, It);
				return 1;
			}
		}
		return 0;
	}
	void Remove(FSetElementId Id)
	{
		if (IsValidId(Id))
			Remove(KeyFuncs::GetSetKey(*Elements[Id.AsInteger()]));
	}

	/** Whether an element with the key exists. */
	bool Contains(KeyInitType Key) const { return FindIndex(Key) != INDEX_NONE; }
	/** Pointer to the element with the key, or null. */
	ElementType* Find(KeyInitType Key)
	{
		const int32 Index = FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : &*Elements[Index];
	}
	const ElementType* Find(KeyInitType Key) const { return const_cast<TSet*>(this)->Find(Key); }
	FSetElementId FindId(KeyInitType Key) const { return FSetElementId::FromInteger(FindIndex(Key)); }
	bool IsValidId(FSetElementId Id) const
	{
		return Id.AsInteger() >= 0 && Id.AsInteger() < int32(Elements.size()) && Elements[Id.AsInteger()].has_value();
	}
	ElementType& operator[](FSetElementId Id)
	{
		check(IsValidId(Id));
		return *Elements[Id.AsInteger()];
	}
	const ElementType& operator[](FSetElementId Id) const
	{
		check(IsValidId(Id));
		return *Elements[Id.AsInteger()];
	}

	/** Finds by key with an explicit hash; used by maps. */
	template <typename ComparableKey> ElementType* FindByHash(uint32 Hash, const ComparableKey& Key)
	{
		const int32 Index = FindIndexByHash(Hash, Key);
		return Index == INDEX_NONE ? nullptr : &*Elements[Index];
	}

	void Empty(int32 ExpectedNumElements = 0)
	{
		Elements.clear();
		Elements.shrink_to_fit();
		Buckets.clear();
		NumAlive = 0;
		Reserve(ExpectedNumElements);
	}
	void Reset()
	{
		Elements.clear();
		Buckets.clear();
		NumAlive = 0;
	}
	void Reserve(int32 Number)
	{
		if (Number > 0)
		{
			Elements.reserve(Number);
			Buckets.reserve(Number);
		}
	}
	void Shrink() { CompactIfSparse(true); }
	void Compact() { CompactIfSparse(true); }
	void CompactStable() { CompactIfSparse(true); }

	/** The elements in iteration order. */
	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(NumAlive);
		for (const ElementType& Element : *this)
			Result.Add(Element);
		return Result;
	}
	template <typename RangeType> void Append(const RangeType& Range)
	{
		for (const auto& Element : Range)
			Add(Element);
	}
	/** Elements in both sets. */
	TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
			if (Other.Contains(KeyFuncs::GetSetKey(Element)))
				Result.Add(Element);
		return Result;
	}
	/** Elements in either set. */
	TSet Union(const TSet& Other) const
	{
		TSet Result = *this;
		Result.Append(Other);
		return Result;
	}
	/** Elements of this set that are not in Other. */
	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
			if (!Other.Contains(KeyFuncs::GetSetKey(Element)))
				Result.Add(Element);
		return Result;
	}
	/** Whether every element of Other is in this set. */
	bool Includes(const TSet& Other) const
	{
		for (const ElementType& Element : Other)
			if (!Contains(KeyFuncs::GetSetKey(Element)))
				return false;
		return true;
	}

	/** Reorders the elements by the predicate. */
	template <typename PredicateType> void Sort(const PredicateType& Predicate)
	{
		TArray<ElementType> Sorted = Array();
		Sorted.Sort(Predicate);
		Reset();
		for (ElementType& Element : Sorted)
			Add(MoveTemp(Element));
	}
	template <typename PredicateType> void StableSort(const PredicateType& Predicate)
	{
		TArray<ElementType> Sorted = Array();
		Sorted.StableSort(Predicate);
		Reset();
		for (ElementType& Element : Sorted)
			Add(MoveTemp(Element));
	}

	/** Forward iterator over live elements, able to remove the current one. */
	template <bool bConst> class TBaseIterator
	{
		using SetType = std::conditional_t<bConst, const TSet, TSet>;
		using RefType = std::conditional_t<bConst, const ElementType&, ElementType&>;
		using PtrType = std::conditional_t<bConst, const ElementType*, ElementType*>;

	public:
		TBaseIterator(SetType& InSet, int32 InIndex) : Set(&InSet), Index(InIndex) { SkipDead(); }
		TBaseIterator& operator++()
		{
			++Index;
			SkipDead();
			return *this;
		}
		RefType operator*() const { return *Set->Elements[Index]; }
		PtrType operator->() const { return &*Set->Elements[Index]; }
		explicit operator bool() const { return Index < int32(Set->Elements.size()); }
		bool operator==(const TBaseIterator& Other) const { return Index == Other.Index; }
		bool operator!=(const TBaseIterator& Other) const { return Index != Other.Index; }
		FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }
		/** Removes the current element; iteration continues with the next one. */
		void RemoveCurrent()
		{
			static_assert(!bConst, "Cannot remove through a const iterator");
			Set->Remove(KeyFuncs::GetSetKey(*Set->Elements[Index]));
		}

	private:
		void SkipDead()
		{
			while (Index < int32(Set->Elements.size()) && !Set->Elements[Index].has_value())
				++Index;
		}
		SetType* Set;
		int32 Index;
	};
	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;
	TIterator CreateIterator() { return TIterator(*this, 0); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this, 0); }
	TIterator begin() { return TIterator(*this, 0); }
	TIterator end() { return TIterator(*this, int32(Elements.size())); }
	TConstIterator begin() const { return TConstIterator(*this, 0); }
	TConstIterator end() const { return TConstIterator(*this, int32(Elements.size())); }

private:
	int32 FindIndex(KeyInitType Key) const { return FindIndexByHash(KeyFuncs::GetKeyHash(Key), Key); }

	template <typename ComparableKey> int32 FindIndexByHash(uint32 Hash, const ComparableKey& Key) const
	{
		auto Range = Buckets.equal_range(Hash);
		for (auto It = Range.first; It != Range.second; ++It)
			if (KeyFuncs::Matches(KeyFuncs::GetSetKey(*Elements[It->second]), Key))
				return It->second;
		return INDEX_NONE;
	}

	template <typename BucketIt> void RemoveAtIndex(int32 Index, BucketIt It)
	{
		Buckets.erase(It);
		Elements[Index].reset();
		--NumAlive;
	}

	// Removed elements leave holes so iterators and ids stay valid during removal; additions
	// squeeze them out once they outnumber the live elements.
	void CompactIfSparse(bool bForce = false)
	{
		const int32 Holes = int32(Elements.size()) - NumAlive;
		if (Holes == 0 || (!bForce && (Holes < 16 || Holes < NumAlive)))
			return;
		std::vector<std::optional<ElementType>> Live;
		Live.reserve(NumAlive);
		for (std::optional<ElementType>& Slot : Elements)
			if (Slot.has_value())
				Live.emplace_back(MoveTemp(Slot));
		Elements = MoveTemp(Live);
		Buckets.clear();
		for (int32 Index = 0; Index < int32(Elements.size()); ++Index)
			Buckets.emplace(KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(*Elements[Index])), Index);
	}

	std::vector<std::optional<ElementType>> Elements;
	std::unordered_multimap<uint32, int32> Buckets;
	int32 NumAlive = 0;
};
