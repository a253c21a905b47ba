#pragma once

// TUniquePtr: single ownership of a heap object.

#include "HAL/Platform.h"
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

/**
 * Owns one object (or array) and deletes it when destroyed. The standard pointer underneath is private:
 * only the engine's own members (Get, IsValid, Reset, Release, GetDeleter) are reachable.
 */
template <typename T, typename Deleter = std::default_delete<T>> class TUniquePtr : private std::unique_ptr<T, Deleter>
{
	using Base = std::unique_ptr<T, Deleter>;
	template <typename, typename> friend class TUniquePtr;

public:
	using ElementType = std::remove_extent_t<T>;

	constexpr TUniquePtr() = default;
	constexpr TUniquePtr(std::nullptr_t) {}
	/** Takes ownership of the pointed-to object. */
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, ElementType*>>>
	explicit TUniquePtr(U* InPtr) : Base(InPtr)
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, ElementType*>>>
	TUniquePtr(U* InPtr, Deleter&& InDeleter) : Base(InPtr, std::move(InDeleter))
	{
	}
	TUniquePtr(TUniquePtr&&) noexcept = default;
	/** Takes ownership from a pointer to another (usually derived) type. */
	template <typename U, typename E, typename = std::enable_if_t<std::is_convertible_v<U*, ElementType*>>>
	TUniquePtr(TUniquePtr<U, E>&& Other) : Base(std::move(static_cast<std::unique_ptr<U, E>&>(Other)))
	{
	}
	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;
	TUniquePtr& operator=(TUniquePtr&&) noexcept = default;
	template <typename U, typename E, typename = std::enable_if_t<std::is_convertible_v<U*, ElementType*>>>
	TUniquePtr& operator=(TUniquePtr<U, E>&& Other)
	{
		Base::operator=(std::move(static_cast<std::unique_ptr<U, E>&>(Other)));
		return *this;
	}
	TUniquePtr& operator=(std::nullptr_t)
	{
		Base::reset();
		return *this;
	}

	/** The owned object, or null. */
	ElementType* Get() const { return Base::get(); }
	/** Whether an object is owned. */
	bool IsValid() const { return Base::get() != nullptr; }
	explicit operator bool() const { return IsValid(); }
	bool operator!() const { return !IsValid(); }
	/** Deletes the owned object and takes InPtr instead. */
	template <typename P = std::nullptr_t> void Reset(P InPtr = nullptr) { Base::reset(InPtr); }
	/** Gives up ownership without deleting. */
	ElementType* Release() { return Base::release(); }
	Deleter& GetDeleter() { return Base::get_deleter(); }
	const Deleter& GetDeleter() const { return Base::get_deleter(); }

	ElementType* operator->() const requires(!std::is_array_v<T>) { return Base::get(); }
	ElementType& operator*() const requires(!std::is_array_v<T>) { return *Base::get(); }
	ElementType& operator[](SIZE_T Index) const requires std::is_array_v<T> { return Base::get()[Index]; }

	template <typename U, typename E> bool operator==(const TUniquePtr<U, E>& Other) const
	{
		return Get() == Other.Get();
	}
	bool operator==(std::nullptr_t) const { return !IsValid(); }
};

/** Constructs an object owned by a new unique pointer. */
template <typename T, typename... ArgTypes>
std::enable_if_t<!std::is_array_v<T>, TUniquePtr<T>> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(std::forward<ArgTypes>(Args)...));
}

/** Allocates a value-initialised array owned by a new unique pointer. */
template <typename T> std::enable_if_t<std::is_unbounded_array_v<T>, TUniquePtr<T>> MakeUnique(SIZE_T Size)
{
	return TUniquePtr<T>(new std::remove_extent_t<T>[Size]());
}
