// How the Notes flow sorts the subsystem's notes into camera and model groups, names notes and groups, and
// decides which notes its filters and search let through.

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraNoteVersion.h"
#include "EngineUtils.h"
#include "Notes/Actors/OstraRenderLocationMarker.h"
#include "Notes/OstraNotesFlow.h"

namespace
{
	/** Rounds to the nearest integer, halves up, as level positions are matched to marker positions. */
	int32 RoundHalfUp(float Value)
	{
		return int32(FMath::FloorToFloat(Value + 0.5f));
	}

	/** Label of every render-location marker by its rounded level position; a later marker wins a tie. */
	TMap<FIntVector, FString> MarkerLabelsByPosition()
	{
		TMap<FIntVector, FString> Labels;
		UWorld* World = FOstraEngineUtils::GetEditorWorld();
		if (!World)
		{
			return Labels;
		}
		for (TActorIterator<AOstraRenderLocationMarker> It(World); It; ++It)
		{
			const USceneComponent* Root = It->GetRootComponent();
			const FVector Location = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
			const FIntVector Key(RoundHalfUp(float(Location.X)), RoundHalfUp(float(Location.Y)),
			                     RoundHalfUp(float(Location.Z)));
			Labels.Add(Key, It->GetActorLabel());
		}
		return Labels;
	}
} // namespace

void FOstraNotesFlow::Regroup()
{
	CameraGroups = GroupNotesByNodeId();
	ModelGroups = GroupNotesBySceneObject();
	OnGroupsChanged.Broadcast();
}

TArray<FOstraNotesFlow::FCameraGroup> FOstraNotesFlow::GroupNotesByNodeId() const
{
	TArray<FCameraGroup> Groups;
	const UOstraEditorSubsystem* Subsystem = GetSubsystem();
	if (!Subsystem)
	{
		return Groups;
	}
	const TMap<FIntVector, FString> Labels = MarkerLabelsByPosition();
	const FString UserId = Subsystem->GetCredentials().UserId;
	TMap<FString, int32> IndexByKey;

	for (const FOstraNote& Note : Subsystem->Notes)
	{
		if (Note.bIsModelNote)
		{
			continue;
		}
		const FString Key = Note.bIsImageNote        ? TEXT("image:") + Note.AssetId
		                    : !Note.NodeId.IsEmpty() ? Note.NodeId
		                                             : FString(TEXT("(unknown)"));
		if (!PassesFilters(Note, UserId))
		{
			continue;
		}
		const int32* Found = IndexByKey.Find(Key);
		int32 Index = Found ? *Found : INDEX_NONE;
		if (Index == INDEX_NONE)
		{
			FCameraGroup Group;
			Group.Key = Key;
			if (Note.bIsImageNote)
			{
				const FOstraAsset* Asset = Subsystem->Assets.FindByPredicate(
				    [&](const FOstraAsset& Candidate)
				    { return Candidate.Id.Equals(Note.AssetId, ESearchCase::IgnoreCase); });
				Group.DisplayName = Asset ? Asset->Name : FString();
			}
			else if (Note.bHasPosition)
			{
				// The note's Y is the level's X, both in metres.
				const FIntVector Position(RoundHalfUp(Note.PosY * 100.f), RoundHalfUp(Note.PosX * 100.f),
				                          RoundHalfUp(Note.PosZ * 100.f));
				const FString* Label = Labels.Find(Position);
				Group.DisplayName = Label ? *Label : FString();
			}
			if (Group.DisplayName.IsEmpty())
			{
				Group.DisplayName = Key;
			}
			Index = Groups.Add(MoveTemp(Group));
			IndexByKey.Add(Key, Index);
		}
		Groups[Index].Notes.Add(MakeShared<FOstraNote>(Note));
	}
	return Groups;
}

TArray<FOstraNotesFlow::FModelNoteGroup> FOstraNotesFlow::GroupNotesBySceneObject() const
{
	TArray<FModelNoteGroup> Groups;
	const UOstraEditorSubsystem* Subsystem = GetSubsystem();
	if (!Subsystem)
	{
		return Groups;
	}
	const FString UserId = Subsystem->GetCredentials().UserId;
	TMap<FString, int32> IndexByKey;
	for (const FOstraNote& Note : Subsystem->Notes)
	{
		if (!Note.bIsModelNote || !PassesFilters(Note, UserId))
		{
			continue;
		}
		const int32* Found = IndexByKey.Find(Note.SceneObjectName);
		int32 Index = Found ? *Found : INDEX_NONE;
		if (Index == INDEX_NONE)
		{
			FModelNoteGroup Group;
			Group.SceneObjectName = Note.SceneObjectName;
			Index = Groups.Add(MoveTemp(Group));
			IndexByKey.Add(Note.SceneObjectName, Index);
		}
		Groups[Index].Notes.Add(MakeShared<FOstraNote>(Note));
	}
	return Groups;
}

FString FOstraNotesFlow::GetNoteDisplayTitle(const FOstraNote& Note)
{
	if (!Note.Name.IsEmpty() || !Note.NoteType.Equals(TEXT("annotation"), ESearchCase::IgnoreCase))
	{
		return Note.Name;
	}
	if (Note.StrokeCount <= 0)
	{
		return TEXT("Annotation");
	}
	return FString::Printf(TEXT("Annotation (%d stroke%s)"), Note.StrokeCount,
	                       Note.StrokeCount == 1 ? TEXT("") : TEXT("s"));
}

bool FOstraNotesFlow::IsResolved(const FOstraNote& Note)
{
	return Note.Status.Equals(TEXT("resolved"), ESearchCase::IgnoreCase);
}

FString FOstraNotesFlow::GetNoteGroupDisplayName(const TSharedPtr<FOstraNote>& Note) const
{
	if (!Note.IsValid())
	{
		return FString();
	}
	const auto Holds = [&Note](const TArray<TSharedPtr<FOstraNote>>& Notes)
	{
		return Notes.ContainsByPredicate(
		    [&Note](const TSharedPtr<FOstraNote>& Candidate)
		    { return Candidate.IsValid() && Candidate->Id.Equals(Note->Id, ESearchCase::IgnoreCase); });
	};
	if (Note->bIsModelNote)
	{
		for (const FModelNoteGroup& Group : ModelGroups)
		{
			if (Holds(Group.Notes))
			{
				return Group.SceneObjectName.IsEmpty() ? FString(TEXT("(unknown object)")) : Group.SceneObjectName;
			}
		}
		return FString();
	}
	for (const FCameraGroup& Group : CameraGroups)
	{
		if (Holds(Group.Notes))
		{
			return Group.DisplayName;
		}
	}
	return FString();
}

bool FOstraNotesFlow::PassesFilters(const FOstraNote& Note, const FString& UserId) const
{
	if (!bShowResolved && IsResolved(Note))
	{
		return false;
	}
	if (bAssignedToMe && !Note.AssigneeId.Equals(UserId, ESearchCase::IgnoreCase))
	{
		return false;
	}
	if (SearchText.IsEmpty())
	{
		return true;
	}
	return GetNoteDisplayTitle(Note).Contains(SearchText, ESearchCase::IgnoreCase) ||
	       Note.AuthorName.Contains(SearchText, ESearchCase::IgnoreCase) ||
	       SearchText.TrimStartAndEnd().Equals(FOstraNoteVersion::GetShortVersionLabel(Note), ESearchCase::IgnoreCase);
}
