#include "Model/OstraModelExporter.h"

#include "EngineUtils.h"
#include "Engine/World.h"
#include "Exporters/GLTFExporter.h"
#include "FileHelpers.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Options/GLTFExportOptions.h"
#include "UObject/Package.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraLib.h"
#include "Core/OstraTypes.h"
#include "Model/OstraModelExportState.h"

#define LOCTEXT_NAMESPACE "OstraModelExporter"

bool FOstraModelExporter::bExporting = false;

namespace OstraModelExport
{
	FString WorkingFolder()
	{
		return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraModels"));
	}

	bool IsModelTag(const FName& Tag)
	{
		const FString Text = Tag.ToString();
		return Text.StartsWith(FOstraEngineUtils::ModelAssetTagPrefix, ESearchCase::IgnoreCase) ||
		       Text.StartsWith(FOstraEngineUtils::ModelVersionTagPrefix, ESearchCase::IgnoreCase) ||
		       Text.StartsWith(FOstraEngineUtils::ModelHashTagPrefix, ESearchCase::IgnoreCase);
	}
} // namespace OstraModelExport

bool FOstraModelExporter::IsExporting()
{
	return bExporting;
}

bool FOstraModelExporter::IsMarked(const AActor* Actor)
{
	return Actor && Actor->Tags.Contains(FOstraEngineUtils::ModelMarkedTag);
}

void FOstraModelExporter::SetMarked(AActor* Actor, bool bMarked)
{
	if (!Actor || IsMarked(Actor) == bMarked)
	{
		return;
	}
	Actor->Modify();
	if (bMarked)
	{
		Actor->Tags.Add(FOstraEngineUtils::ModelMarkedTag);
	}
	else
	{
		Actor->Tags.Remove(FOstraEngineUtils::ModelMarkedTag);
	}
}

TArray<AActor*> FOstraModelExporter::GetMarkedActors(UWorld* World)
{
	TArray<AActor*> Marked;
	if (!World)
	{
		return Marked;
	}
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (IsMarked(*It))
		{
			Marked.Add(*It);
		}
	}
	// Stable, so that actors whose labels differ only in case keep the world's order.
	Marked.StableSort([](const AActor& A, const AActor& B)
	                  { return A.GetActorLabel().Compare(B.GetActorLabel(), ESearchCase::IgnoreCase) < 0; });
	return Marked;
}

void FOstraModelExporter::ExportMarkedModels(UOstraEditorSubsystem* Subsystem, TFunction<void(bool, FString)> OnDone)
{
	if (bExporting)
	{
		if (OnDone)
		{
			OnDone(false, TEXT("A model export is already running."));
		}
		return;
	}
	const TSharedRef<FModelExportState> State = MakeShared<FModelExportState>();
	State->Subsystem = Subsystem;
	State->OnDone = MoveTemp(OnDone);
	for (AActor* Actor : GetMarkedActors(FOstraEngineUtils::GetEditorWorld()))
	{
		State->Actors.Add(Actor);
	}
	bExporting = true;
	ProcessActor(State, 0);
}

void FOstraModelExporter::ProcessActor(const TSharedRef<FModelExportState>& State, int32 Index)
{
	// Actors whose steps all run here (gone, or failing to export) are passed in this loop; the first
	// asynchronous step returns, and its completion continues with the next actor.
	for (; Index < State->Actors.Num(); ++Index)
	{
		AActor* Actor = State->Actors[Index].Get();
		UOstraEditorSubsystem* Subsystem = State->Subsystem.Get();
		if (!IsValid(Actor) || !Subsystem)
		{
			continue;
		}
		FActorStep Step;
		Step.Index = Index;
		Step.Actor = Actor;
		Step.Label = Actor->GetActorLabel();
		Subsystem->BroadcastStatus(FText::Format(LOCTEXT("ExportingFmt", "Exporting {0} ({1}/{2})..."),
		                                         FText::FromString(Step.Label), FText::AsNumber(Index + 1),
		                                         FText::AsNumber(State->Actors.Num()))
		                               .ToString());
		FString Error;
		if (!ExportGlb(*Actor, Step, Error))
		{
			RecordFailure(*State, Error);
			continue;
		}
		// Only the asset decides; the version and hash tags are re-read from the service.
		FString AssetId, Version, Hash;
		FOstraEngineUtils::ParseModelTags(Actor, AssetId, Version, Hash);
		if (AssetId.IsEmpty())
		{
			CreateAsset(State, MoveTemp(Step));
			return;
		}
		Step.AssetId = AssetId;
		Subsystem->FetchVersionsWithStatusAsync(AssetId,
		                                        [State, Step](bool bOk, int32 Code, TArray<FOstraVersion> Versions)
		                                        { OnVersionsRead(State, Step, bOk, Code, Versions); });
		return;
	}
	Finish(State);
}

void FOstraModelExporter::Next(const TSharedRef<FModelExportState>& State, const FActorStep& Step)
{
	ProcessActor(State, Step.Index + 1);
}

bool FOstraModelExporter::ExportGlb(AActor& Actor, FActorStep& Step, FString& OutError)
{
	const FString Folder = OstraModelExport::WorkingFolder();
	IFileManager::Get().MakeDirectory(*Folder, true);
	const FString EnginePath =
	    FPaths::Combine(Folder, FString::Printf(TEXT("temp_%s.glb"), *FGuid::NewGuid().ToString(EGuidFormats::Digits)));

	// The actor alone: meshes and colours, nothing of the scene around it.
	UGLTFExportOptions* Options = NewObject<UGLTFExportOptions>(GetTransientPackage());
	Options->bExportHiddenInGame = true;
	Options->bExportLights = false;
	Options->bExportCameras = false;
	Options->bExportLevelSequences = false;
	Options->bExportAnimationSequences = false;
	Options->bExportVariantSets = false;

	TSet<AActor*> Selected;
	Selected.Add(&Actor);
	FGLTFExportMessages Messages;
	// The model is published in its own frame: the viewer orbits the file's origin, and a point on the model
	// reaches the level through the actor's transform. The exporter writes a selected actor where it stands in
	// the level, so for the time of the export the actor stands at the origin, unturned and at unit scale.
	const FTransform Placement = Actor.GetActorTransform();
	Actor.SetActorTransform(FTransform::Identity, false, nullptr, ETeleportType::TeleportPhysics);
	const bool bExported =
	    UGLTFExporter::ExportToGLTF(FOstraEngineUtils::GetEditorWorld(), EnginePath, Options, Selected, Messages);
	Actor.SetActorTransform(Placement, false, nullptr, ETeleportType::TeleportPhysics);
	if (!bExported)
	{
		for (const FString& Line : Messages.Errors)
		{
			UE_LOG(LogTemp, Warning, TEXT("Ostra: glTF export of '%s': %s"), *Step.Label, *Line);
		}
		OutError = FString::Printf(TEXT("GLB export failed for '%s'"), *Step.Label);
		return false;
	}

	Step.GlbPath = FPaths::Combine(Folder, FPaths::GetBaseFilename(EnginePath) + TEXT("_normalized.glb"));
	FString LibraryError;
	const bool bNormalised = FOstraLib::NormalizeGlb(EnginePath, Step.GlbPath, Step.Hash, LibraryError);
	IFileManager::Get().Delete(*EnginePath);
	if (!bNormalised)
	{
		OutError = FString::Printf(TEXT("GLB normalize failed for '%s': %s"), *Step.Label, *LibraryError);
		return false;
	}
	return true;
}

void FOstraModelExporter::WriteModelTags(FModelExportState& State, AActor* Actor, const FString& AssetId,
                                         const FOstraVersion& Version, const FString& Hash)
{
	if (!IsValid(Actor))
	{
		return;
	}
	const FName AssetTag(*(FOstraEngineUtils::ModelAssetTagPrefix + AssetId));
	const FName VersionTag(*(FOstraEngineUtils::ModelVersionTagPrefix + Version.Id));
	const FName HashTag(*(FOstraEngineUtils::ModelHashTagPrefix + Hash));
	if (Actor->Tags.Contains(AssetTag) && Actor->Tags.Contains(VersionTag) && Actor->Tags.Contains(HashTag))
	{
		return;
	}
	Actor->Modify();
	Actor->Tags.RemoveAll(&OstraModelExport::IsModelTag);
	Actor->Tags.Add(AssetTag);
	Actor->Tags.Add(VersionTag);
	Actor->Tags.Add(HashTag);
	State.bLevelModified = true;
}

void FOstraModelExporter::RecordFailure(FModelExportState& State, const FString& Message)
{
	UE_LOG(LogTemp, Warning, TEXT("Ostra: %s"), *Message);
	if (!State.bAnyFailed)
	{
		State.FirstError = Message;
	}
	State.bAnyFailed = true;
}

void FOstraModelExporter::Finish(const TSharedRef<FModelExportState>& State)
{
	// Engine exports and normalised files that a failure left behind.
	const FString Folder = OstraModelExport::WorkingFolder();
	TArray<FString> Leftovers;
	IFileManager::Get().FindFiles(Leftovers, *FPaths::Combine(Folder, TEXT("*.glb")), true, false);
	for (const FString& Name : Leftovers)
	{
		IFileManager::Get().Delete(*FPaths::Combine(Folder, Name));
	}
	if (State->bLevelModified)
	{
		FEditorFileUtils::SaveCurrentLevel();
	}
	bExporting = false;
	const TFunction<void(bool, FString)> OnDone = MoveTemp(State->OnDone);
	if (OnDone)
	{
		OnDone(!State->bAnyFailed, State->FirstError);
	}
}

#undef LOCTEXT_NAMESPACE
