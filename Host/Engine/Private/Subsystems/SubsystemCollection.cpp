// Creation and teardown of the subsystems of one owner.

#include "Subsystems/SubsystemCollection.h"

#include "Host/HostReflection.h"
#include "UObject/UObjectGlobals.h"

void FSubsystemCollectionBase::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObjects(Created);
	Collector.AddReferencedObjects(Initialized);
}

void FSubsystemCollectionBase::Initialize(UObject* Outer)
{
	check(Outer != nullptr);
	check(!IsInitialized());
	OuterObject = Outer;
	// Classes of modules loaded since the last look-up must be visible before they are listed.
	FHostReflection::ProcessPendingRegistrations();
	TArray<UObject*> Classes;
	GetObjectsOfClass(UClass::StaticClass(), Classes, true);
	for (UObject* Object : Classes)
	{
		UClass* Class = static_cast<UClass*>(Object);
		if (Class != BaseType && Class->IsChildOf(BaseType) && !Class->HasAnyClassFlags(CLASS_Abstract))
		{
			AddAndInitialize(Class);
		}
	}
}

void FSubsystemCollectionBase::Deinitialize()
{
	// Last initialized first: a subsystem that asked for a dependency still has it while it shuts down.
	for (int32 Index = Initialized.Num() - 1; Index >= 0; --Index)
	{
		Initialized[Index]->Deinitialize();
	}
	for (USubsystem* Subsystem : Created)
	{
		Subsystem->MarkAsGarbage();
	}
	Created.Empty();
	Initialized.Empty();
	OuterObject = nullptr;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(UClass* SubsystemClass)
{
	check(IsInitialized());
	if (!SubsystemClass || !SubsystemClass->IsChildOf(BaseType) || SubsystemClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	return AddAndInitialize(SubsystemClass);
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
	if (!SubsystemClass)
	{
		return nullptr;
	}
	for (USubsystem* Subsystem : Created)
	{
		if (Subsystem->GetClass() == SubsystemClass)
		{
			return Subsystem;
		}
	}
	for (USubsystem* Subsystem : Created)
	{
		if (Subsystem->IsA(SubsystemClass))
		{
			return Subsystem;
		}
	}
	return nullptr;
}

USubsystem* FSubsystemCollectionBase::AddAndInitialize(UClass* SubsystemClass)
{
	for (USubsystem* Existing : Created)
	{
		// Also true while that subsystem is still inside its own Initialize: a cycle of dependencies
		// gets the half-initialized object rather than a second instance.
		if (Existing->GetClass() == SubsystemClass)
		{
			return Existing;
		}
	}
	const USubsystem* Default = static_cast<const USubsystem*>(SubsystemClass->GetDefaultObject());
	if (!Default->ShouldCreateSubsystem(OuterObject))
	{
		return nullptr;
	}
	USubsystem* Subsystem = NewObject<USubsystem>(OuterObject, SubsystemClass);
	Created.Add(Subsystem);
	Subsystem->Initialize(*this);
	Initialized.Add(Subsystem);
	return Subsystem;
}
