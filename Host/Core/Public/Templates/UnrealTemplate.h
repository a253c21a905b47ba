#pragma once

// Small move/forward/swap helpers with the engine's spelling.

#include <type_traits>
#include <utility>

/** Casts to an rvalue reference so the value can be moved from. */
template <typename T> constexpr std::remove_reference_t<T>&& MoveTemp(T&& Value) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Value);
}

/** Same as MoveTemp; kept for call sites that move a possibly-const value. */
template <typename T> constexpr std::remove_reference_t<T>&& MoveTempIfPossible(T&& Value) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Value);
}

/** Returns a copy of the value. */
template <typename T> constexpr std::decay_t<T> CopyTemp(T&& Value)
{
	return std::decay_t<T>(std::forward<T>(Value));
}

/** Perfect forwarding. */
template <typename T> constexpr T&& Forward(std::remove_reference_t<T>& Value) noexcept
{
	return static_cast<T&&>(Value);
}

template <typename T> constexpr T&& Forward(std::remove_reference_t<T>&& Value) noexcept
{
	return static_cast<T&&>(Value);
}

/** Swaps two values. */
template <typename T> inline void Swap(T& A, T& B)
{
	T Temp = MoveTemp(A);
	A = MoveTemp(B);
	B = MoveTemp(Temp);
}

/** Replaces Value with NewValue and returns the previous value. */
template <typename T, typename U = T> inline T Exchange(T& Value, U&& NewValue)
{
	return std::exchange(Value, std::forward<U>(NewValue));
}

/** Makes derived classes non-copyable. */
class FNoncopyable
{
protected:
	FNoncopyable() = default;
	~FNoncopyable() = default;

public:
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};

/** Sets a variable for the lifetime of the scope and restores it afterwards. */
template <typename T> class TGuardValue : private FNoncopyable
{
public:
	TGuardValue(T& InRef, const T& InValue) : Ref(InRef), Saved(InRef) { Ref = InValue; }
	~TGuardValue() { Ref = Saved; }

private:
	T& Ref;
	T Saved;
};

/** Pointer-to-value helper used by sort predicates over arrays of pointers. */
template <typename T> struct TDereferenceWrapperHelper
{
	static const T& Get(const T& Value) { return Value; }
};

template <typename T> struct TDereferenceWrapperHelper<T*>
{
	static const T& Get(T* Value) { return *Value; }
};

/** Wraps a predicate so arrays of raw pointers are compared by the objects they point to. */
template <typename T, typename PredicateType> struct TDereferenceWrapper
{
	const PredicateType& Predicate;
	bool operator()(const T& A, const T& B) const
	{
		return Predicate(TDereferenceWrapperHelper<T>::Get(A), TDereferenceWrapperHelper<T>::Get(B));
	}
};

/** Default less-than predicate. */
template <typename T = void> struct TLess
{
	bool operator()(const T& A, const T& B) const { return A < B; }
};

template <> struct TLess<void>
{
	template <typename T, typename U> bool operator()(const T& A, const U& B) const { return A < B; }
};

/** Default greater-than predicate. */
template <typename T = void> struct TGreater
{
	bool operator()(const T& A, const T& B) const { return B < A; }
};

template <> struct TGreater<void>
{
	template <typename T, typename U> bool operator()(const T& A, const U& B) const { return B < A; }
};
