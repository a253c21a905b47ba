// The editor's current level file: opening a level file into the editor world and saving it back.

#include "Host/HostSampleLevel.h"

#include "Editor.h"
#include "Engine/Selection.h"
#include "Engine/World.h"
#include "Misc/Paths.h"
#include "UObject/WeakObjectPtrTemplates.h"

namespace
{
	/** The file the editor world was opened from. */
	struct FCurrentLevel
	{
		TWeakObjectPtr<UWorld> World;
		/** Where saving writes; empty for a level opened as a template that was not saved yet. */
		FString File;
		/** The file the level was read from (the template for an unsaved one). */
		FString Source;
	};

	FCurrentLevel& CurrentLevel()
	{
		static FCurrentLevel Level;
		return Level;
	}

	UWorld* EditorWorld()
	{
		return GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	}
} // namespace

bool FHostSampleLevel::OpenInEditor(const FString& FilePath, bool bAsTemplate, FString* OutError)
{
	UWorld* World = EditorWorld();
	if (!World)
	{
		if (OutError)
		{
			*OutError = TEXT("no editor world");
		}
		return false;
	}
	// Counted before the old actors go, which takes them out of the selection.
	const bool bHadSelection = GEditor->GetSelectedActorCount() > 0;
	if (!Open(World, FilePath, OutError))
	{
		return false;
	}
	// A new level: nothing of the old one stays selected or undoable.
	GEditor->SelectNone(false, true, false);
	if (bHadSelection)
	{
		GEditor->NoteSelectionChange();
	}
	GEditor->ResetTransaction(FText::GetEmpty());
	FCurrentLevel& Level = CurrentLevel();
	Level.World = World;
	Level.Source = FPaths::ConvertRelativePathToFull(FilePath);
	Level.File = bAsTemplate ? FString() : Level.Source;
	FEditorDelegates::OnMapOpened.Broadcast(FilePath, bAsTemplate);
	return true;
}

FString FHostSampleLevel::GetEditorLevelFile()
{
	const FCurrentLevel& Level = CurrentLevel();
	return Level.World.Get() == EditorWorld() && EditorWorld() ? Level.File : FString();
}

bool FHostSampleLevel::SaveEditorLevel(FString* OutError)
{
	UWorld* World = EditorWorld();
	if (!World)
	{
		if (OutError)
		{
			*OutError = TEXT("no editor world");
		}
		return false;
	}
	FCurrentLevel& Level = CurrentLevel();
	if (Level.World.Get() != World)
	{
		// A world that was never opened from a file: it is saved as a new level.
		Level = FCurrentLevel();
		Level.World = World;
	}
	if (Level.File.IsEmpty())
	{
		// An untitled level is saved into the project's maps under its template's name, as the
		// editor's save dialog proposes.
		const FString Name = Level.Source.IsEmpty() ? FString(TEXT("Untitled")) : FPaths::GetBaseFilename(Level.Source);
		Level.File =
		    FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir() / TEXT("Maps") / (Name + TEXT(".json")));
	}
	if (!Save(World, Level.File, Level.Source, OutError))
	{
		return false;
	}
	Level.Source = Level.File;
	return true;
}
