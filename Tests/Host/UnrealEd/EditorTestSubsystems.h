#pragma once

// Editor subsystems of the editor tests, declared as a plug-in declares its own. Each records the
// calls it receives in a shared journal.

#include "CoreMinimal.h"
#include "EditorSubsystem.h"
#include "EditorTestSubsystems.generated.h"

/** What the test subsystems saw, in order ("Initialize Second", "Deinitialize First", ...). */
struct FEditorTestJournal
{
	static TArray<FString>& Get();
	/** Whether USkippedTestSubsystem agrees to be created. */
	static bool& AllowSkipped();
};

/** Needs USecondTestSubsystem initialized before itself. */
UCLASS()
class UFirstTestSubsystem : public UEditorSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** What InitializeDependency gave back. */
	UEditorSubsystem* Dependency = nullptr;
	/** Whether GEditor and its world were set while Initialize ran. */
	bool bSawEditor = false;
	bool bSawWorld = false;
};

UCLASS()
class USecondTestSubsystem : public UEditorSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	~USecondTestSubsystem() override;
};

/** Never created: abstract. */
UCLASS(Abstract)
class UAbstractTestSubsystem : public UEditorSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
};

/** Created only while FEditorTestJournal::AllowSkipped() holds. */
UCLASS()
class USkippedTestSubsystem : public UEditorSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
};
