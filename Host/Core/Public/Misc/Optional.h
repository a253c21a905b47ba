#pragma once

// TOptional: a value that may be unset.

#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include <optional>
#include <utility>

/** Tag for an unset optional. */
struct FNullOpt
{
	explicit constexpr FNullOpt(int) {}
};
inline constexpr FNullOpt NullOpt{0};

/** A value that is either set or not. */
template <typename OptionalType> class TOptional
{
public:
	TOptional() = default;
	TOptional(FNullOpt) {}
	TOptional(const OptionalType& InValue) : Value(InValue) {}
	TOptional(OptionalType&& InValue) : Value(std::move(InValue)) {}

	template <typename... ArgTypes>
	explicit TOptional(std::in_place_t, ArgTypes&&... Args) : Value(std::in_place, std::forward<ArgTypes>(Args)...)
	{
	}

	TOptional& operator=(const OptionalType& InValue)
	{
		Value = InValue;
		return *this;
	}
	TOptional& operator=(OptionalType&& InValue)
	{
		Value = std::move(InValue);
		return *this;
	}

	/** Constructs a new value in place, replacing any current one. */
	template <typename... ArgTypes> OptionalType& Emplace(ArgTypes&&... Args)
	{
		return Value.emplace(std::forward<ArgTypes>(Args)...);
	}

	/** Clears the value. */
	void Reset() { Value.reset(); }

	/** Whether a value is set. */
	bool IsSet() const { return Value.has_value(); }
	explicit operator bool() const { return Value.has_value(); }

	/** The value; it must be set. */
	OptionalType& GetValue()
	{
		checkf(IsSet(), TEXT("It is an error to call GetValue() on an unset TOptional."));
		return *Value;
	}
	const OptionalType& GetValue() const
	{
		checkf(IsSet(), TEXT("It is an error to call GetValue() on an unset TOptional."));
		return *Value;
	}

	/** The value, or DefaultValue when unset. */
	const OptionalType& Get(const OptionalType& DefaultValue) const { return IsSet() ? *Value : DefaultValue; }

	/** Pointer to the value, or null when unset. */
	OptionalType* GetPtrOrNull() { return IsSet() ? &*Value : nullptr; }
	const OptionalType* GetPtrOrNull() const { return IsSet() ? &*Value : nullptr; }

	OptionalType* operator->() { return &GetValue(); }
	const OptionalType* operator->() const { return &GetValue(); }
	OptionalType& operator*() { return GetValue(); }
	const OptionalType& operator*() const { return GetValue(); }

	friend bool operator==(const TOptional& A, const TOptional& B) { return A.Value == B.Value; }
	friend bool operator!=(const TOptional& A, const TOptional& B) { return !(A == B); }

private:
	std::optional<OptionalType> Value;
};

/** Builds a set optional. */
template <typename T> TOptional<std::decay_t<T>> MakeOptional(T&& Value)
{
	return TOptional<std::decay_t<T>>(std::forward<T>(Value));
}

template <typename T> uint32 GetTypeHash(const TOptional<T>& Optional)
{
	return Optional.IsSet() ? GetTypeHash(*Optional) : 0;
}
