// The service side of one actor's export: reading its asset's versions, creating the asset, and
// staging and uploading the GLB as a new version.

#include "Model/OstraModelExporter.h"

#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraLib.h"
#include "Core/OstraSafePaths.h"
#include "Core/OstraTypes.h"
#include "Core/OstraVersionFiles.h"
#include "Model/OstraModelExportState.h"
#include "Core/OstraNoteVersion.h"

#define LOCTEXT_NAMESPACE "OstraModelExporter"

namespace OstraModelExport
{
	const TCHAR* const SubsystemGone = TEXT("the Ostra subsystem went away during a model export");

	void DeleteVersionDir(const FString& VersionDir)
	{
		if (!VersionDir.IsEmpty())
		{
			FOstraSafePaths::DeleteTreeUnder(FPaths::GetPath(VersionDir), VersionDir);
		}
	}
} // namespace OstraModelExport

void FOstraModelExporter::OnVersionsRead(const TSharedRef<FModelExportState>& State, FActorStep Step, bool bOk,
                                         int32 Code, const TArray<FOstraVersion>& Versions)
{
	if (bOk)
	{
		const FOstraVersion* Latest = FOstraNoteVersion::FindVersion(Versions, 0);
		if (Latest && Latest->Hash.Equals(Step.Hash, ESearchCase::IgnoreCase))
		{
			IFileManager::Get().Delete(*Step.GlbPath);
			WriteModelTags(*State, Step.Actor.Get(), Step.AssetId, *Latest, Step.Hash);
			if (UOstraEditorSubsystem* Subsystem = State->Subsystem.Get())
			{
				Subsystem->BroadcastStatus(FText::Format(LOCTEXT("UnchangedFmt", "Skipping {0}: content unchanged."),
				                                         FText::FromString(Step.Label))
				                               .ToString());
			}
			Next(State, Step);
			return;
		}
		StageAndUpload(State, MoveTemp(Step));
		return;
	}
	// Only an asset the service says it does not have is replaced. Any other failure (no answer, a
	// server error, an ended session) may pass: the actor keeps its link and nothing is published.
	if (Code != 404)
	{
		IFileManager::Get().Delete(*Step.GlbPath);
		RecordFailure(*State, FString::Printf(TEXT("could not read the versions of model asset %s for '%s' (HTTP %d)"),
		                                      *Step.AssetId, *Step.Label, Code));
		Next(State, Step);
		return;
	}
	UE_LOG(LogTemp, Warning, TEXT("Ostra: model asset %s for '%s' could not be read, re-creating it"), *Step.AssetId,
	       *Step.Label);
	if (AActor* Actor = Step.Actor.Get(); IsValid(Actor))
	{
		Actor->Modify();
		Actor->Tags.RemoveAll(&OstraModelExport::IsModelTag);
		State->bLevelModified = true;
	}
	CreateAsset(State, MoveTemp(Step));
}

void FOstraModelExporter::CreateAsset(const TSharedRef<FModelExportState>& State, FActorStep Step)
{
	UOstraEditorSubsystem* Subsystem = State->Subsystem.Get();
	if (!Subsystem)
	{
		IFileManager::Get().Delete(*Step.GlbPath);
		RecordFailure(*State, OstraModelExport::SubsystemGone);
		Next(State, Step);
		return;
	}
	Subsystem->CreateAssetAsync(
	    Subsystem->ActiveProject.Id, Step.Label, TEXT("model"),
	    [State, Step](bool bOk, FOstraAsset Asset) mutable
	    {
		    if (bOk && !Asset.Id.IsEmpty())
		    {
			    Step.AssetId = Asset.Id;
			    StageAndUpload(State, MoveTemp(Step));
			    return;
		    }
		    IFileManager::Get().Delete(*Step.GlbPath);
		    RecordFailure(*State, FString::Printf(TEXT("could not create a model asset for '%s'"), *Step.Label));
		    Next(State, Step);
	    });
}

void FOstraModelExporter::StageAndUpload(const TSharedRef<FModelExportState>& State, FActorStep Step)
{
	UOstraEditorSubsystem* Subsystem = State->Subsystem.Get();
	if (!Subsystem)
	{
		IFileManager::Get().Delete(*Step.GlbPath);
		RecordFailure(*State, OstraModelExport::SubsystemGone);
		Next(State, Step);
		return;
	}
	const FString VersionId = FOstraLib::NewUuid();
	Step.VersionDir = UOstraEditorSubsystem::MakeVersionDir(VersionId);
	FOstraVersionFiles Files;
	Files.Kind = EOstraLibVersionKind::Model;
	Files.File = FString::Printf(TEXT("%s.glb"), *Step.Hash);
	Files.Hash = Step.Hash;
	if (Step.VersionDir.IsEmpty() ||
	    !IFileManager::Get().Move(*FPaths::Combine(Step.VersionDir, Files.File), *Step.GlbPath, true))
	{
		IFileManager::Get().Delete(*Step.GlbPath);
		OstraModelExport::DeleteVersionDir(Step.VersionDir);
		RecordFailure(*State, FString::Printf(TEXT("could not stage the GLB of '%s' for upload"), *Step.Label));
		Next(State, Step);
		return;
	}
	Subsystem->BroadcastStatus(
	    FText::Format(LOCTEXT("UploadingFmt", "Uploading {0}..."), FText::FromString(Step.Label)).ToString());
	Subsystem->UploadVersionAsync(
	    Step.AssetId, VersionId, Step.VersionDir, Files, TFunction<void(int32, int32, FString)>(),
	    [State, Step](bool bOk, FString Error, FOstraVersion Version)
	    {
		    OstraModelExport::DeleteVersionDir(Step.VersionDir);
		    if (bOk)
		    {
			    WriteModelTags(*State, Step.Actor.Get(), Step.AssetId, Version, Step.Hash);
		    }
		    else
		    {
			    RecordFailure(*State, FString::Printf(TEXT("model upload failed for '%s': %s"), *Step.Label, *Error));
		    }
		    Next(State, Step);
	    });
}

#undef LOCTEXT_NAMESPACE
