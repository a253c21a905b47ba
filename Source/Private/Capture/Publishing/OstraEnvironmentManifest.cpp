#include "Capture/Publishing/OstraEnvironmentManifest.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	/** Centimetres to metres, as a multiplication so the printed fractions match what readers expect. */
	constexpr double CmToM = 0.01;

	TSharedRef<FJsonObject> Xyz(double X, double Y, double Z)
	{
		const TSharedRef<FJsonObject> Out = MakeShared<FJsonObject>();
		Out->SetNumberField(TEXT("x"), X);
		Out->SetNumberField(TEXT("y"), Y);
		Out->SetNumberField(TEXT("z"), Z);
		return Out;
	}

	TSharedRef<FJsonObject> Uvw(const FIntVector& V)
	{
		const TSharedRef<FJsonObject> Out = MakeShared<FJsonObject>();
		Out->SetNumberField(TEXT("u"), V.X);
		Out->SetNumberField(TEXT("v"), V.Y);
		Out->SetNumberField(TEXT("w"), V.Z);
		return Out;
	}

	const TCHAR* TileFormatWord(EOstraExportFormat Format)
	{
		switch (Format)
		{
		case EOstraExportFormat::Jpg:
			return TEXT("jpg");
		case EOstraExportFormat::Exr:
			return TEXT("exr");
		default:
			return TEXT("ktx");
		}
	}

	/** The minimap square: its corner and side, or no square (Size 0). */
	struct FMapSquare
	{
		double Size = 0.0;
		double OriginX = 0.0;
		double OriginY = 0.0;
	};

	FMapSquare MapSquare(const FOstraEnvironmentInfo& Info)
	{
		FMapSquare Square;
		Square.Size = FMath::Max(Info.MaxX - Info.MinX, Info.MaxY - Info.MinY);
		if (Square.Size > 0.0)
		{
			Square.OriginX = Info.MinX + (Info.MaxX - Info.MinX) / 2.0 - Square.Size / 2.0;
			Square.OriginY = Info.MinY + (Info.MaxY - Info.MinY) / 2.0 - Square.Size / 2.0;
		}
		return Square;
	}

	TSharedRef<FJsonObject> NodeObject(const FOstraEnvironmentNode& Node, bool bGrid, const FMapSquare& Square)
	{
		const double X = Node.Position.Y * CmToM;
		const double Y = Node.Position.X * CmToM;
		const TSharedRef<FJsonObject> Out = MakeShared<FJsonObject>();
		Out->SetNumberField(TEXT("version"), 1);
		Out->SetObjectField(TEXT("position"), Xyz(X, Y, Node.Position.Z * CmToM));
		if (bGrid)
		{
			Out->SetObjectField(TEXT("indice"), Uvw(Node.GridIndex));
		}
		if (Square.Size > 0.0)
		{
			const TSharedRef<FJsonObject> MapPosition = MakeShared<FJsonObject>();
			MapPosition->SetNumberField(TEXT("x"), (X - Square.OriginX) / Square.Size);
			MapPosition->SetNumberField(TEXT("y"), 1.0 - (Y - Square.OriginY) / Square.Size);
			Out->SetObjectField(TEXT("mapPosition"), MapPosition);
		}
		if (!Node.TileHash.IsEmpty())
		{
			Out->SetStringField(TEXT("tileHash"), Node.TileHash);
		}
		return Out;
	}

	TSharedRef<FJsonObject> GroupObject(const TArray<const FOstraEnvironmentNode*>& Members,
	                                    const FOstraEnvironmentInfo& Info, const FMapSquare& Square)
	{
		const FOstraEnvironmentNode& First = *Members[0];
		const bool bGrid = First.GroupType != 1;
		const TSharedRef<FJsonObject> Out = MakeShared<FJsonObject>();
		Out->SetStringField(TEXT("path"), First.GroupPath);
		Out->SetStringField(TEXT("name"), First.GroupName.IsEmpty() ? First.GroupPath : First.GroupName);
		Out->SetObjectField(TEXT("origin"), Xyz(0, 0, 0));
		const TSharedRef<FJsonObject> Rotation = MakeShared<FJsonObject>();
		Rotation->SetNumberField(TEXT("pitch"), 0);
		Rotation->SetNumberField(TEXT("yaw"), 0);
		Rotation->SetNumberField(TEXT("roll"), 0);
		Out->SetObjectField(TEXT("rotation"), Rotation);
		const TSharedRef<FJsonObject> Bounds = MakeShared<FJsonObject>();
		Bounds->SetObjectField(TEXT("min"), Xyz(Info.MinX, Info.MinY, 0));
		Bounds->SetObjectField(TEXT("max"), Xyz(Info.MaxX, Info.MaxY, 0));
		Out->SetObjectField(TEXT("minimap_bounds"), Bounds);
		if (!Info.MapName.IsEmpty())
		{
			Out->SetStringField(TEXT("mapName"), Info.MapName);
		}
		TArray<TSharedPtr<FJsonValue>> Nodes;
		for (const FOstraEnvironmentNode* Node : Members)
		{
			Nodes.Add(MakeShared<FJsonValueObject>(NodeObject(*Node, bGrid, Square)));
		}
		Out->SetArrayField(TEXT("nodes"), Nodes);
		if (bGrid)
		{
			Out->SetObjectField(TEXT("size"), Xyz(1, 1, 1));
			Out->SetObjectField(TEXT("dimension"), Uvw(First.Dims));
		}
		return Out;
	}
} // namespace

FString FOstraEnvironmentManifest::Build(const FOstraEnvironmentInfo& Info, const TArray<FOstraEnvironmentNode>& Nodes)
{
	const FMapSquare Square = MapSquare(Info);

	// Groups in the order their path first appears; paths that differ only in case are one group.
	TArray<TArray<const FOstraEnvironmentNode*>> Groups;
	for (const FOstraEnvironmentNode& Node : Nodes)
	{
		TArray<const FOstraEnvironmentNode*>* Group =
		    Groups.FindByPredicate([&Node](const TArray<const FOstraEnvironmentNode*>& Members)
		                           { return Members[0]->GroupPath.Equals(Node.GroupPath, ESearchCase::IgnoreCase); });
		if (Group)
		{
			Group->Add(&Node);
		}
		else
		{
			Groups.Add({&Node});
		}
	}
	TArray<TSharedPtr<FJsonValue>> Grids;
	TArray<TSharedPtr<FJsonValue>> Splines;
	for (const TArray<const FOstraEnvironmentNode*>& Members : Groups)
	{
		(Members[0]->GroupType == 1 ? Splines : Grids)
		    .Add(MakeShared<FJsonValueObject>(GroupObject(Members, Info, Square)));
	}

	const TSharedRef<FJsonObject> Capture = MakeShared<FJsonObject>();
	Capture->SetNumberField(TEXT("width"), Info.Resolution.X);
	Capture->SetNumberField(TEXT("height"), Info.Resolution.Y);
	Capture->SetNumberField(TEXT("tileSize"), Info.Resolution.X / 8);
	Capture->SetStringField(TEXT("type"), TEXT("Equirect"));
	Capture->SetBoolField(TEXT("depth"), Info.bDepth);
	Capture->SetBoolField(TEXT("normals"), false);
	Capture->SetBoolField(TEXT("cryptomatte"), Info.bCryptomatte);
	Capture->SetNumberField(TEXT("nearPlane"), 0.01);
	Capture->SetNumberField(TEXT("farPlane"), 100000);
	Capture->SetNumberField(TEXT("keyframe"), 0);

	const TSharedRef<FJsonObject> Export = MakeShared<FJsonObject>();
	Export->SetStringField(TEXT("previewFormat"), TEXT("jpg"));
	Export->SetStringField(TEXT("tileFormat"), TileFormatWord(Info.Format));
	Export->SetStringField(TEXT("renderEngine"), TEXT("Unreal"));

	const TSharedRef<FJsonObject> Colorspace = MakeShared<FJsonObject>();
	Colorspace->SetStringField(TEXT("colorspace"),
	                           Info.Format == EOstraExportFormat::Jpg ? TEXT("sRGB") : TEXT("Linear"));

	const TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetNumberField(TEXT("version"), 1);
	Root->SetStringField(TEXT("dcc"), TEXT("Blender"));
	Root->SetStringField(TEXT("project"), Info.ProjectName);
	Root->SetStringField(TEXT("scene"), Info.SceneName);
	Root->SetArrayField(TEXT("grids"), Grids);
	Root->SetArrayField(TEXT("splines"), Splines);
	Root->SetObjectField(TEXT("colorspace"), Colorspace);
	Root->SetNumberField(TEXT("worldScale"), 1);
	Root->SetObjectField(TEXT("capture"), Capture);
	Root->SetObjectField(TEXT("export"), Export);
	Root->SetStringField(TEXT("sceneGraphUrl"), Info.SceneGraphName);

	FString Text;
	FJsonSerializer::Serialize(Root, TJsonWriterFactory<TCHAR>::Create(&Text));
	return Text;
}
