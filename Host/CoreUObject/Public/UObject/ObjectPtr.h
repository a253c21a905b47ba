#pragma once

// TObjectPtr: an object pointer member, the same as a raw pointer here.

#include "CoreMinimal.h"

class UObject;

/** A pointer to an object of class T (or a subclass), used for UPROPERTY members. */
template <class T> class TObjectPtr
{
public:
	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(U* InObject) : Object(InObject)
	{
	}
	template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(const TObjectPtr<U>& Other) : Object(Other.Get())
	{
	}

	T* Get() const { return Object; }
	operator T*() const { return Object; }
	T* operator->() const { return Object; }
	T& operator*() const { return *Object; }
	explicit operator bool() const { return Object != nullptr; }

	template <class U> bool operator==(const TObjectPtr<U>& Other) const { return Object == Other.Get(); }
	template <class U> bool operator==(U* Other) const { return Object == Other; }
	bool operator==(std::nullptr_t) const { return Object == nullptr; }

	friend uint32 GetTypeHash(const TObjectPtr& Ptr) { return PointerHash(Ptr.Object); }

private:
	T* Object = nullptr;
};

/** The raw pointer of an object pointer. */
template <class T> T* ToRawPtr(const TObjectPtr<T>& Ptr)
{
	return Ptr.Get();
}
template <class T> T* ToRawPtr(T* Ptr)
{
	return Ptr;
}
