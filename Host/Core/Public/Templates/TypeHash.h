#pragma once

// Hash functions used by TSet and TMap keys. Types add their own GetTypeHash overloads.

#include "HAL/Platform.h"
#include <type_traits>

/** Mixes two hashes into one. */
constexpr inline uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9;
	A += B;
	A -= B;
	A -= C;
	A ^= (C >> 13);
	B -= C;
	B -= A;
	B ^= (A << 8);
	C -= A;
	C -= B;
	C ^= (B >> 13);
	A -= B;
	A -= C;
	A ^= (C >> 12);
	B -= C;
	B -= A;
	B ^= (A << 16);
	C -= A;
	C -= B;
	C ^= (B >> 5);
	A -= B;
	A -= C;
	A ^= (C >> 3);
	B -= C;
	B -= A;
	B ^= (A << 10);
	C -= A;
	C -= B;
	C ^= (B >> 15);
	return C;
}

/** A faster, weaker combination of two hashes. */
constexpr inline uint32 HashCombineFast(uint32 A, uint32 B)
{
	return A ^ (B + 0x9e3779b9 + (A << 6) + (A >> 2));
}

/** Hash of a pointer value. */
inline uint32 PointerHash(const void* Key)
{
	const UPTRINT Value = reinterpret_cast<UPTRINT>(Key) >> 4;
	return uint32(Value) ^ uint32(uint64(Value) >> 32) * 0x9e3779b9u;
}

/** Hashes integral and enum values. */
template <typename T>
constexpr std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, uint32> GetTypeHash(T Value)
{
	if constexpr (std::is_enum_v<T>)
	{
		return GetTypeHash(static_cast<std::underlying_type_t<T>>(Value));
	}
	else if constexpr (sizeof(T) <= 4)
	{
		return uint32(Value);
	}
	else
	{
		return uint32(uint64(Value)) + uint32(uint64(Value) >> 32) * 23;
	}
}

/** Hashes a float by its bits. */
inline uint32 GetTypeHash(float Value)
{
	union
	{
		float F;
		uint32 U;
	} Bits{Value};
	return Value == 0.0f ? 0u : Bits.U;
}

/** Hashes a double by its bits. */
inline uint32 GetTypeHash(double Value)
{
	union
	{
		double D;
		uint64 U;
	} Bits{Value};
	return Value == 0.0 ? 0u : GetTypeHash(Bits.U);
}

/** Hashes a pointer by address. */
template <typename T> inline uint32 GetTypeHash(T* Value)
{
	return PointerHash(Value);
}

inline uint32 GetTypeHash(std::nullptr_t)
{
	return 0;
}
