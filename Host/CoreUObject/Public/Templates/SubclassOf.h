#pragma once

// TSubclassOf: a class pointer limited to T and its subclasses.

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** A UClass that is T or derives from it (other classes read as null). */
template <class T> class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* InClass) : Class(InClass) {}
	template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
	{
	}

	/** The class, or null when it is not T or a subclass. */
	UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	operator UClass*() const { return Get(); }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	/** The default object as a T. */
	T* GetDefaultObject() const { return Get() ? Get()->template GetDefaultObject<T>() : nullptr; }

private:
	UClass* Class = nullptr;
};
