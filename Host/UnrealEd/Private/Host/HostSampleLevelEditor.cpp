// The editor's current level file: opening a level file into the editor world and saving it back.

#include "Host/HostSampleLevel.h"

#include "Editor.h"
#include "Engine/World.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Selection.h"
#include "UObject/Package.h"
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

	/**
	 * Gives the world's package the long package name of its level file when the file lies in a
	 * mounted content folder ("/Game/Maps/Lobby"), as a map package is named after its file: it then
	 * counts as saved. A level without a file of its own stays the new, untitled package.
	 */
	void NameWorldPackage(UWorld& World, const FString& LevelFile)
	{
		UPackage* Package = World.GetOutermost();
		FString PackageName;
		if (LevelFile.IsEmpty() || !FPackageName::TryConvertFilenameToLongPackageName(LevelFile, PackageName))
		{
			Package->SetPackageFlags(PKG_NewlyCreated);
			return;
		}
		if (!Package->GetName().Equals(PackageName, ESearchCase::IgnoreCase))
		{
			UPackage* Existing = FindPackage(nullptr, *PackageName);
			if (Existing && Existing != Package)
			{
				// A package of that name left from an earlier level gives its name up.
				Existing->Rename(
				    *MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(TEXT("/Temp/Replaced"))).ToString());
			}
			Package->Rename(*PackageName);
		}
		Package->ClearPackageFlags(PKG_NewlyCreated);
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
	NameWorldPackage(*World, Level.File);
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
	NameWorldPackage(*World, Level.File);
	return true;
}
