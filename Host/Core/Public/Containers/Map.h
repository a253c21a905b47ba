#pragma once

// TMap: a hashed map from unique keys to values that iterates in insertion order.

#include "Containers/Set.h"
#include "Templates/Tuple.h"

/** Key functions of a map: the key of an element is its Key member. */
template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys = false> struct TDefaultMapKeyFuncs
{
	using KeyInitType = const KeyType&;
	using ElementInitType = const TPair<KeyType, ValueType>&;
	static constexpr bool bAllowDuplicateKeys = bInAllowDuplicateKeys;

	static KeyInitType GetSetKey(ElementInitType Element) { return Element.Key; }
	template <typename A, typename B> static bool Matches(const A& X, const B& Y) { return X == Y; }
	template <typename K> static uint32 GetKeyHash(const K& Key) { return GetTypeHash(Key); }
};

template <typename KeyType, typename ValueType>
using TDefaultMapHashableKeyFuncs = TDefaultMapKeyFuncs<KeyType, ValueType, false>;

/**
 * A map of unique keys to values. Adding an existing key replaces its value in place; iteration
 * follows the order in which keys were first added.
 */
template <typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator,
          typename KeyFuncs = TDefaultMapKeyFuncs<InKeyType, InValueType>>
class TMap
{
public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;
	using KeyConstPointerType = const KeyType*;

	TMap() = default;
	TMap(std::initializer_list<ElementType> List)
	{
		for (const ElementType& Pair : List)
			Add(Pair.Key, Pair.Value);
	}

	/** Number of pairs. */
	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.IsEmpty(); }

	/** Sets the value of Key (adding the key if needed) and returns a reference to the value. */
	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, MoveTemp(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(MoveTemp(Key), Value); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(MoveTemp(Key), MoveTemp(Value)); }
	/** Sets Key to a default value. */
	ValueType& Add(const KeyType& Key) { return Emplace(Key, ValueType()); }
	ValueType& Add(KeyType&& Key) { return Emplace(MoveTemp(Key), ValueType()); }
	ValueType& Add(const ElementType& Pair) { return Emplace(Pair.Key, Pair.Value); }

	template <typename K, typename V> ValueType& Emplace(K&& Key, V&& Value)
	{
		const FSetElementId Id = Pairs.Emplace(ElementType(Forward<K>(Key), Forward<V>(Value)));
		return Pairs[Id].Value;
	}
	template <typename K> ValueType& Emplace(K&& Key) { return Emplace(Forward<K>(Key), ValueType()); }

	/** The value of Key, adding a default value first if the key is missing. */
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* Found = Find(Key))
			return *Found;
		return Add(Key);
	}
	ValueType& FindOrAdd(KeyType&& Key)
	{
		if (ValueType* Found = Find(Key))
			return *Found;
		return Add(MoveTemp(Key));
	}
	template <typename V> ValueType& FindOrAdd(const KeyType& Key, V&& Value)
	{
		if (ValueType* Found = Find(Key))
			return *Found;
		return Emplace(Key, Forward<V>(Value));
	}

	/** Pointer to the value of Key, or null. */
	ValueType* Find(const KeyType& Key)
	{
		ElementType* Pair = Pairs.FindByHash(KeyFuncs::GetKeyHash(Key), Key);
		return Pair ? &Pair->Value : nullptr;
	}
	const ValueType* Find(const KeyType& Key) const { return const_cast<TMap*>(this)->Find(Key); }
	/** A copy of the value of Key, or a default value. */
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}
	/** The value of Key, which must exist. */
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		check(Found != nullptr);
		return *Found;
	}
	const ValueType& FindChecked(const KeyType& Key) const { return const_cast<TMap*>(this)->FindChecked(Key); }
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }
	/** Pointer to the first key whose value equals Value, or null. */
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& Pair : Pairs)
			if (Pair.Value == Value)
				return &Pair.Key;
		return nullptr;
	}
	bool Contains(const KeyType& Key) const { return Pairs.Contains(Key); }

	/** Removes Key; returns how many pairs were removed (0 or 1). */
	int32 Remove(const KeyType& Key)
	{
		const KeyType Copy = Key; // Key may refer into the map.
		return Pairs.Remove(Copy);
	}
	/** Removes Key and copies out its value; false when the key was missing. */
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutRemovedValue)
	{
		ValueType* Found = Find(Key);
		if (!Found)
			return false;
		OutRemovedValue = MoveTemp(*Found);
		Remove(Key);
		return true;
	}
	/** Removes Key, which must exist, and returns its value. */
	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		ValueType Result = MoveTemp(FindChecked(Key));
		Remove(Key);
		return Result;
	}

	void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	void Reset() { Pairs.Reset(); }
	void Reserve(int32 Number) { Pairs.Reserve(Number); }
	void Shrink() { Pairs.Shrink(); }
	void Compact() { Pairs.Compact(); }

	/** Adds every pair of Other, replacing values of existing keys. */
	void Append(const TMap& Other)
	{
		for (const ElementType& Pair : Other)
			Add(Pair.Key, Pair.Value);
	}

	/** Fills OutArray with the keys in iteration order; returns the count. */
	int32 GenerateKeyArray(TArray<KeyType>& OutArray) const
	{
		OutArray.Empty(Num());
		for (const ElementType& Pair : Pairs)
			OutArray.Add(Pair.Key);
		return OutArray.Num();
	}
	/** Fills OutArray with the values in iteration order; returns the count. */
	int32 GenerateValueArray(TArray<ValueType>& OutArray) const
	{
		OutArray.Empty(Num());
		for (const ElementType& Pair : Pairs)
			OutArray.Add(Pair.Value);
		return OutArray.Num();
	}
	int32 GetKeys(TArray<KeyType>& OutKeys) const { return GenerateKeyArray(OutKeys); }
	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : Pairs)
			OutKeys.Add(Pair.Key);
		return OutKeys.Num();
	}
	/** Fills OutArray with the pairs in iteration order. */
	TArray<ElementType> Array() const { return Pairs.Array(); }

	/** Reorders the pairs by comparing keys. */
	template <typename PredicateType> void KeySort(const PredicateType& Predicate)
	{
		Pairs.StableSort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Key, B.Key); });
	}
	/** Reorders the pairs by comparing values. */
	template <typename PredicateType> void ValueSort(const PredicateType& Predicate)
	{
		Pairs.StableSort([&Predicate](const ElementType& A, const ElementType& B)
		                 { return Predicate(A.Value, B.Value); });
	}

	/** Same keys with equal values, in any order. Maps have no operator== in the engine: it would be slow. */
	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		if (Num() != Other.Num())
			return false;
		for (const ElementType& Pair : Pairs)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
				return false;
		}
		return true;
	}

	/** Iterator over pairs with Key()/Value() accessors and removal of the current pair. */
	template <bool bConst> class TBaseIterator
	{
		using SetIterator = std::conditional_t<bConst, typename TSet<ElementType, KeyFuncs>::TConstIterator,
		                                       typename TSet<ElementType, KeyFuncs>::TIterator>;
		using PairRef = std::conditional_t<bConst, const ElementType&, ElementType&>;
		using ValueRef = std::conditional_t<bConst, const ValueType&, ValueType&>;

	public:
		explicit TBaseIterator(SetIterator InIt) : It(InIt) {}
		TBaseIterator& operator++()
		{
			++It;
			return *this;
		}
		explicit operator bool() const { return bool(It); }
		bool operator==(const TBaseIterator& Other) const { return It == Other.It; }
		bool operator!=(const TBaseIterator& Other) const { return It != Other.It; }
		PairRef operator*() const { return *It; }
		auto* operator->() const { return &*It; }
		const KeyType& Key() const { return It->Key; }
		ValueRef Value() const { return It->Value; }
		void RemoveCurrent() { It.RemoveCurrent(); }

	private:
		SetIterator It;
	};
	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;
	TIterator CreateIterator() { return TIterator(Pairs.begin()); }
	TConstIterator CreateConstIterator() const { return TConstIterator(Pairs.begin()); }
	TIterator begin() { return TIterator(Pairs.begin()); }
	TIterator end() { return TIterator(Pairs.end()); }
	TConstIterator begin() const { return TConstIterator(Pairs.begin()); }
	TConstIterator end() const { return TConstIterator(Pairs.end()); }

private:
	TSet<ElementType, KeyFuncs> Pairs;
};
