// Finding a note's capture node in an environment manifest, and the checks on tile names from service data.

#include "Host/HostLogCapture.h"
#include "Notes/OstraPanoramaNode.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

namespace
{
	TSharedPtr<FJsonObject> Parse(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		return Object;
	}

	FOstraNote MakeNote(const FString& NodeId, const FString& GroupId, float X = 0.f, float Y = 0.f, float Z = 0.f)
	{
		FOstraNote Note;
		Note.Id = TEXT("N");
		Note.NodeId = NodeId;
		Note.PosX = X;
		Note.PosY = Y;
		Note.PosZ = Z;
		Note.RawJson = GroupId.IsEmpty() ? FString(TEXT("{\"meta_data\": {}}"))
		                                 : FString::Printf(TEXT("{\"meta_data\": {\"groupId\": \"%s\"}}"), *GroupId);
		return Note;
	}

	/** A grid node with its indices and position. */
	FString GridNode(int32 U, int32 V, int32 W, double X, double Y, double Z)
	{
		return FString::Printf(TEXT("{\"indice\": {\"u\": %d, \"v\": %d, \"w\": %d}, ")
		                           TEXT("\"position\": {\"x\": %g, \"y\": %g, \"z\": %g}, \"tileHash\": \"h%d%d%d\"}"),
		                       U, V, W, X, Y, Z, U, V, W);
	}

	const FString TwoGrids =
	    FString::Printf(TEXT("{\"grids\": [{\"name\": \"Ground\", \"path\": \"grid_0\", \"nodes\": [%s, %s, %s]}, ")
	                        TEXT("{\"name\": \"Roof\", \"path\": \"grid_1\", \"nodes\": [7, %s]}], ")
	                            TEXT("\"splines\": [{\"name\": \"Walk\", \"nodes\": [{}, {}, {}, {}, {}]}]}"),
	                    *GridNode(0, 0, 0, 0, 0, 0), *GridNode(1, 0, 0, 10, 0, 0), *GridNode(2, 0, 1, 20, 0, 5),
	                    *GridNode(0, 0, 9, 0, 0, 30));

	struct FNodeCase
	{
		const TCHAR* Name;
		FString Manifest;
		FOstraNote Note;
		bool bFound;
		const TCHAR* GroupPath;
		const TCHAR* NodeName;
		const TCHAR* Warning;
	};

	TEST(PanoramaNode, NotesResolveToTheirNodeOrFailWithAWarning)
	{
		const FNodeCase Cases[] = {
		    {TEXT("grid indices win over a nearer node"), TwoGrids,
		     MakeNote(TEXT("grid_0[2, 0,1]"), TEXT("ground"), 0, 0, 0), true, TEXT("grid_0"), TEXT("2_0_1"), nullptr},
		    {TEXT("fewer than three indices: nearest node"), TwoGrids,
		     MakeNote(TEXT("grid_0[2,0]"), TEXT(""), 11, 0, 0), true, TEXT("grid_0"), TEXT("1_0_0"), nullptr},
		    {TEXT("equally near: the first"), TwoGrids, MakeNote(TEXT(""), TEXT(""), 5, 0, 0), true, TEXT("grid_0"),
		     TEXT("0_0_0"), nullptr},
		    {TEXT("group by name, non-object nodes passed over"), TwoGrids, MakeNote(TEXT("x"), TEXT("ROOF"), 0, 0, 0),
		     true, TEXT("grid_1"), TEXT("0_0_9"), nullptr},
		    {TEXT("spline by name with index 3"), TwoGrids, MakeNote(TEXT("Spline [3]"), TEXT("Walk")), true,
		     TEXT("spline_0"), TEXT("3"), nullptr},
		    {TEXT("spline without indices: first node"), TwoGrids, MakeNote(TEXT("Spline"), TEXT("Walk")), true,
		     TEXT("spline_0"), TEXT("0"), nullptr},
		    {TEXT("spline index out of range"), TwoGrids, MakeNote(TEXT("Spline [7]"), TEXT("Walk")), false, nullptr,
		     nullptr, TEXT("OstraPano: spline node 7 out of range (5 nodes).")},
		    {TEXT("no grids: the first spline, with its path"),
		     TEXT("{\"grids\": [], \"splines\": [{\"path\": \"path_a\", \"nodes\": [{}, {}]}]}"),
		     MakeNote(TEXT("[1]"), TEXT("")), true, TEXT("path_a"), TEXT("1"), nullptr},
		    {TEXT("unknown group id: the first grid"), TwoGrids, MakeNote(TEXT("[0,0,0]"), TEXT("Cellar")), true,
		     TEXT("grid_0"), TEXT("0_0_0"), nullptr},
		    {TEXT("a bracket pair too close holds no indices"), TwoGrids,
		     MakeNote(TEXT("[]1,0,0]"), TEXT(""), 20, 0, 5), true, TEXT("grid_0"), TEXT("2_0_1"), nullptr},
		    {TEXT("no groups"), TEXT("{\"grids\": [3], \"splines\": []}"), MakeNote(TEXT(""), TEXT("")), false, nullptr,
		     nullptr, TEXT("OstraPano: manifest has no capture groups.")},
		    {TEXT("group without nodes"), TEXT("{\"grids\": [{\"name\": \"g\"}]}"), MakeNote(TEXT(""), TEXT("")), false,
		     nullptr, nullptr, TEXT("OstraPano: group 'grid_0' has no nodes.")},
		    {TEXT("grid nodes without positions"), TEXT("{\"grids\": [{\"nodes\": [{\"indice\": {\"u\": 1}}]}]}"),
		     MakeNote(TEXT("[0,0,0]"), TEXT("")), false, nullptr, nullptr,
		     TEXT("OstraPano: could not resolve a node for the note.")},
		};
		for (const FNodeCase& Case : Cases)
		{
			FHostLogCapture Log;
			FString GroupPath, NodeName;
			TSharedPtr<FJsonObject> Node;
			const TSharedPtr<FJsonObject> Manifest = Parse(Case.Manifest);
			ASSERT_TRUE(Manifest.IsValid()) << Case.Name;
			EXPECT_EQ(ResolvePanoramaNode(Manifest, Case.Note, GroupPath, NodeName, Node), Case.bFound) << Case.Name;
			if (Case.bFound)
			{
				EXPECT_EQ(GroupPath, FString(Case.GroupPath)) << Case.Name;
				EXPECT_EQ(NodeName, FString(Case.NodeName)) << Case.Name;
				EXPECT_TRUE(Node.IsValid()) << Case.Name;
				EXPECT_EQ(Log.Count(TEXT("LogTemp"), ELogVerbosity::Warning), 0) << Case.Name;
			}
			else
			{
				EXPECT_TRUE(Log.HasMessage(Case.Warning)) << Case.Name;
			}
		}
	}

	TEST(PanoramaNode, TileNamesFromServiceDataMustNotNameFolders)
	{
		const struct
		{
			FString Hash;
			const TCHAR* Format;
			bool bSafe;
		} Cases[] = {
		    {TEXT("abc123"), TEXT("jpg"), true},
		    {TEXT(""), TEXT("EXR"), true},
		    {TEXT("h"), TEXT("Ktx"), true},
		    {TEXT("a/b"), TEXT("jpg"), false},
		    {TEXT("a\\b"), TEXT("jpg"), false},
		    {TEXT(".."), TEXT("jpg"), false},
		    {TEXT("."), TEXT("jpg"), false},
		    {TEXT("h"), TEXT("png"), false},
		    {TEXT("h"), TEXT("jpg/../x"), false},
		    {TEXT("h"), TEXT("KTX2"), true},
		    {TEXT("a_b-9"), TEXT("exr"), true},
		    {TEXT("a.b"), TEXT("jpg"), false},
		    {TEXT("a b"), TEXT("jpg"), false},
		    {TEXT("-a\"--x"), TEXT("jpg"), false},
		    {TEXT("h\u00e9"), TEXT("jpg"), false},
		    {TEXT("h"), TEXT(""), false},
		    {FString::ChrN(128, TEXT('a')), TEXT("jpg"), true},
		    {FString::ChrN(129, TEXT('a')), TEXT("jpg"), false},
		};
		for (const auto& Case : Cases)
		{
			EXPECT_EQ(IsSafeTileSource(Case.Hash, Case.Format), Case.bSafe)
			    << TCHAR_TO_UTF8(*Case.Hash) << " " << TCHAR_TO_UTF8(Case.Format);
		}
	}
} // namespace
