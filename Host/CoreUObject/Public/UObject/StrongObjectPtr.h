#pragma once

// TStrongObjectPtr: an owning pointer that keeps its object from being collected.

#include "CoreMinimal.h"
#include "UObject/GCObject.h"

/** Keeps one object alive while it points at it (a reference cleared when the object is marked as garbage). */
template <class T> class TStrongObjectPtr
{
public:
	TStrongObjectPtr() = default;
	TStrongObjectPtr(std::nullptr_t) {}
	explicit TStrongObjectPtr(T* Object) { Reset(Object); }
	TStrongObjectPtr(const TStrongObjectPtr& Other) { Reset(Other.Get()); }
	TStrongObjectPtr& operator=(const TStrongObjectPtr& Other)
	{
		Reset(Other.Get());
		return *this;
	}
	TStrongObjectPtr(TStrongObjectPtr&& Other) = default;
	TStrongObjectPtr& operator=(TStrongObjectPtr&& Other) = default;

	T* Get() const { return Referencer ? static_cast<T*>(Referencer->Object) : nullptr; }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return Get() != nullptr; }
	bool IsValid() const { return Get() != nullptr; }

	/** Points at Object (null releases the one held). */
	void Reset(T* Object = nullptr)
	{
		if (!Object)
		{
			Referencer.Reset();
			return;
		}
		if (!Referencer)
		{
			Referencer = MakeUnique<FReferencer>();
		}
		Referencer->Object = (UObject*)Object;
	}

	bool operator==(const TStrongObjectPtr& Other) const { return Get() == Other.Get(); }
	bool operator==(const T* Other) const { return Get() == Other; }

private:
	struct FReferencer : public FGCObject
	{
		UObject* Object = nullptr;
		void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Object); }
		FString GetReferencerName() const override { return TEXT("TStrongObjectPtr"); }
	};
	TUniquePtr<FReferencer> Referencer;
};
