#pragma once

// The collection that creates, initializes and deinitializes every subsystem of one base type for
// its owner.

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "Templates/Casts.h"
#include "UObject/GCObject.h"

/**
 * Subsystems of one base type, created for one owner. Initialize makes one instance of every
 * registered, non-abstract class derived from the base type whose default object agrees
 * (ShouldCreateSubsystem), in the order the classes were registered, and calls Initialize on each.
 * Deinitialize calls Deinitialize in the reverse order of finished initializations and marks the
 * subsystems for destruction.
 */
class ENGINE_API FSubsystemCollectionBase : public FGCObject
{
public:
	/** Keeps the subsystems alive while the collection holds them. */
	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FSubsystemCollectionBase"); }

	/** Makes and initializes the subsystem of SubsystemClass now, when it is not yet (for a subsystem
	 * whose Initialize needs another one ready); returns it, or null when the class does not belong
	 * to this collection or chose not to be created. */
	USubsystem* InitializeDependency(UClass* SubsystemClass);
	template <class TSubsystemClass> TSubsystemClass* InitializeDependency()
	{
		return Cast<TSubsystemClass>(InitializeDependency(TSubsystemClass::StaticClass()));
	}

	/** The subsystem of exactly that class, else the first one derived from it; null when none. */
	USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;

	/** The live subsystems in the order their initialization finished. */
	const TArray<USubsystem*>& GetSubsystems() const { return Initialized; }

	/** Creates and initializes every subsystem of the base type inside Outer. */
	void Initialize(UObject* Outer);

	/** Deinitializes and releases every subsystem; the collection can be initialized again. */
	void Deinitialize();

	/** Whether Initialize ran and Deinitialize did not since. */
	bool IsInitialized() const { return OuterObject != nullptr; }

protected:
	explicit FSubsystemCollectionBase(UClass* InBaseType) : BaseType(InBaseType) {}
	~FSubsystemCollectionBase() override = default;

private:
	USubsystem* AddAndInitialize(UClass* SubsystemClass);

	UClass* BaseType;
	UObject* OuterObject = nullptr;
	TArray<USubsystem*> Created;
	TArray<USubsystem*> Initialized;
};

/** The subsystems of base type TBaseType. */
template <class TBaseType> class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
	FSubsystemCollection() : FSubsystemCollectionBase(TBaseType::StaticClass()) {}

	/** The subsystem of class TSubsystemClass (or derived from it), or null. */
	template <class TSubsystemClass> TSubsystemClass* GetSubsystem() const
	{
		return Cast<TSubsystemClass>(GetSubsystemInternal(TSubsystemClass::StaticClass()));
	}
};
