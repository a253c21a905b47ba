// A panorama version of two grid markers and one spline marker published to the local review service,
// read back from its data folder; and the same publication under injected faults (a 5xx and a dropped
// connection on a file post, an expired grant, a completion whose answer is lost) resumed to one version.

#include "Core/OstraMarkerUploadData.h"
#include "Capture/Publishing/OstraPanoramaExport.h"
#include "Editor.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Host/HostPlugins.h"
#include "PanoramaPublishTestSupport.h"
#include "Process/ReviewServiceProcess.h"
#include "SubsystemTestSupport.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

using namespace OstraSubsystemTest;
using namespace OstraPublishingTest;
using nlohmann::json;
namespace fs = std::filesystem;

namespace
{
	json ReadJson(const fs::path& Path)
	{
		std::ifstream In(Path);
		return json::parse(In, nullptr, false);
	}

	/** The records of one kind in the service's data folder, as they are stored: {"id", "seq", "record"}. */
	std::vector<json> ReadRecords(const fs::path& Data, const char* Kind)
	{
		std::vector<json> Out;
		for (const fs::directory_entry& Entry : fs::directory_iterator(Data / "records" / Kind))
		{
			const json File = ReadJson(Entry.path());
			if (File.is_object() && File.contains("record"))
			{
				Out.push_back(File);
			}
		}
		return Out;
	}

	json FindRecord(const fs::path& Data, const char* Kind, const std::string& Id)
	{
		for (const json& File : ReadRecords(Data, Kind))
		{
			if (File.value("id", "") == Id)
			{
				return File["record"];
			}
		}
		return json();
	}

	class PanoramaPublishTest : public SubsystemTest
	{
	protected:
		static void SetUpTestSuite() { ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR))); }
		static void TearDownTestSuite() { FHostPlugins::UnmountAll(); }

		void SetUp() override
		{
			SubsystemTest::SetUp();
			FHostHttp::UseRealTransport();
			ServiceData = TCHAR_TO_UTF8(*FPaths::Combine(Root, TEXT("Service")));
			ASSERT_TRUE(Service.Start(OSTRA_REVIEW_SERVICE, ServiceData.string()));
			FHostHttp::MapOrigin(OstraService::BaseUrl,
			                     FString::Printf(TEXT("http://127.0.0.1:%d"), Service.GetPort()));
			// The panorama tiler is the real one; the level's minimap capture is not in this build yet.
			FOstraPanoramaSources Fixtures;
			Fixtures.Minimap = &FixtureMinimap;
			FOstraPanoramaExport::OverrideSources(Fixtures);
		}

		void TearDown() override
		{
			FOstraPanoramaExport::OverrideSources(FOstraPanoramaSources());
			FHostEditor::Shutdown();
			Service.Stop();
			SubsystemTest::TearDown();
		}

		std::string Control(const std::string& Verb, const std::string& Path, const std::string& Body)
		{
			return ServiceControl(Service.GetPort(), Verb, Path, Body);
		}

		/** Signs in, picks the lobby panorama asset and puts a model actor "Cube" of the chair model in the level. */
		void StartOnTheLobby()
		{
			ASSERT_NO_FATAL_FAILURE(StartSignedInToService(Service.GetPort()));
			FOstraProject Project;
			Project.Id = TEXT("prj-harbour");
			Project.Name = TEXT("Harbour");
			Subsystem->SetActiveProject(Project);
			FOstraAsset Lobby;
			Lobby.Id = TEXT("ast-lobby");
			Lobby.Name = TEXT("Lobby");
			Lobby.LatestVersion = 2;
			Subsystem->Assets = {Lobby};
			Subsystem->SetActiveAsset(Lobby);

			AActor* Chair = GEditor->GetEditorWorldContext().World()->SpawnActor<AActor>();
			ASSERT_TRUE(Chair);
			Chair->SetActorLabel(TEXT("Cube"));
			Chair->Tags = {FName(TEXT("OstraModel_ast-chair")), FName(TEXT("OstraModelVersion_ver-chair-1"))};
		}

		/** Two grid markers and one spline marker, each with its render folder. */
		TArray<FOstraMarkerUploadData> Markers()
		{
			const FString Captures = FOstraPanoramaExport::CapturesRoot();
			TArray<FOstraMarkerUploadData> Out;
			const auto Add = [&](const TCHAR* Name, const TCHAR* Hash, const TMap<FString, FString>& Objects)
			{
				FOstraMarkerUploadData Marker;
				Marker.OutputDir = Captures / Name;
				WriteRenderFolder(Marker.OutputDir, Hash, Objects);
				Out.Add(Marker);
				return &Out.Last();
			};
			FOstraMarkerUploadData* First =
			    Add(TEXT("Hall_0_0_0"), TEXT("aaaa1111"), {{TEXT("a8fce865"), TEXT("Cube")}});
			First->Dims = FIntVector(2, 1, 1);
			First->GroupName = TEXT("Hall");
			First->Position = FVector(100, 250, 150);
			FOstraMarkerUploadData* Second =
			    Add(TEXT("Hall_1_0_0"), TEXT("bbbb2222"), {{TEXT("0badf00d"), TEXT("Trees.SM_Oak[0]")}});
			Second->Dims = FIntVector(2, 1, 1);
			Second->GridIndex = FIntVector(1, 0, 0);
			Second->GroupName = TEXT("Hall");
			Second->Position = FVector(500, 250, 150);
			FOstraMarkerUploadData* Third = Add(TEXT("Walk_0"), TEXT("cccc3333"), {});
			Third->GroupType = 1;
			Third->GroupPath = TEXT("spline_0");
			Third->GroupName = TEXT("Walk");
			Third->Position = FVector(900, 900, 150);
			return Out;
		}

		/** Publishes and pumps until done; Hook runs between pumps. */
		bool Publish(const TArray<FOstraMarkerUploadData>& In, const FString& VersionId, FString& OutMessage,
		             TFunction<void(int32)> Hook = nullptr)
		{
			bool bDone = false;
			bool bResult = false;
			int32 FilesDone = 0;
			Subsystem->UploadMarkersAsync(
			    In, VersionId, FIntPoint(64, 32), EOstraExportFormat::Exr,
			    [&](int32 Done, int32, FString) { FilesDone = Done; },
			    [&](bool bOk, FString Message)
			    {
				    bDone = true;
				    bResult = bOk;
				    OutMessage = Message;
			    });
			FHostLoop::PumpUntil(
			    [&]
			    {
				    if (Hook)
				    {
					    Hook(FilesDone);
				    }
				    return bDone;
			    },
			    60.0);
			EXPECT_TRUE(bDone);
			return bResult;
		}

		/** The stored files of a version, relative to its storage folder. */
		std::set<std::string> StoredFiles(const std::string& VersionId) const
		{
			std::set<std::string> Out;
			const fs::path Folder = ServiceData / "storage/org-demo/prj-harbour/ast-lobby" / VersionId;
			for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Folder))
			{
				if (Entry.is_regular_file())
				{
					Out.insert(Entry.path().lexically_relative(Folder).generic_string());
				}
			}
			return Out;
		}

		/** Checks the published version against the three markers and returns how many complete versions the lobby has.
		 */
		void ExpectPublished(const std::string& VersionId)
		{
			const json Version = FindRecord(ServiceData, "versions", VersionId);
			ASSERT_TRUE(Version.is_object());
			EXPECT_EQ(Version["state"], "complete");
			EXPECT_EQ(Version["number"], 3);
			EXPECT_EQ(Version["files"]["kind"], "environment");
			int32 LobbyVersions = 0;
			for (const json& File : ReadRecords(ServiceData, "versions"))
			{
				const json& Record = File["record"];
				LobbyVersions += Record.value("asset_id", "") == "ast-lobby" && Record.value("state", "") == "complete";
			}
			EXPECT_EQ(LobbyVersions, 3) << "the two seeded complete versions and exactly one new one";

			const std::string ManifestName = Version["files"]["file"].get<std::string>();
			const json Manifest =
			    ReadJson(ServiceData / "storage/org-demo/prj-harbour/ast-lobby" / VersionId / ManifestName);
			ASSERT_TRUE(Manifest.is_object());
			ASSERT_EQ(Manifest["grids"].size(), 1u);
			ASSERT_EQ(Manifest["grids"][0]["nodes"].size(), 2u);
			ASSERT_EQ(Manifest["splines"].size(), 1u);
			// The tiler names every file of a node after its tile hash, which the manifest records.
			const std::pair<json, const char*> Nodes[] = {{Manifest["grids"][0]["nodes"][0], "grid_0/0_0_0"},
			                                              {Manifest["grids"][0]["nodes"][1], "grid_0/1_0_0"},
			                                              {Manifest["splines"][0]["nodes"][0], "spline_0/0"}};
			const std::string SceneGraphName = Manifest["sceneGraphUrl"].get<std::string>();
			std::set<std::string> Expected = {"grid_0/mm_minimap.jpg", "spline_0/mm_minimap.jpg", ManifestName,
			                                  SceneGraphName};
			for (const auto& [Node, Folder] : Nodes)
			{
				ASSERT_TRUE(Node.contains("tileHash")) << Folder;
				const std::string H = Node["tileHash"].get<std::string>();
				const std::string N = Folder;
				for (int Row = 0; Row < 4; ++Row)
				{
					for (int Column = 0; Column < 8; ++Column)
					{
						Expected.insert(N + "/8/" + H + "_" + std::to_string(Column) + "_" + std::to_string(Row) +
						                ".exr");
					}
				}
				for (const char* Suffix : {"_preview.jpg", "_node.jpg", "_depth.jpg", "_cryptomatte.exr"})
				{
					Expected.insert(N + "/" + H + Suffix);
				}
				Expected.insert(H + "_preview.jpg");
			}
			EXPECT_EQ(Version["files"]["thumbnail"],
			          Manifest["grids"][0]["nodes"][0]["tileHash"].get<std::string>() + "_preview.jpg");
			EXPECT_EQ(StoredFiles(VersionId), Expected);

			EXPECT_EQ(Manifest["project"], "Harbour");
			EXPECT_EQ(Manifest["scene"], "Lobby");
			EXPECT_EQ(Manifest["grids"][0]["name"], "Hall");
			EXPECT_EQ(Manifest["grids"][0]["mapName"], "mm_minimap.jpg");
			EXPECT_EQ(Manifest["capture"]["depth"], true);
			EXPECT_EQ(Manifest["capture"]["cryptomatte"], true);
			EXPECT_EQ(Manifest["capture"]["tileSize"], 8);
			EXPECT_EQ(Manifest["export"]["tileFormat"], "exr");

			const json Graph =
			    ReadJson(ServiceData / "storage/org-demo/prj-harbour/ast-lobby" / VersionId / SceneGraphName);
			ASSERT_EQ(Graph["graph"].size(), 2u);
			EXPECT_EQ(Graph["graph"][0]["name"], "Cube");
			EXPECT_EQ(Graph["graph"][0]["hash"], 2835146853u);
			EXPECT_EQ(Graph["graph"][1]["children"][0]["name"], "Trees.SM_Oak[0]");

			const json Embeds = FindRecord(ServiceData, "embeds", VersionId);
			ASSERT_TRUE(Embeds.is_object());
			ASSERT_EQ(Embeds["embeds"].size(), 1u);
			EXPECT_EQ(Embeds["embeds"][0]["node"], 2835146853u);
			EXPECT_EQ(Embeds["embeds"][0]["version_id"], "ver-chair-1");

			// The working folders are gone: the export folder, the render folders and every scratch document.
			TArray<FString> Left;
			IFileManager::Get().FindFilesRecursive(Left, *FOstraPanoramaExport::CapturesRoot(), TEXT("*"), true, false);
			IFileManager::Get().FindFilesRecursive(
			    Left, *FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraUploads")), TEXT("*"), true, false, false);
			EXPECT_TRUE(Left.IsEmpty()) << (Left.IsEmpty() ? "" : TCHAR_TO_UTF8(*Left[0]));
			EXPECT_EQ(Subsystem->ActiveAsset.LatestVersion, 3);
		}

		OstraReview::FServiceProcess Service;
		fs::path ServiceData;
	};

	TEST_F(PanoramaPublishTest, ThreeMarkersBecomeOneVersionWithEveryFile)
	{
		StartOnTheLobby();
		FString Message;
		ASSERT_TRUE(Publish(Markers(), TEXT("0b6f2c1e-9a7d-4c1e-8f3a-2d5e6f7a8b9c"), Message)) << *Message;
		EXPECT_TRUE(Message.IsEmpty()) << *Message;
		ExpectPublished("0b6f2c1e-9a7d-4c1e-8f3a-2d5e6f7a8b9c");
	}

	TEST_F(PanoramaPublishTest, FaultsAndAResumeStillEndInOneCompleteVersion)
	{
		StartOnTheLobby();
		const std::string Id = "5d1c0a9e-3b7f-4e2a-9c6d-8f1e2a3b4c5d";
		// The first file's post fails twice (a server error, then a connection cut) and succeeds on its third try.
		ASSERT_EQ(Control("POST", "/_control/faults", R"({"path": "/_uploads/", "status": 503})").empty(), false);
		ASSERT_EQ(Control("POST", "/_control/faults", R"({"path": "/_uploads/", "drop": true})").empty(), false);
		// The completion takes effect but its answer is lost.
		ASSERT_FALSE(Control("POST", "/_control/faults",
		                     R"({"path": "/ostra/assets/ast-lobby/versions/)" + Id +
		                         R"(/complete", "status": 500, "after": true})")
		                 .empty());

		const TArray<FOstraMarkerUploadData> Rendered = Markers();
		bool bExpired = false;
		FString Message;
		const bool bFirst = Publish(Rendered, UTF8_TO_TCHAR(Id.c_str()), Message,
		                            [&](int32 FilesDone)
		                            {
			                            // A few files in, the grant runs out, on the service and on this clock.
			                            if (!bExpired && FilesDone >= 3)
			                            {
				                            bExpired = true;
				                            Control("POST", "/_control/grants/expire", "{}");
				                            FHostClock::UseManualClock();
				                            FHostClock::Advance(2 * 3600);
			                            }
		                            });
		EXPECT_FALSE(bFirst);
		EXPECT_TRUE(Message.StartsWith(TEXT("Completing the version failed (HTTP 500)"))) << *Message;
		EXPECT_TRUE(bExpired);
		EXPECT_TRUE(IFileManager::Get().DirectoryExists(*Rendered[0].OutputDir)) << "render folders stay for a resume";

		ASSERT_TRUE(Publish(Rendered, UTF8_TO_TCHAR(Id.c_str()), Message)) << *Message;
		EXPECT_TRUE(Message.IsEmpty()) << *Message;
		ExpectPublished(Id);

		const json Requests = json::parse(Control("GET", "/_control/requests", ""), nullptr, false);
		int Renewals = 0;
		int Completions = 0;
		for (const json& Request : Requests)
		{
			const std::string Target = Request.value("target", "");
			Renewals += Target.find("/uploads") != std::string::npos ? 1 : 0;
			Completions += Target.find("/complete") != std::string::npos ? 1 : 0;
		}
		EXPECT_EQ(Renewals, 1) << "one renewal after the expired grant's refusal";
		EXPECT_EQ(Completions, 1) << "the resume finds the version complete and completes nothing again";
	}
} // namespace
