#pragma once

// Iteration over live objects.

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** Iterates the live objects of class T (subclasses included), in creation order. */
template <class T> class TObjectIterator
{
public:
	TObjectIterator() { GetObjectsOfClass(T::StaticClass(), Objects, true); }

	explicit operator bool() const { return Index < Objects.Num(); }
	T* operator*() const { return static_cast<T*>(Objects[Index]); }
	T* operator->() const { return **this; }
	TObjectIterator& operator++()
	{
		++Index;
		return *this;
	}

private:
	TArray<UObject*> Objects;
	int32 Index = 0;
};

/** Range-for over the live objects of class T. */
template <class T> class TObjectRange
{
public:
	TObjectRange() { GetObjectsOfClass(T::StaticClass(), Objects, true); }
	T** begin() { return (T**)Objects.GetData(); }
	T** end() { return (T**)Objects.GetData() + Objects.Num(); }

private:
	TArray<UObject*> Objects;
};
