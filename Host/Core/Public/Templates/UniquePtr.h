#pragma once

// TUniquePtr: single ownership of a heap object.

#include "HAL/Platform.h"
#include <memory>
#include <utility>

/** Owns one object (or array) and deletes it when destroyed. */
template <typename T, typename Deleter = std::default_delete<T>> class TUniquePtr : public std::unique_ptr<T, Deleter>
{
	using Base = std::unique_ptr<T, Deleter>;

public:
	using Base::Base;
	TUniquePtr() = default;
	TUniquePtr(Base&& Other) : Base(std::move(Other)) {}
	template <typename U, typename E>
	TUniquePtr(TUniquePtr<U, E>&& Other) : Base(std::move(static_cast<std::unique_ptr<U, E>&>(Other)))
	{
	}
	TUniquePtr& operator=(std::nullptr_t)
	{
		Base::reset();
		return *this;
	}

	/** The owned object, or null. */
	auto* Get() const { return Base::get(); }
	/** Whether an object is owned. */
	bool IsValid() const { return Base::get() != nullptr; }
	/** Deletes the owned object and takes InPtr instead. */
	template <typename P = std::nullptr_t> void Reset(P InPtr = nullptr) { Base::reset(InPtr); }
	/** Gives up ownership without deleting. */
	auto* Release() { return Base::release(); }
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
