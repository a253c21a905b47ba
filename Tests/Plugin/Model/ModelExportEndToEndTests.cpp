// Model exports against the local review service: three props of the sample level published as
// model assets, skipped when unchanged or only moved, versioned again when recoloured; what a failed
// read of a tagged asset's versions keeps; and a published GLB in its actor's own frame, where a point of
// the viewer's frame lands on the actor in the level, shown centred by ostra_viewer on a virtual screen.

#include "Components/StaticMeshComponent.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraEngineUtils.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Host/HostLogCapture.h"
#include "Host/HostMaterials.h"
#include "Host/HostPlugins.h"
#include "Host/HostSampleLevel.h"
#include "ViewerShot.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Model/OstraModelExporter.h"
#include "Process/ReviewServiceProcess.h"
#include "SubsystemTestSupport.h"

#include <nlohmann/json.hpp>

#include <cstring>

using namespace OstraSubsystemTest;

namespace
{
	/** What one export run reported. */
	struct FRun
	{
		bool bOk = false;
		FString Error;
		/** The exporter's own status lines, in order. */
		TArray<FString> Status;
	};

	/** An actor's three model tags. */
	struct FModelTags
	{
		FString AssetId, VersionId, Hash;
	};

	/** The JSON chunk of a GLB file; null when the file is not one. */
	nlohmann::json GlbJson(const FString& Path)
	{
		TArray<uint8> Bytes;
		uint32 Length = 0;
		if (!FFileHelper::LoadFileToArray(Bytes, *Path) || Bytes.Num() < 20)
		{
			return nullptr;
		}
		std::memcpy(&Length, Bytes.GetData() + 12, 4);
		if (Length > uint32(Bytes.Num() - 20))
		{
			return nullptr;
		}
		return nlohmann::json::parse(Bytes.GetData() + 20, Bytes.GetData() + 20 + Length, nullptr, false);
	}

	/** Grows Box by the POSITION bounds of Node's meshes and its children's, placed by their transforms. */
	void GrowSceneBounds(const nlohmann::json& Doc, int Node, const FTransform& Parent, FBox& Box)
	{
		const nlohmann::json& N = Doc["nodes"][Node];
		FTransform Local;
		if (N.contains("translation"))
		{
			Local.SetTranslation(FVector(N["translation"][0], N["translation"][1], N["translation"][2]));
		}
		if (N.contains("rotation"))
		{
			Local.SetRotation(FQuat(N["rotation"][0], N["rotation"][1], N["rotation"][2], N["rotation"][3]));
		}
		if (N.contains("scale"))
		{
			Local.SetScale3D(FVector(N["scale"][0], N["scale"][1], N["scale"][2]));
		}
		const FTransform World = Local * Parent;
		if (N.contains("mesh"))
		{
			for (const nlohmann::json& Primitive : Doc["meshes"][int(N["mesh"])]["primitives"])
			{
				const nlohmann::json& Accessor = Doc["accessors"][int(Primitive["attributes"]["POSITION"])];
				const nlohmann::json &Min = Accessor["min"], &Max = Accessor["max"];
				for (int Corner = 0; Corner < 8; ++Corner)
				{
					Box += World.TransformPosition(FVector(Corner & 1 ? Max[0] : Min[0], Corner & 2 ? Max[1] : Min[1],
					                                       Corner & 4 ? Max[2] : Min[2]));
				}
			}
		}
		for (const nlohmann::json& Child : N.value("children", nlohmann::json::array()))
		{
			GrowSceneBounds(Doc, Child, World, Box);
		}
	}

	class FModelExportTest : public SubsystemTest
	{
	protected:
		static void SetUpTestSuite() { ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR))); }
		static void TearDownTestSuite() { FHostPlugins::UnmountAll(); }

		void SetUp() override
		{
			SubsystemTest::SetUp();
			FHostHttp::UseRealTransport();
			ServiceData = FPaths::Combine(Root, TEXT("Service"));
			ASSERT_TRUE(Service.Start(OSTRA_REVIEW_SERVICE, TCHAR_TO_UTF8(*ServiceData)));
			FHostHttp::MapOrigin(OstraService::BaseUrl,
			                     FString::Printf(TEXT("http://127.0.0.1:%d"), Service.GetPort()));
			const FString SessionId =
			    JsonMember(UTF8_TO_TCHAR(Control("POST", "/_control/sessions", "{}").c_str()), TEXT("session_id"));
			ASSERT_FALSE(SessionId.IsEmpty());
			SaveSession(SessionId);
			StartEditor();
			ASSERT_TRUE(FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 30.0));
			ASSERT_TRUE(Subsystem->IsAuthenticated());
			FString Error;
			ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << TCHAR_TO_UTF8(*Error);
			FOstraProject Project;
			Project.Id = TEXT("prj-harbour");
			Project.Name = TEXT("Harbour Pavilion");
			Subsystem->SetActiveProject(Project);
			FOstraAsset Lobby;
			Lobby.Id = TEXT("ast-lobby");
			Lobby.Name = TEXT("Lobby Walkthrough");
			Subsystem->SetActiveAsset(Lobby);
			Subsystem->OnStatus.AddLambda([this](FString Line) { StatusLines.Add(Line); });
		}

		void TearDown() override
		{
			FHostEditor::Shutdown();
			Service.Stop();
			SubsystemTest::TearDown();
		}

		std::string Control(const std::string& Verb, const std::string& Path, const std::string& Body)
		{
			return ServiceControl(Service.GetPort(), Verb, Path, Body);
		}

		static AActor* Find(const FString& Label)
		{
			for (TActorIterator<AActor> It(GEditor->GetEditorWorldContext().World()); It; ++It)
			{
				if (It->GetActorLabel() == Label)
				{
					return *It;
				}
			}
			ADD_FAILURE() << "no actor " << TCHAR_TO_UTF8(*Label);
			return nullptr;
		}

		FRun Export()
		{
			StatusLines.Reset();
			FRun Run;
			Run.bOk = FHostLoop::Await<FString>(
			    [](auto Done)
			    { FOstraModelExporter::ExportMarkedModels(FOstraEngineUtils::GetOstraSubsystem(), Done); },
			    Run.Error, 120.0);
			for (const FString& Line : StatusLines)
			{
				if (Line.StartsWith(TEXT("Exporting ")) || Line.StartsWith(TEXT("Uploading ")) ||
				    Line.StartsWith(TEXT("Skipping ")))
				{
					Run.Status.Add(Line);
				}
			}
			EXPECT_FALSE(FOstraModelExporter::IsExporting());
			return Run;
		}

		static FModelTags Tags(const AActor* Actor)
		{
			FModelTags Out;
			FOstraEngineUtils::ParseModelTags(Actor, Out.AssetId, Out.VersionId, Out.Hash);
			return Out;
		}

		/** The project's model assets as the service lists them, by name. */
		TMap<FString, FOstraAsset> ModelAssets()
		{
			TArray<FOstraAsset> Assets;
			EXPECT_TRUE(FHostLoop::Await<TArray<FOstraAsset>>(
			    [this](auto Done) { Subsystem->FetchAssetsAsync(TEXT("prj-harbour"), Done); }, Assets));
			TMap<FString, FOstraAsset> Out;
			for (const FOstraAsset& Asset : Assets)
			{
				if (Asset.AssetType == TEXT("model") && Asset.Id != TEXT("ast-chair"))
				{
					Out.Add(Asset.Name, Asset);
				}
			}
			return Out;
		}

		TArray<FOstraVersion> Versions(const FString& AssetId)
		{
			TArray<FOstraVersion> Out;
			EXPECT_TRUE(FHostLoop::Await<TArray<FOstraVersion>>(
			    [this, AssetId](auto Done) { Subsystem->FetchVersionsAsync(AssetId, Done); }, Out));
			Out.Sort([](const FOstraVersion& A, const FOstraVersion& B) { return A.Number < B.Number; });
			return Out;
		}

		/** The level file the editor saves to; empty while the level was never saved. */
		static FString LevelFile() { return FHostSampleLevel::GetEditorLevelFile(); }

		static bool LevelFileExists() { return !LevelFile().IsEmpty() && FPaths::FileExists(LevelFile()); }

		/** Removes the saved level file, so that whether the next run saves shows. */
		static void ForgetLevelFile()
		{
			if (!LevelFile().IsEmpty())
			{
				IFileManager::Get().Delete(*LevelFile());
			}
		}

		/** Nothing of the run left in the working and staging folders. */
		static void ExpectNoLeftovers()
		{
			TArray<FString> Found;
			IFileManager::Get().FindFilesRecursive(Found, *FPaths::ProjectSavedDir(), TEXT("*.glb"), true, false);
			EXPECT_EQ(Found.Num(), 0) << (Found.Num() ? TCHAR_TO_UTF8(*Found[0]) : "");
		}

		OstraReview::FServiceProcess Service;
		FString ServiceData;
		TArray<FString> StatusLines;
	};

	TEST_F(FModelExportTest, PublishesMarkedPropsThenSkipsUnchangedOrMovedOnesAndVersionsRecolouredOnes)
	{
		const TCHAR* Props[] = {TEXT("Red Cube"), TEXT("Blue Sphere"), TEXT("Crate")};
		for (const TCHAR* Label : Props)
		{
			FOstraModelExporter::SetMarked(Find(Label), true);
		}

		const FRun First = Export();
		ASSERT_TRUE(First.bOk) << TCHAR_TO_UTF8(*First.Error);
		EXPECT_EQ(First.Status,
		          (TArray<FString>{TEXT("Exporting Blue Sphere (1/3)..."), TEXT("Uploading Blue Sphere..."),
		                           TEXT("Exporting Crate (2/3)..."), TEXT("Uploading Crate..."),
		                           TEXT("Exporting Red Cube (3/3)..."), TEXT("Uploading Red Cube...")}));
		TMap<FString, FOstraAsset> Assets = ModelAssets();
		EXPECT_EQ(Assets.Num(), 3);
		TMap<FString, FModelTags> Published;
		for (const TCHAR* Label : Props)
		{
			const FModelTags Tagged = Tags(Find(Label));
			ASSERT_TRUE(Assets.Contains(Label)) << TCHAR_TO_UTF8(Label);
			EXPECT_EQ(Tagged.AssetId, Assets[Label].Id);
			const TArray<FOstraVersion> Listed = Versions(Tagged.AssetId);
			ASSERT_EQ(Listed.Num(), 1) << TCHAR_TO_UTF8(Label);
			EXPECT_EQ(Listed[0].Number, 1);
			EXPECT_EQ(Listed[0].Id, Tagged.VersionId);
			EXPECT_EQ(Listed[0].Hash, Tagged.Hash);
			EXPECT_EQ(Listed[0].File, Tagged.Hash + TEXT(".glb"));
			Published.Add(Label, Tagged);
		}
		EXPECT_EQ(Find(TEXT("Red Cube"))->Tags.Num(), 5) << "Prop, the mark and the three model tags";
		ASSERT_TRUE(LevelFileExists()) << "the changed tags are saved with the level";
		FString Saved;
		FFileHelper::LoadFileToString(Saved, *LevelFile());
		EXPECT_TRUE(Saved.Contains(TEXT("OstraModel_") + Published[TEXT("Crate")].AssetId));
		ExpectNoLeftovers();

		ForgetLevelFile();
		const FRun Second = Export();
		ASSERT_TRUE(Second.bOk) << TCHAR_TO_UTF8(*Second.Error);
		EXPECT_EQ(
		    Second.Status,
		    (TArray<FString>{TEXT("Exporting Blue Sphere (1/3)..."), TEXT("Skipping Blue Sphere: content unchanged."),
		                     TEXT("Exporting Crate (2/3)..."), TEXT("Skipping Crate: content unchanged."),
		                     TEXT("Exporting Red Cube (3/3)..."), TEXT("Skipping Red Cube: content unchanged.")}));
		for (const TCHAR* Label : Props)
		{
			EXPECT_EQ(Versions(Published[Label].AssetId).Num(), 1) << TCHAR_TO_UTF8(Label);
		}
		EXPECT_FALSE(LevelFileExists()) << "no tag changed, so the level was not saved";

		// A model is published in its own frame: moving and turning the cube in the level leaves it unchanged.
		AActor* Cube = Find(TEXT("Red Cube"));
		Cube->SetActorLocation(Cube->GetActorLocation() + FVector(50, 0, 0));
		Cube->SetActorRotation(FRotator(0, 15, 0));
		UStaticMeshComponent* Sphere = Find(TEXT("Blue Sphere"))->FindComponentByClass<UStaticMeshComponent>();
		Sphere->SetMaterial(0, FHostMaterials::MakeColorMaterial(Sphere, FLinearColor(0.9f, 0.4f, 0.1f)));
		const FRun Third = Export();
		ASSERT_TRUE(Third.bOk) << TCHAR_TO_UTF8(*Third.Error);
		EXPECT_TRUE(Third.Status.Contains(TEXT("Skipping Crate: content unchanged.")));
		EXPECT_TRUE(Third.Status.Contains(TEXT("Skipping Red Cube: content unchanged.")));
		EXPECT_EQ(Versions(Published[TEXT("Red Cube")].AssetId).Num(), 1);
		const FModelTags Recoloured = Tags(Find(TEXT("Blue Sphere")));
		EXPECT_EQ(Recoloured.AssetId, Published[TEXT("Blue Sphere")].AssetId) << "a new version of the same asset";
		EXPECT_NE(Recoloured.Hash, Published[TEXT("Blue Sphere")].Hash);
		const TArray<FOstraVersion> Listed = Versions(Recoloured.AssetId);
		ASSERT_EQ(Listed.Num(), 2);
		EXPECT_EQ(Listed[1].Id, Recoloured.VersionId);
		EXPECT_EQ(Listed[1].Hash, Recoloured.Hash);
		EXPECT_EQ(ModelAssets().Num(), 3);
		EXPECT_TRUE(LevelFileExists());
		ExpectNoLeftovers();
	}

	TEST_F(FModelExportTest, OnlyAnAssetTheServiceNoLongerHasIsPublishedAgainAsANewAsset)
	{
		AActor* Cube = Find(TEXT("Red Cube"));
		FOstraModelExporter::SetMarked(Cube, true);
		struct FCase
		{
			const char* Name;
			const TCHAR* AssetId;
			/** The fault on the asset's version listing; empty for none. */
			std::string Fault;
			/** The first error of the run; empty when the asset is re-created. */
			const TCHAR* Error;
		};
		// The ended session comes last: it signs the editor out.
		const FCase Cases[] = {
		    {"server error", TEXT("ast-kept"), R"({"status": 503})",
		     TEXT("could not read the versions of model asset ast-kept for 'Red Cube' (HTTP 503)")},
		    {"no answer", TEXT("ast-kept"), R"({"drop": true})",
		     TEXT("could not read the versions of model asset ast-kept for 'Red Cube' (HTTP 0)")},
		    {"not found", TEXT("ast-gone"), "", nullptr},
		    {"session ended", TEXT("ast-kept"), R"({"status": 401})",
		     TEXT("could not read the versions of model asset ast-kept for 'Red Cube' (HTTP 401)")},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			const TArray<FName> Before = {FName(TEXT("Prop")), FName(TEXT("OstraModelMarked")),
			                              FName(FString(TEXT("OstraModel_")) + Case.AssetId),
			                              FName(TEXT("OstraModelVersion_v-old")), FName(TEXT("OstraModelHash_h-old"))};
			Cube->Tags = Before;
			ForgetLevelFile();
			if (!Case.Fault.empty())
			{
				std::string Fault = Case.Fault;
				Fault.insert(1, "\"path\": \"/ostra/assets/" + std::string(TCHAR_TO_UTF8(Case.AssetId)) +
				                    "/versions\", \"method\": \"GET\", ");
				Control("POST", "/_control/faults", Fault);
			}
			const int32 AssetsBefore = ModelAssets().Num();
			FHostLogCapture Log;
			const FRun Run = Export();
			if (Case.Error)
			{
				EXPECT_FALSE(Run.bOk);
				EXPECT_EQ(Run.Error, Case.Error);
				EXPECT_EQ(Cube->Tags, Before) << "the link to the asset is kept";
				EXPECT_FALSE(LevelFileExists()) << "nothing changed, nothing saved";
				EXPECT_FALSE(Log.ContainsMessage(TEXT("re-creating")));
				EXPECT_FALSE(Run.Status.Contains(TEXT("Uploading Red Cube...")));
				if (Subsystem->IsAuthenticated())
				{
					EXPECT_EQ(ModelAssets().Num(), AssetsBefore) << "no asset was made";
				}
			}
			else
			{
				ASSERT_TRUE(Run.bOk) << TCHAR_TO_UTF8(*Run.Error);
				EXPECT_TRUE(Log.HasMessage(
				    TEXT("Ostra: model asset ast-gone for 'Red Cube' could not be read, re-creating it")));
				const FModelTags Tagged = Tags(Cube);
				const TMap<FString, FOstraAsset> Assets = ModelAssets();
				ASSERT_TRUE(Assets.Contains(TEXT("Red Cube")));
				EXPECT_EQ(Assets.Num(), AssetsBefore + 1);
				EXPECT_EQ(Tagged.AssetId, Assets[TEXT("Red Cube")].Id);
				ASSERT_EQ(Cube->Tags.Num(), 5);
				EXPECT_EQ(Cube->Tags[0], FName(TEXT("Prop")));
				EXPECT_EQ(Cube->Tags[1], FName(TEXT("OstraModelMarked")));
				EXPECT_EQ(Cube->Tags[2], FName(TEXT("OstraModel_") + Tagged.AssetId));
				EXPECT_EQ(Cube->Tags[3], FName(TEXT("OstraModelVersion_") + Tagged.VersionId));
				EXPECT_EQ(Cube->Tags[4], FName(TEXT("OstraModelHash_") + Tagged.Hash));
				EXPECT_TRUE(LevelFileExists());
			}
			ExpectNoLeftovers();
		}
	}

	TEST_F(FModelExportTest, AFailedActorIsRecordedAndTheRunGoesOnWithTheNext)
	{
		AActor* Sphere = Find(TEXT("Blue Sphere"));
		AActor* Crate = Find(TEXT("Crate"));
		AActor* Cube = Find(TEXT("Red Cube"));
		Sphere->Tags = {FName(TEXT("OstraModelMarked")), FName(TEXT("OstraModel_ast-x"))};
		Cube->Tags = {FName(TEXT("OstraModelMarked")), FName(TEXT("OstraModel_ast-y"))};
		FOstraModelExporter::SetMarked(Crate, true);
		Control("POST", "/_control/faults", R"({"path": "/ostra/assets/ast-x/versions", "status": 500})");
		Control("POST", "/_control/faults", R"({"path": "/ostra/assets/ast-y/versions", "status": 502})");

		const FRun Run = Export();
		EXPECT_FALSE(Run.bOk);
		EXPECT_EQ(Run.Error, TEXT("could not read the versions of model asset ast-x for 'Blue Sphere' (HTTP 500)"));
		EXPECT_TRUE(Run.Status.Contains(TEXT("Uploading Crate...")));
		EXPECT_TRUE(Run.Status.Contains(TEXT("Exporting Red Cube (3/3)...")));
		EXPECT_FALSE(Tags(Crate).VersionId.IsEmpty()) << "the actor between the two failures was published";
		EXPECT_EQ(Cube->Tags.Num(), 2);
		EXPECT_TRUE(LevelFileExists()) << "the published actor's tags are saved";
	}

	TEST_F(FModelExportTest, APublishedGlbHoldsItsActorInItsOwnFrameAndOpensCentredInTheViewer)
	{
		// The sample level's cube stands off the origin, turned: none of that may reach its model.
		AActor* Cube = Find(TEXT("Red Cube"));
		ASSERT_FALSE(Cube->GetActorLocation().IsNearlyZero());
		ASSERT_NE(Cube->GetActorRotation().Yaw, 0.0);
		const FTransform Placement = Cube->GetActorTransform();
		FOstraModelExporter::SetMarked(Cube, true);
		const FRun Run = Export();
		ASSERT_TRUE(Run.bOk) << TCHAR_TO_UTF8(*Run.Error);
		EXPECT_TRUE(Cube->GetActorTransform().Equals(Placement)) << "the export puts the actor back";
		const FModelTags Tagged = Tags(Cube);
		const TArray<FOstraVersion> Listed = Versions(Tagged.AssetId);
		ASSERT_EQ(Listed.Num(), 1);
		// The file as the service stored it.
		const FString Stored =
		    FPaths::Combine(ServiceData, TEXT("storage"),
		                    FOstraApiJson::VersionStoragePath(TEXT("prj-harbour"), Listed[0], Listed[0].File));
		ASSERT_TRUE(FPaths::FileExists(Stored)) << TCHAR_TO_UTF8(*Stored);

		// The model's bounds in the file (glTF: Y up, metres), and the viewer's normalising frame of them.
		const nlohmann::json Doc = GlbJson(Stored);
		ASSERT_TRUE(Doc.is_object());
		FBox Bounds(ForceInit);
		for (const nlohmann::json& Node : Doc["scenes"][Doc.value("scene", 0)]["nodes"])
		{
			GrowSceneBounds(Doc, Node, FTransform::Identity, Bounds);
		}
		ASSERT_TRUE(Bounds.IsValid);
		EXPECT_TRUE(Bounds.GetCenter().IsNearlyZero(1e-4)) << "the cube's pivot is the model's origin";
		const double Largest = Bounds.GetSize().GetMax();
		const double S = Largest > 4.0 ? 4.0 / Largest : 1.0;
		const double O = FMath::Max(-S * Bounds.Min.Y, 0.0);

		// A note on the top of the cube, where the viewer puts it in its frame, goes back to a model point
		// (the viewer's own rule) and through the actor's transform into the level: it lands on the cube's top.
		const FVector Note(S * Bounds.GetCenter().X, S * Bounds.Max.Y + O, S * Bounds.GetCenter().Z);
		const FVector Model(Note.X / S, (Note.Y - O) / S, Note.Z / S);
		const FVector Level = Placement.TransformPosition(FVector(Model.X, Model.Z, Model.Y) * 100.0);
		const FBox CubeBox = Cube->GetComponentsBoundingBox(true, false);
		const FVector Top(Cube->GetActorLocation().X, Cube->GetActorLocation().Y, CubeBox.Max.Z);
		EXPECT_NEAR(Level.X, Top.X, 0.5);
		EXPECT_NEAR(Level.Y, Top.Y, 0.5);
		EXPECT_NEAR(Level.Z, Top.Z, 0.5);

		const FString Folder = FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Screenshots"), TEXT("Model"));
		IFileManager::Get().MakeDirectory(*Folder, true);
		const FString Shot = FPaths::Combine(Folder, TEXT("viewer_model.png"));
		const std::string Failure =
		    ViewerShot::Shoot(OSTRA_VIEWER_PROGRAM, {"--mode=model", std::string("--asset=") + TCHAR_TO_UTF8(*Stored)},
		                      TCHAR_TO_UTF8(*Shot), 5, "800x600");
		ASSERT_TRUE(Failure.empty()) << Failure;
		FImage Image;
		ASSERT_TRUE(FImageUtils::LoadImage(*Shot, Image));
		Image.ChangeFormat(ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		const FColor* Pixels = reinterpret_cast<const FColor*>(Image.RawData.GetData());
		int64 Red = 0;
		FVector2D Sum(0, 0);
		for (int32 Y = 0; Y < Image.SizeY; ++Y)
		{
			for (int32 X = 0; X < Image.SizeX; ++X)
			{
				const FColor& P = Pixels[int64(Y) * Image.SizeX + X];
				if (P.R > 60 && P.R > 2 * P.G && P.R > 2 * P.B)
				{
					++Red;
					Sum += FVector2D(X, Y);
				}
			}
		}
		// The cube fills a good part of the view in its own colour, around the middle of the window that the
		// viewer's camera orbits.
		ASSERT_GT(Red, int64(Image.SizeX) * Image.SizeY / 50) << "red pixels in " << TCHAR_TO_UTF8(*Shot);
		const FVector2D Centroid = Sum / double(Red);
		EXPECT_NEAR(Centroid.X, Image.SizeX / 2.0, Image.SizeX / 20.0) << TCHAR_TO_UTF8(*Shot);
		EXPECT_NEAR(Centroid.Y, Image.SizeY / 2.0, Image.SizeY / 20.0) << TCHAR_TO_UTF8(*Shot);
	}
} // namespace
