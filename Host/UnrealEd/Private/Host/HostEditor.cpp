// Host's editor session: what the engine does around the editor engine's life.

#include "Host/HostEditor.h"

#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/World.h"
#include "Host/HostLoop.h"
#include "Host/HostObjects.h"
#include "Host/HostReflection.h"
#include "Host/HostStaticMeshes.h"
#include "LevelEditorViewport.h"
#include "Selection.h"
#include "UObject/Package.h"

namespace
{
	TUniquePtr<FLevelEditorViewportClient> GLevelViewport;
	FHostLoop::FTickHandle GWorldTick = 0;
} // namespace

UEditorEngine* FHostEditor::Start()
{
	Shutdown();
	FHostReflection::ProcessPendingRegistrations();

	UEditorEngine* Editor = NewObject<UEditorEngine>(GetTransientPackage());
	// The engine object is a root of garbage collection; it keeps the world and the undo history.
	Editor->AddToRoot();
	Editor->Trans = NewObject<UTransBuffer>(Editor);
	Editor->SelectedActors = NewObject<USelection>(Editor, FName(TEXT("SelectedActors")));
	GEditor = Editor;
	GEngine = Editor;
	FHostStaticMeshes::EnsureBasicShapes();

	// The editor starts on a new, untitled map that has never been saved.
	UPackage* WorldPackage = CreatePackage(TEXT("/Temp/Untitled"));
	WorldPackage->SetPackageFlags(PKG_NewlyCreated);
	UWorld* World = NewObject<UWorld>(WorldPackage, FName(TEXT("Untitled")));
	Editor->EditorWorldContext.SetCurrentWorld(World);

	// The editor loop ticks the level as the editor does with no game running: only actors and
	// components that tick in the editor's viewports get their ticks.
	GWorldTick = FHostLoop::AddTickCallback(
	    [](float DeltaSeconds)
	    {
		    if (UWorld* Current = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr)
		    {
			    Current->Tick(LEVELTICK_ViewportsOnly, DeltaSeconds);
		    }
	    });

	// Subsystems come last so that their Initialize finds the editor and its world in place; the
	// engine's before the editor's, as the engine starts before the editor.
	Editor->InitializeEngineSubsystems();
	Editor->EditorSubsystemCollection.Initialize(Editor);
	return Editor;
}

void FHostEditor::Shutdown()
{
	UEditorEngine* Editor = GEditor;
	if (!Editor)
	{
		return;
	}
	Editor->EditorSubsystemCollection.Deinitialize();
	Editor->DeinitializeEngineSubsystems();
	FHostLoop::RemoveTickCallback(GWorldTick);
	GWorldTick = 0;
	// Next-tick work of the editor's panels dies with the editor.
	if (Editor->TimerManager)
	{
		Editor->TimerManager->HostStopTicking();
		Editor->TimerManager.Reset();
	}
	GLevelViewport.Reset();
	GCurrentLevelEditingViewportClient = nullptr;
	if (Editor->Trans)
	{
		while (Editor->Trans->IsActive())
		{
			Editor->Trans->End();
		}
		Editor->Trans->Reset(FText::GetEmpty());
	}
	if (UWorld* World = Editor->EditorWorldContext.World())
	{
		World->MarkAsGarbage();
		Editor->EditorWorldContext.SetCurrentWorld(nullptr);
	}
	GEditor = nullptr;
	GEngine = nullptr;
	Editor->RemoveFromRoot();
	Editor->MarkAsGarbage();
	// Destroyed now, as the engine's collection after shut-down would: weak pointers to the
	// subsystems go stale and their destructors run before the next editor starts.
	FHostObjects::CollectGarbage();
}

void FHostEditor::StartWithoutEditor()
{
	Shutdown();
}

bool FHostEditor::IsRunning()
{
	return GEditor != nullptr;
}

FLevelEditorViewportClient* FHostEditor::FocusLevelViewport()
{
	if (!GEditor)
	{
		return nullptr;
	}
	if (!GLevelViewport)
	{
		GLevelViewport = MakeUnique<FLevelEditorViewportClient>(LVT_Perspective);
	}
	GCurrentLevelEditingViewportClient = GLevelViewport.Get();
	return GLevelViewport.Get();
}
