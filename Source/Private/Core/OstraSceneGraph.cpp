#include "Core/OstraSceneGraph.h"

#include "Core/OstraLib.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	struct FActorEntry
	{
		FString Name;
		TArray<FString> Children;
	};

	/** Names of the level differ by case alone ("Cube" and "cube" are two objects), unlike the engine's string keys. */
	struct FCaseSensitiveNameKeyFuncs : DefaultKeyFuncs<FString>
	{
		static bool Matches(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::CaseSensitive); }
		static uint32 GetKeyHash(const FString& Key) { return GetTypeHash(Key); }
	};

	struct FCaseSensitiveActorKeyFuncs : TDefaultMapKeyFuncs<FString, int32, false>
	{
		static bool Matches(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::CaseSensitive); }
		static uint32 GetKeyHash(const FString& Key) { return GetTypeHash(Key); }
	};

	/** Ordinal order of the wide characters: upper case sorts before lower case. */
	bool OrdinalLess(const FString& A, const FString& B)
	{
		return A.Compare(B, ESearchCase::CaseSensitive) < 0;
	}

	bool IsDigitsOnly(const FString& Text)
	{
		for (const TCHAR C : Text)
		{
			if (C < TEXT('0') || C > TEXT('9'))
			{
				return false;
			}
		}
		return !Text.IsEmpty();
	}

	TSharedRef<FJsonObject> MakeNode(const FString& Name, uint32 Hash, TArray<TSharedPtr<FJsonValue>> Children)
	{
		const TSharedRef<FJsonObject> Node = MakeShared<FJsonObject>();
		Node->SetStringField(TEXT("name"), Name);
		Node->SetNumberField(TEXT("hash"), static_cast<double>(Hash));
		Node->SetStringField(TEXT("type"), TEXT("mesh"));
		Node->SetArrayField(TEXT("children"), MoveTemp(Children));
		return Node;
	}
} // namespace

FString FOstraSceneGraph::InstanceParentName(const FString& Name)
{
	if (!Name.EndsWith(TEXT("]"), ESearchCase::CaseSensitive))
	{
		return FString();
	}
	const FString Head = Name.LeftChop(1);
	int32 Open = INDEX_NONE;
	if (!Head.FindLastChar(TEXT('['), Open) || !IsDigitsOnly(Head.Mid(Open + 1)))
	{
		return FString();
	}
	const FString BeforeBracket = Head.Left(Open);
	int32 Dot = INDEX_NONE;
	if (!BeforeBracket.FindLastChar(TEXT('.'), Dot) || Dot == 0 || Dot == BeforeBracket.Len() - 1)
	{
		return FString();
	}
	return BeforeBracket.Left(Dot);
}

bool FOstraSceneGraph::NodeHash(const FString& Name, uint32& OutHash, FString& OutError)
{
	return FOstraLib::CryptomatteNode(Name, OutHash, OutError);
}

bool FOstraSceneGraph::BuildSceneGraph(const TArray<FString>& Names, TSharedPtr<FJsonObject>& OutGraph,
                                       FString& OutError)
{
	// A large level names tens of thousands of objects: every look-up goes through a hash, never a scan.
	TArray<FActorEntry> Actors;
	TMap<FString, int32, FDefaultSetAllocator, FCaseSensitiveActorKeyFuncs> ActorIndex;
	TSet<FString, FCaseSensitiveNameKeyFuncs> Seen;
	for (const FString& Name : Names)
	{
		if (Name.IsEmpty())
		{
			continue;
		}
		// A name always has the same actor, so a name met before adds nothing new.
		bool bSeen = false;
		Seen.Add(Name, &bSeen);
		if (bSeen)
		{
			continue;
		}
		const FString Parent = InstanceParentName(Name);
		const FString ActorName = Parent.IsEmpty() ? Name : Parent;
		int32 Index = INDEX_NONE;
		if (const int32* Found = ActorIndex.Find(ActorName))
		{
			Index = *Found;
		}
		else
		{
			Index = Actors.Add(FActorEntry{ActorName, {}});
			ActorIndex.Add(ActorName, Index);
		}
		if (!Parent.IsEmpty())
		{
			Actors[Index].Children.Add(Name);
		}
	}
	Actors.Sort([](const FActorEntry& A, const FActorEntry& B) { return OrdinalLess(A.Name, B.Name); });

	TArray<TSharedPtr<FJsonValue>> Graph;
	for (FActorEntry& Actor : Actors)
	{
		Actor.Children.Sort(&OrdinalLess);
		TArray<TSharedPtr<FJsonValue>> ChildNodes;
		for (const FString& Child : Actor.Children)
		{
			uint32 Hash = 0;
			if (!NodeHash(Child, Hash, OutError))
			{
				return false;
			}
			ChildNodes.Add(MakeShared<FJsonValueObject>(MakeNode(Child, Hash, {})));
		}
		uint32 Hash = 0;
		if (!NodeHash(Actor.Name, Hash, OutError))
		{
			return false;
		}
		Graph.Add(MakeShared<FJsonValueObject>(MakeNode(Actor.Name, Hash, MoveTemp(ChildNodes))));
	}
	const TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetArrayField(TEXT("graph"), MoveTemp(Graph));
	OutGraph = Root;
	return true;
}

bool FOstraSceneGraph::BuildEmbedTagsJson(const TArray<FOstraEmbedTag>& Tags, FString& OutJson, FString& OutError)
{
	TArray<TSharedPtr<FJsonValue>> Items;
	for (const FOstraEmbedTag& Tag : Tags)
	{
		uint32 Hash = 0;
		if (!NodeHash(Tag.Name, Hash, OutError))
		{
			return false;
		}
		const TSharedRef<FJsonObject> Item = MakeShared<FJsonObject>();
		Item->SetStringField(TEXT("version_id"), Tag.VersionId);
		Item->SetNumberField(TEXT("node"), static_cast<double>(Hash));
		Items.Add(MakeShared<FJsonValueObject>(Item));
	}
	OutJson.Empty();
	const TSharedRef<TJsonWriter<TCHAR>> Writer = TJsonWriterFactory<TCHAR>::Create(&OutJson);
	FJsonSerializer::Serialize(Items, Writer);
	return true;
}
