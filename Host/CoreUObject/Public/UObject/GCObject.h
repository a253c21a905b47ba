#pragma once

// FGCObject: a native (non-object) owner of object references, reported to the garbage collector.

#include "CoreMinimal.h"
#include "UObject/GarbageCollection.h"

/** Base of native classes that hold objects: every live instance is a root of the collector. */
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject&);
	FGCObject& operator=(const FGCObject&) { return *this; }
	virtual ~FGCObject();

	/** Reports the objects this instance keeps alive. */
	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	/** Names the referencer in diagnostics. */
	virtual FString GetReferencerName() const = 0;

	/** Calls Visit on every live FGCObject (the collector's use; game thread). */
	static void ForEach(TFunctionRef<void(FGCObject&)> Visit);
};
