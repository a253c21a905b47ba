// The environment manifest: a golden document of two grid nodes and one spline node, and the rules
// that decide which members a group and a node carry.

#include "Capture/Publishing/OstraEnvironmentManifest.h"
#include "Dom/JsonObject.h"
#include "GoldenText.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

using namespace OstraPublishingTest;

namespace
{
	FOstraEnvironmentNode Node(const FVector& Position, const TCHAR* Hash, const FIntVector& Index, const TCHAR* Path,
	                           uint8 Type = 0, const TCHAR* Name = TEXT(""))
	{
		FOstraEnvironmentNode Out;
		Out.Position = Position;
		Out.TileHash = Hash;
		Out.GridIndex = Index;
		Out.Dims = FIntVector(2, 1, 1);
		Out.GroupType = Type;
		Out.GroupPath = Path;
		Out.GroupName = Name;
		return Out;
	}

	FOstraEnvironmentInfo Info(EOstraExportFormat Format = EOstraExportFormat::Ktx2)
	{
		FOstraEnvironmentInfo Out;
		Out.ProjectName = TEXT("Harbour");
		Out.SceneName = TEXT("Lobby");
		Out.Resolution = FIntPoint(4096, 2048);
		Out.Format = Format;
		Out.SceneGraphName = TEXT("abc_scene_graph.json");
		return Out;
	}

	TSharedPtr<FJsonObject> Parse(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		return Object;
	}

	TEST(EnvironmentManifest, MatchesTheGoldenDocument)
	{
		FOstraEnvironmentInfo Manifest = Info();
		Manifest.MapName = TEXT("m_minimap.jpg");
		Manifest.MaxX = 20;
		Manifest.MaxY = 20;
		Manifest.bDepth = true;
		const TArray<FOstraEnvironmentNode> Nodes = {
		    Node(FVector(500, 1500, 0), TEXT("h1"), FIntVector(0, 0, 0), TEXT("grid_0"), 0, TEXT("Hall")),
		    Node(FVector(0, 0, 100), TEXT(""), FIntVector(0, 0, 0), TEXT("spline_0"), 1, TEXT("Path")),
		    Node(FVector(100, 250, 50), TEXT("h2"), FIntVector(1, 0, 0), TEXT("Grid_0"), 0, TEXT("Other name")),
		};
		ExpectGolden(FOstraEnvironmentManifest::Build(Manifest, Nodes), TEXT("environment.json"));
	}

	TEST(EnvironmentManifest, WithoutAMinimapNodesHaveNoMapPlace)
	{
		const FString Text = FOstraEnvironmentManifest::Build(
		    Info(), {Node(FVector(100, 250, 50), TEXT("h"), FIntVector(0, 0, 0), TEXT("grid_0"))});
		const TSharedPtr<FJsonObject> Doc = Parse(Text);
		ASSERT_TRUE(Doc.IsValid());
		const TSharedPtr<FJsonObject> Group = Doc->GetArrayField(TEXT("grids"))[0]->AsObject();
		EXPECT_FALSE(Group->HasField(TEXT("mapName")));
		EXPECT_EQ(Group->GetObjectField(TEXT("minimap_bounds"))->GetObjectField(TEXT("max"))->GetNumberField(TEXT("x")),
		          0);
		const TSharedPtr<FJsonObject> First = Group->GetArrayField(TEXT("nodes"))[0]->AsObject();
		EXPECT_FALSE(First->HasField(TEXT("mapPosition")));
		EXPECT_EQ(First->GetObjectField(TEXT("position"))->GetNumberField(TEXT("x")), 2.5);
		EXPECT_EQ(Group->GetStringField(TEXT("name")), TEXT("grid_0")) << "an empty name falls back to the path";
		EXPECT_TRUE(Doc->GetArrayField(TEXT("splines")).IsEmpty());
	}

	TEST(EnvironmentManifest, TheTileFormatNamesTilesAndColourSpace)
	{
		struct FCase
		{
			EOstraExportFormat Format;
			const TCHAR* Word;
			const TCHAR* Colorspace;
		};
		for (const FCase& Case : {FCase{EOstraExportFormat::Jpg, TEXT("jpg"), TEXT("sRGB")},
		                          FCase{EOstraExportFormat::Exr, TEXT("exr"), TEXT("Linear")},
		                          FCase{EOstraExportFormat::Ktx2, TEXT("ktx"), TEXT("Linear")}})
		{
			FOstraEnvironmentInfo Manifest = Info(Case.Format);
			Manifest.Resolution = FIntPoint(2052, 1026);
			const TSharedPtr<FJsonObject> Doc = Parse(FOstraEnvironmentManifest::Build(Manifest, {}));
			ASSERT_TRUE(Doc.IsValid());
			EXPECT_EQ(Doc->GetObjectField(TEXT("export"))->GetStringField(TEXT("tileFormat")), Case.Word);
			EXPECT_EQ(Doc->GetObjectField(TEXT("colorspace"))->GetStringField(TEXT("colorspace")), Case.Colorspace);
			EXPECT_EQ(Doc->GetObjectField(TEXT("capture"))->GetNumberField(TEXT("tileSize")), 256)
			    << "2052 / 8, truncated";
		}
	}
} // namespace
