#pragma once

#include <type_traits>

/** Defines the bitwise operators for an enum class used as a set of flags. */
#define ENUM_CLASS_FLAGS(Enum)                                                                                         \
	inline Enum& operator|=(Enum& Lhs, Enum Rhs)                                                                       \
	{                                                                                                                  \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs);                    \
	}                                                                                                                  \
	inline Enum& operator&=(Enum& Lhs, Enum Rhs)                                                                       \
	{                                                                                                                  \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs);                    \
	}                                                                                                                  \
	inline Enum& operator^=(Enum& Lhs, Enum Rhs)                                                                       \
	{                                                                                                                  \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs);                    \
	}                                                                                                                  \
	inline constexpr Enum operator|(Enum Lhs, Enum Rhs)                                                                \
	{                                                                                                                  \
		return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs);                          \
	}                                                                                                                  \
	inline constexpr Enum operator&(Enum Lhs, Enum Rhs)                                                                \
	{                                                                                                                  \
		return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs);                          \
	}                                                                                                                  \
	inline constexpr Enum operator^(Enum Lhs, Enum Rhs)                                                                \
	{                                                                                                                  \
		return (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs);                          \
	}                                                                                                                  \
	inline constexpr bool operator!(Enum E)                                                                            \
	{                                                                                                                  \
		return !(std::underlying_type_t<Enum>)E;                                                                       \
	}                                                                                                                  \
	inline constexpr Enum operator~(Enum E)                                                                            \
	{                                                                                                                  \
		return (Enum) ~(std::underlying_type_t<Enum>)E;                                                                \
	}

/** True when any of the Contains bits are set in Flags. */
template <typename Enum> constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	return ((std::underlying_type_t<Enum>)Flags & (std::underlying_type_t<Enum>)Contains) != 0;
}

/** True when all of the Contains bits are set in Flags. */
template <typename Enum> constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	return ((std::underlying_type_t<Enum>)Flags & (std::underlying_type_t<Enum>)Contains) ==
	       (std::underlying_type_t<Enum>)Contains;
}

/** Sets the given bits. */
template <typename Enum> void EnumAddFlags(Enum& Flags, Enum Add)
{
	Flags = (Enum)((std::underlying_type_t<Enum>)Flags | (std::underlying_type_t<Enum>)Add);
}

/** Clears the given bits. */
template <typename Enum> void EnumRemoveFlags(Enum& Flags, Enum Remove)
{
	Flags = (Enum)((std::underlying_type_t<Enum>)Flags & ~(std::underlying_type_t<Enum>)Remove);
}
