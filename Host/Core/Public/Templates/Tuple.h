#pragma once

// TTuple: a fixed set of values; the two-element form is TPair with Key and Value members.

#include "HAL/Platform.h"
#include "Templates/TypeHash.h"
#include <tuple>
#include <type_traits>
#include <utility>

/** A fixed-size group of values of possibly different types. */
template <typename... Types> struct TTuple
{
	std::tuple<Types...> Values;

	TTuple() = default;

	template <typename... ArgTypes,
	          typename = std::enable_if_t<sizeof...(ArgTypes) == sizeof...(Types) && (sizeof...(Types) > 0) &&
	                                      !(std::is_same_v<std::decay_t<ArgTypes>, TTuple> && ...)>>
	TTuple(ArgTypes&&... Args) : Values(std::forward<ArgTypes>(Args)...)
	{
	}

	/** The element at a compile-time index. */
	template <uint32 Index> auto& Get() { return std::get<Index>(Values); }
	template <uint32 Index> const auto& Get() const { return std::get<Index>(Values); }

	/** Calls Func with the elements as arguments. */
	template <typename FuncType> decltype(auto) ApplyAfter(FuncType&& Func) const
	{
		return std::apply(std::forward<FuncType>(Func), Values);
	}

	bool operator==(const TTuple& Other) const { return Values == Other.Values; }
	bool operator!=(const TTuple& Other) const { return !(*this == Other); }
};

/** The two-element tuple, with Key and Value members as used by maps. */
template <typename KeyType, typename ValueType> struct TTuple<KeyType, ValueType>
{
	KeyType Key;
	ValueType Value;

	TTuple() : Key(), Value() {}

	template <typename K, typename V>
	TTuple(K&& InKey, V&& InValue) : Key(std::forward<K>(InKey)), Value(std::forward<V>(InValue))
	{
	}

	template <typename K, typename V> TTuple(const TTuple<K, V>& Other) : Key(Other.Key), Value(Other.Value) {}

	template <uint32 Index> auto& Get()
	{
		static_assert(Index < 2, "TPair has two elements");
		if constexpr (Index == 0)
			return Key;
		else
			return Value;
	}

	template <uint32 Index> const auto& Get() const
	{
		static_assert(Index < 2, "TPair has two elements");
		if constexpr (Index == 0)
			return Key;
		else
			return Value;
	}

	template <typename FuncType> decltype(auto) ApplyAfter(FuncType&& Func) const { return Func(Key, Value); }

	bool operator==(const TTuple& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TTuple& Other) const { return !(*this == Other); }
	bool operator<(const TTuple& Other) const { return Key < Other.Key || (!(Other.Key < Key) && Value < Other.Value); }
};

/** A key and a value. */
template <typename KeyType, typename ValueType> using TPair = TTuple<KeyType, ValueType>;

/** Builds a tuple from its arguments. */
template <typename... Types> TTuple<std::decay_t<Types>...> MakeTuple(Types&&... Args)
{
	return TTuple<std::decay_t<Types>...>(std::forward<Types>(Args)...);
}

/** Hash of a pair. */
template <typename K, typename V> uint32 GetTypeHash(const TTuple<K, V>& Pair)
{
	return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
}

namespace std
{
	template <typename... Types> struct tuple_size<TTuple<Types...>> : integral_constant<size_t, sizeof...(Types)>
	{
	};
	template <size_t Index, typename... Types> struct tuple_element<Index, TTuple<Types...>>
	{
		using type = tuple_element_t<Index, tuple<Types...>>;
	};
} // namespace std

template <size_t Index, typename... Types> decltype(auto) get(TTuple<Types...>& Tuple)
{
	return Tuple.template Get<Index>();
}
template <size_t Index, typename... Types> decltype(auto) get(const TTuple<Types...>& Tuple)
{
	return Tuple.template Get<Index>();
}
template <size_t Index, typename... Types> decltype(auto) get(TTuple<Types...>&& Tuple)
{
	return std::move(Tuple.template Get<Index>());
}
