/*
 * Implements the test subsystems so that each lifecycle call appends a fixed line to one shared
 * journal, and registers their classes with the host's reflection under a single script package.
 * The journal and the skip switch are function-local statics, so they outlive editor restarts and
 * tests reset them by hand. First asks the collection for Second in the middle of its own
 * Initialize, which puts Second's line between First's begin and end lines.
 */
#include "EditorTestSubsystems.h"

#include "Editor.h"
#include "Host/HostReflection.h"

TArray<FString>& FEditorTestJournal::Get()
{
	static TArray<FString> Journal;
	return Journal;
}

bool& FEditorTestJournal::AllowSkipped()
{
	static bool bAllow = false;
	return bAllow;
}

void UFirstTestSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	FEditorTestJournal::Get().Add(TEXT("Begin Initialize First"));
	bSawEditor = GEditor != nullptr;
	bSawWorld = GEditor && GEditor->GetEditorWorldContext().World() != nullptr;
	// Initializing the dependency here runs Second's Initialize before First writes its end line.
	Dependency = Collection.InitializeDependency<USecondTestSubsystem>();
	FEditorTestJournal::Get().Add(TEXT("End Initialize First"));
}

void UFirstTestSubsystem::Deinitialize()
{
	FEditorTestJournal::Get().Add(TEXT("Deinitialize First"));
}

void USecondTestSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	FEditorTestJournal::Get().Add(TEXT("Initialize Second"));
}

void USecondTestSubsystem::Deinitialize()
{
	FEditorTestJournal::Get().Add(TEXT("Deinitialize Second"));
}

USecondTestSubsystem::~USecondTestSubsystem()
{
	// The class default object is excluded, so the line counts only real instances.
	if (!HasAnyFlags(RF_ClassDefaultObject))
	{
		FEditorTestJournal::Get().Add(TEXT("Destroy Second"));
	}
}

void UAbstractTestSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	FEditorTestJournal::Get().Add(TEXT("Initialize Abstract"));
}

bool USkippedTestSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return FEditorTestJournal::AllowSkipped();
}

void USkippedTestSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	FEditorTestJournal::Get().Add(TEXT("Initialize Skipped"));
}

namespace
{
	void RegisterEditorTestTypes(FHostPackageBuilder& Package)
	{
		Package.Class<UFirstTestSubsystem>(TEXT("FirstTestSubsystem"));
		Package.Class<USecondTestSubsystem>(TEXT("SecondTestSubsystem"));
		// The abstract flag is what keeps the editor from creating this class.
		Package.Class<UAbstractTestSubsystem>(TEXT("AbstractTestSubsystem")).Flags(CLASS_Abstract);
		Package.Class<USkippedTestSubsystem>(TEXT("SkippedTestSubsystem"));
	}

	FHostTypeRegistration GRegisterEditorTestTypes(TEXT("/Script/HostUnrealEdTests"), &RegisterEditorTestTypes);
} // namespace
