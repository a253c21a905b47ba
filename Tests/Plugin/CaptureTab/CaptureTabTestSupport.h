// Shared fixture of the Capture tab tests: an editor with a signed-in session on the scripted
// transport, an active workspace, project and asset, the tab in Host's headless widget tree, the
// status lines it reports, and render entries the test drives by hand.

#pragma once

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/OstraCaptureRenderCalls.h"
#include "Capture/OstraCaptureFlow.h"
#include "Capture/OstraCaptureHelpers.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "DashboardTestSupport.h"
#include "Misc/FileHelper.h"

namespace OstraCaptureTabTest
{
	/** The render entries as a test plays them: every start is recorded and its completion kept. */
	struct FFakeRenders
	{
		struct FPanoramaStart
		{
			TArray<FString> Names;
			EOstraExportFormat Format = EOstraExportFormat::Ktx2;
			FOstraCaptureRenderCalls::FPanoramaDone Done;
		};
		struct FPhotoStart
		{
			TArray<FString> Names;
			FString OutputRoot;
			FIntPoint Size;
			FOstraCaptureRenderCalls::FPhotosDone Done;
		};
		TArray<FPanoramaStart> Panoramas;
		TArray<FPhotoStart> Photos;
		/** Order of the starts: "panorama" or "photo". */
		TArray<FString> Order;
		FString RefusePanoramas;
		FString RefusePhotos;
		int32 Cancels = 0;
		bool bMarkedModels = false;
		TArray<TFunction<void(bool, FString)>> ModelExports;
	};

	inline FString NameOf(const AOstraCaptureMarker* Marker)
	{
		return Marker->MarkerName.IsEmpty() ? Marker->GetName() : Marker->MarkerName;
	}

	class FCaptureTabTest : public OstraDashboardTest::DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			Fake = MakeShared<FFakeRenders>();
			FOstraCaptureRenderCalls& Calls = FOstraCaptureRenderCalls::Get();
			TSharedRef<FFakeRenders> F = Fake.ToSharedRef();
			Calls.RenderPanoramas = [F](const TArray<AOstraCaptureMarker*>& Markers, EOstraExportFormat Format,
			                            FString& OutError, FOstraCaptureRenderCalls::FPanoramaDone Done)
			{
				if (!F->RefusePanoramas.IsEmpty())
				{
					OutError = F->RefusePanoramas;
					return false;
				}
				FFakeRenders::FPanoramaStart& Start = F->Panoramas.AddDefaulted_GetRef();
				for (const AOstraCaptureMarker* Marker : Markers)
				{
					Start.Names.Add(NameOf(Marker));
				}
				Start.Format = Format;
				Start.Done = MoveTemp(Done);
				F->Order.Add(TEXT("panorama"));
				return true;
			};
			Calls.CancelPanoramas = [F] { ++F->Cancels; };
			Calls.RenderPhotos = [F](const TArray<AOstraCaptureMarker*>& Markers, const FString& Root,
			                         const FIntPoint& Size, FString& OutError,
			                         FOstraCaptureRenderCalls::FPhotosDone Done)
			{
				if (!F->RefusePhotos.IsEmpty())
				{
					OutError = F->RefusePhotos;
					return false;
				}
				FFakeRenders::FPhotoStart& Start = F->Photos.AddDefaulted_GetRef();
				for (const AOstraCaptureMarker* Marker : Markers)
				{
					Start.Names.Add(NameOf(Marker));
				}
				Start.OutputRoot = Root;
				Start.Size = Size;
				Start.Done = MoveTemp(Done);
				F->Order.Add(TEXT("photo"));
				return true;
			};
			Calls.HasMarkedModels = [F](UWorld*) { return F->bMarkedModels; };
			Calls.ExportMarkedModels = [F](UOstraEditorSubsystem*, TFunction<void(bool, FString)> Done)
			{ F->ModelExports.Add(MoveTemp(Done)); };
		}

		void TearDown() override
		{
			Slate.Reset();
			Tab.Reset();
			FOstraCaptureRenderCalls::ResetToDefaults();
			DashboardTest::TearDown();
		}

		/** Signed in with workspace o1, project p1 "Alpha" and asset a1 "Lobby" (latest version 3) active. */
		void StartWithAsset()
		{
			StartSignedIn();
			Subsystem->ActiveOrganisation.Id = TEXT("o1");
			Subsystem->ActiveProject.Id = TEXT("p1");
			Subsystem->ActiveProject.Name = TEXT("Alpha");
			Subsystem->ActiveProject.OrganisationId = TEXT("o1");
			Subsystem->ActiveAsset.Id = TEXT("a1");
			Subsystem->ActiveAsset.Name = TEXT("Lobby");
			Subsystem->ActiveAsset.ProjectId = TEXT("p1");
			Subsystem->ActiveAsset.OrganisationId = TEXT("o1");
			Subsystem->ActiveAsset.LatestVersion = 3;
			FollowStatus();
		}

		void FollowStatus()
		{
			Subsystem->OnStatus.AddLambda([this](FString Text) { Statuses.Add(Text); });
		}

		/** Builds the tab and lays it out at Size. */
		void MakeTab(const FVector2D& Size = FVector2D(640, 1400))
		{
			Tab = SNew(SOstraCaptureTab);
			Slate = MakeUnique<FHostSlate>(Tab.ToSharedRef(), Size);
			Slate->Layout();
		}

		static FString SavedDir() { return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()); }
		/** The project's capture output folder, the only one a saved export is resumed from. */
		static FString CapturesDir() { return FPaths::Combine(SavedDir(), TEXT("OstraCaptures")); }

		static void WriteText(const FString& Path, const FString& Text)
		{
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path));
		}

		/** The state file of an asset written by hand: a stage, a format and marker folders. */
		static void WriteState(const FString& AssetId, const FString& Stage, int32 Format, const TArray<FString>& Dirs,
		                       const FString& ProjectId = TEXT("p1"))
		{
			FString Markers;
			for (const FString& Dir : Dirs)
			{
				Markers += FString::Printf(TEXT("%s{\"name\": \"m\", \"output_dir\": \"%s\"}"),
				                           Markers.IsEmpty() ? TEXT("") : TEXT(","), *Dir);
			}
			WriteText(GetExportStatePath(AssetId),
			          FString::Printf(TEXT("{\"version_id\": \"v1\", \"asset_id\": \"%s\", \"project_id\": \"%s\", "
			                               "\"resolution_x\": 4096, \"resolution_y\": 2048, \"stage\": \"%s\", "
			                               "\"export_format\": %d, \"markers\": [%s]}"),
			                          *AssetId, *ProjectId, *Stage, Format, *Markers));
		}

		static bool StateExists(const FString& AssetId) { return FPaths::FileExists(GetExportStatePath(AssetId)); }

		static FString StageOf(const FString& AssetId)
		{
			FOstraExportState State;
			FString Stage;
			return LoadExportState(AssetId, State, Stage) ? Stage : FString();
		}

		bool HasStatus(const FString& Text) const { return Statuses.Contains(Text); }

		TSharedPtr<FFakeRenders> Fake;
		TSharedPtr<SOstraCaptureTab> Tab;
		TUniquePtr<FHostSlate> Slate;
		TArray<FString> Statuses;
	};
} // namespace OstraCaptureTabTest
