/*
 * Wraps an FWeakObjectPtr (table slot and serial number), forwarding every query to it and casting
 * the object it yields to T*. Conversions from U*, TObjectPtr<U> and TWeakObjectPtr<U> compile
 * only when U* converts to T*, so a weak pointer can widen to a base class but never narrow.
 * Comparing two weak pointers matches slot and serial, while comparing with a raw pointer or
 * nullptr goes through Get and so sees liveness.
 */
#pragma once

// TWeakObjectPtr: a typed weak object reference.

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

/** A weak reference to an object of class T; null once the object is garbage or destroyed. */
template <class T> class TWeakObjectPtr
{
public:
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	// The static_cast to const T* applies any base-class pointer adjustment before the result is
	// treated as a UObject.
	template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(U* Object) : Weak((const UObject*)static_cast<const T*>(Object))
	{
	}
	template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TObjectPtr<U>& Object) : TWeakObjectPtr(Object.Get())
	{
	}
	template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.GetWeakPtr())
	{
	}

	T* Get(bool bEvenIfGarbage = false) const { return (T*)Weak.Get(bEvenIfGarbage); }
	bool IsValid(bool bEvenIfGarbage = false) const { return Weak.IsValid(bEvenIfGarbage); }
	bool IsStale(bool bIncludingGarbage = true) const { return Weak.IsStale(bIncludingGarbage); }
	bool IsExplicitlyNull() const { return Weak.IsExplicitlyNull(); }
	void Reset() { Weak.Reset(); }
	T* operator->() const { return Get(); }
	// Requires a live object, since Get yields null once the object is garbage or destroyed.
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return IsValid(); }
	const FWeakObjectPtr& GetWeakPtr() const { return Weak; }

	template <class U> bool operator==(const TWeakObjectPtr<U>& Other) const { return Weak == Other.GetWeakPtr(); }
	template <class U> bool operator!=(const TWeakObjectPtr<U>& Other) const { return !(Weak == Other.GetWeakPtr()); }
	bool operator==(const T* Other) const { return Get() == Other; }
	// True for a stale pointer as well as a never-set one; IsExplicitlyNull tells them apart.
	bool operator==(std::nullptr_t) const { return !IsValid(); }
	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.Weak); }

private:
	FWeakObjectPtr Weak;
};

/** Makes a weak pointer of the object's type. */
template <class T> TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}
