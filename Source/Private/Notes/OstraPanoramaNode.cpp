// Finding a note's capture node in an environment manifest, and the checks on tile names from the service.

#include "Notes/OstraPanoramaNode.h"

#include "Core/OstraApiJson.h"
#include "Core/OstraSafePaths.h"

#include "Notes/OstraViewerSidecar.h"

#include <limits>

namespace
{
	/** The integers inside the first "[...]" of a node id: "grid_0[2, 0,1]" gives 2, 0, 1. */
	TArray<int32> ParseNoteIndices(const FString& NodeId)
	{
		TArray<int32> Indices;
		int32 Open = INDEX_NONE, Close = INDEX_NONE;
		if (!NodeId.FindChar(TEXT('['), Open) || !NodeId.FindChar(TEXT(']'), Close) || Close < Open + 2)
		{
			return Indices;
		}
		TArray<FString> Parts;
		NodeId.Mid(Open + 1, Close - Open - 1).ParseIntoArray(Parts, TEXT(","), true);
		for (FString& Part : Parts)
		{
			Part.TrimStartAndEndInline();
			Indices.Add(FCString::Atoi(*Part));
		}
		return Indices;
	}

	/** A number member, 0 when the object or the member is missing. */
	double NumberMember(const TSharedPtr<FJsonObject>& Object, const TCHAR* Name)
	{
		double Value = 0.0;
		return Object.IsValid() && Object->TryGetNumberField(Name, Value) ? Value : 0.0;
	}

	int32 IntMember(const TSharedPtr<FJsonObject>& Object, const TCHAR* Name)
	{
		return int32(NumberMember(Object, Name));
	}

	/** The first object of a manifest's group array whose "name" is the group id, or its first element. */
	TSharedPtr<FJsonObject> FindGroup(const TSharedPtr<FJsonObject>& Manifest, const TCHAR* Array,
	                                  const FString& GroupId)
	{
		const TArray<TSharedPtr<FJsonValue>>* Groups = nullptr;
		if (!Manifest->TryGetArrayField(Array, Groups))
		{
			return nullptr;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Groups)
		{
			const TSharedPtr<FJsonObject>* Group = nullptr;
			FString Name;
			if (!GroupId.IsEmpty() && Value.IsValid() && Value->TryGetObject(Group) &&
			    (*Group)->TryGetStringField(TEXT("name"), Name) && Name.Equals(GroupId, ESearchCase::IgnoreCase))
			{
				return *Group;
			}
		}
		return nullptr;
	}

	TSharedPtr<FJsonObject> FirstGroup(const TSharedPtr<FJsonObject>& Manifest, const TCHAR* Array)
	{
		const TArray<TSharedPtr<FJsonValue>>* Groups = nullptr;
		const TSharedPtr<FJsonObject>* Group = nullptr;
		if (Manifest->TryGetArrayField(Array, Groups) && Groups->Num() > 0 && (*Groups)[0].IsValid() &&
		    (*Groups)[0]->TryGetObject(Group))
		{
			return *Group;
		}
		return nullptr;
	}

} // namespace

bool IsSafeTileFormat(const FString& TileFormat)
{
	for (const TCHAR* Known : {TEXT("jpg"), TEXT("exr"), TEXT("ktx"), TEXT("ktx2")})
	{
		if (TileFormat.Equals(Known, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

bool IsSafeTileSource(const FString& TileHash, const FString& TileFormat)
{
	return IsSafeTileFormat(TileFormat) && FOstraSafePaths::IsEmptyOrPlainTileHash(TileHash);
}

bool ResolvePanoramaNode(const TSharedPtr<FJsonObject>& Manifest, const FOstraNote& Note, FString& OutGroupPath,
                         FString& OutNodeName, TSharedPtr<FJsonObject>& OutNode)
{
	FString GroupId;
	const TSharedPtr<FJsonObject> Issue = FOstraViewerSidecar::ParseIssue(Note);
	const TSharedPtr<FJsonObject> MetaData = FOstraApiJson::ObjectMember(Issue, TEXT("meta_data"));
	if (MetaData.IsValid())
	{
		MetaData->TryGetStringField(TEXT("groupId"), GroupId);
	}

	bool bSpline = false;
	TSharedPtr<FJsonObject> Group = FindGroup(Manifest, TEXT("grids"), GroupId);
	if (!Group.IsValid())
	{
		Group = FindGroup(Manifest, TEXT("splines"), GroupId);
		bSpline = Group.IsValid();
	}
	if (!Group.IsValid())
	{
		Group = FirstGroup(Manifest, TEXT("grids"));
	}
	if (!Group.IsValid())
	{
		Group = FirstGroup(Manifest, TEXT("splines"));
		bSpline = Group.IsValid();
	}
	if (!Group.IsValid())
	{
		UE_LOG(LogTemp, Warning, TEXT("OstraPano: manifest has no capture groups."));
		return false;
	}

	OutGroupPath = bSpline ? TEXT("spline_0") : TEXT("grid_0");
	Group->TryGetStringField(TEXT("path"), OutGroupPath);
	const TArray<TSharedPtr<FJsonValue>>* Nodes = nullptr;
	if (!Group->TryGetArrayField(TEXT("nodes"), Nodes) || Nodes->Num() == 0)
	{
		UE_LOG(LogTemp, Warning, TEXT("OstraPano: group '%s' has no nodes."), *OutGroupPath);
		return false;
	}

	const TArray<int32> Indices = ParseNoteIndices(Note.NodeId);
	if (bSpline)
	{
		const int32 Index = Indices.Num() > 0 ? Indices[0] : 0;
		const TSharedPtr<FJsonObject>* Node = nullptr;
		if (Index < 0 || Index >= Nodes->Num() || !(*Nodes)[Index].IsValid() || !(*Nodes)[Index]->TryGetObject(Node))
		{
			UE_LOG(LogTemp, Warning, TEXT("OstraPano: spline node %d out of range (%d nodes)."), Index, Nodes->Num());
			return false;
		}
		OutNode = *Node;
		OutNodeName = FString::Printf(TEXT("%d"), Index);
		return true;
	}

	double Best = std::numeric_limits<double>::max();
	TSharedPtr<FJsonObject> Nearest;
	FString NearestName;
	for (const TSharedPtr<FJsonValue>& Value : *Nodes)
	{
		const TSharedPtr<FJsonObject>* Node = nullptr;
		if (!Value.IsValid() || !Value->TryGetObject(Node))
		{
			continue;
		}
		const TSharedPtr<FJsonObject> Indice = FOstraApiJson::ObjectMember(*Node, TEXT("indice"));
		const int32 U = IntMember(Indice, TEXT("u")), V = IntMember(Indice, TEXT("v")),
		            W = IntMember(Indice, TEXT("w"));
		const FString Name = FString::Printf(TEXT("%d_%d_%d"), U, V, W);
		if (Indices.Num() >= 3 && Indices[0] == U && Indices[1] == V && Indices[2] == W)
		{
			OutNode = *Node;
			OutNodeName = Name;
			return true;
		}
		const TSharedPtr<FJsonObject> Position = FOstraApiJson::ObjectMember(*Node, TEXT("position"));
		if (Position.IsValid())
		{
			const double Dx = double(Note.PosX) - NumberMember(Position, TEXT("x"));
			const double Dy = double(Note.PosY) - NumberMember(Position, TEXT("y"));
			const double Dz = double(Note.PosZ) - NumberMember(Position, TEXT("z"));
			const double Distance = Dx * Dx + Dy * Dy + Dz * Dz;
			if (Distance < Best)
			{
				Best = Distance;
				Nearest = *Node;
				NearestName = Name;
			}
		}
	}
	if (!Nearest.IsValid())
	{
		UE_LOG(LogTemp, Warning, TEXT("OstraPano: could not resolve a node for the note."));
		return false;
	}
	OutNode = Nearest;
	OutNodeName = NearestName;
	return true;
}
