// The review notes in the level: render-location markers where notes were made, note markers with
// their view direction, hit markers where that direction meets the level, and count badges on
// commented model objects.

#include "Core/OstraConstants.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraScopedCollisionEnabler.h"
#include "Core/OstraSettingsKeys.h"
#include "Core/OstraSettingsStore.h"
#include "Components/TextRenderComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "Notes/Actors/OstraNoteMarker.h"
#include "Notes/Actors/OstraRenderLocationMarker.h"

namespace
{
	/** A note's position rounded to whole centimetres: notes of one key share a render-location marker. */
	struct FPositionKey
	{
		int32 X = 0;
		int32 Y = 0;
		int32 Z = 0;

		bool operator==(const FPositionKey& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
		bool operator<(const FPositionKey& Other) const
		{
			return X != Other.X ? X < Other.X : (Y != Other.Y ? Y < Other.Y : Z < Other.Z);
		}
	};

	struct FSpatialGroup
	{
		FPositionKey Key;
		TArray<const FOstraNote*> Notes;
	};

	struct FModelGroup
	{
		FString Key;
		TArray<const FOstraNote*> Notes;
	};

	/** The note's position in the level: service metres (Z up, right-handed) to centimetres, X and Y swapped. */
	FVector LevelPosition(const FOstraNote& Note)
	{
		return FVector(double(Note.PosY * 100.0f), double(Note.PosX * 100.0f), double(Note.PosZ * 100.0f));
	}

	/** The note's view direction in the level, from the web viewer's Y-up space. */
	FVector LevelDirection(const FOstraNote& Note)
	{
		return FVector(-Note.DirZ, Note.DirX, Note.DirY);
	}

	FPositionKey KeyOf(const FOstraNote& Note)
	{
		const auto Round = [](float Centimetres) { return FMath::FloorToInt32(Centimetres + 0.5f); };
		return {Round(Note.PosY * 100.0f), Round(Note.PosX * 100.0f), Round(Note.PosZ * 100.0f)};
	}

	FPositionKey KeyOf(const FVector& Location)
	{
		const auto Round = [](double Centimetres) { return FMath::FloorToInt32(Centimetres + 0.5); };
		return {Round(Location.X), Round(Location.Y), Round(Location.Z)};
	}

	bool IsAnnotationNote(const FOstraNote& Note)
	{
		return Note.NoteType.Equals(TEXT("annotation"), ESearchCase::IgnoreCase);
	}

	FString NoteLabel(const FOstraNote& Note)
	{
		return Note.Name.IsEmpty() ? Note.Id : Note.Name;
	}

	/** Markers are never saved with the level and always placed where they are asked to be. */
	FActorSpawnParameters MarkerSpawnParameters()
	{
		FActorSpawnParameters Parameters;
		Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
		Parameters.ObjectFlags |= RF_Transient;
		return Parameters;
	}

	/** Adds every actor of the class; destroying only after collecting keeps the iteration free of destruction. */
	template <typename ActorType> void CollectActors(UWorld* World, TArray<AActor*>& OutActors)
	{
		for (TActorIterator<ActorType> It(World); It; ++It)
		{
			OutActors.Add(*It);
		}
	}

	void DestroyAll(const TArray<AActor*>& Actors)
	{
		for (AActor* Actor : Actors)
		{
			if (IsValid(Actor))
			{
				Actor->Destroy(false, true);
			}
		}
	}

	/** A note's marker under its render location and, where its view meets the level, its hit marker. */
	void PlaceNoteMarkers(UWorld& World, const FOstraNote& Note, AOstraRenderLocationMarker& RenderLocation,
	                      const FOstraNoteMarkerStyle& Style)
	{
		const FVector Start = LevelPosition(Note);
		FRotator Rotation = FRotator::ZeroRotator;
		if (Note.bHasDirection)
		{
			const FVector Direction = LevelDirection(Note);
			if (FMath::Abs(float(Direction.X)) > 0.0001f || FMath::Abs(float(Direction.Y)) > 0.0001f ||
			    FMath::Abs(float(Direction.Z)) > 0.0001f)
			{
				Rotation = Direction.Rotation();
			}
		}

		AOstraNoteMarker* Marker = World.SpawnActor<AOstraNoteMarker>(Start, Rotation, MarkerSpawnParameters());
		if (!Marker)
		{
			return;
		}
		Marker->NoteId = Note.Id;
		Marker->NoteName = Note.Name;
		Marker->AttachToActor(&RenderLocation, FAttachmentTransformRules::KeepWorldTransform);
		Marker->SetActorLabel(NoteLabel(Note), true);
		Marker->SetFolderPath(OstraFolders::Notes);
		Marker->SetIsTemporarilyHiddenInEditor(true);
		if (!Note.bHasDirection)
		{
			return;
		}

		// A direction too short to orient by leaves the zero rotation: the trace then runs along +X.
		const FVector End = Start + Rotation.Vector() * 50000.0;
		FHitResult Hit;
		const FCollisionQueryParams Params(FName(TEXT("OstraNoteHit")), true, Marker);
		if (!World.LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params) || !Hit.bBlockingHit)
		{
			UE_LOG(LogTemp, Warning, TEXT("Ostra: note '%s' (%s) raycast hit nothing — no hit marker spawned."),
			       *Note.Name, *Note.Id);
			return;
		}
		const FRotator OnSurface = FQuat::FindBetweenNormals(FVector::UpVector, Hit.ImpactNormal).Rotator();
		// Half a centimetre off the surface, so the coin does not sink into it.
		const FVector HitLocation = Hit.ImpactPoint + Hit.ImpactNormal * 0.5;
		AOstraNoteHitMarker* HitMarker =
		    World.SpawnActor<AOstraNoteHitMarker>(HitLocation, OnSurface, MarkerSpawnParameters());
		if (!HitMarker)
		{
			return;
		}
		HitMarker->NoteId = Note.Id;
		HitMarker->NoteName = Note.Name;
		HitMarker->SetMarkerStyle(Style);
		HitMarker->SetAnnotationStyle(IsAnnotationNote(Note));
		HitMarker->SetLabelText(!Note.Name.IsEmpty() || !IsAnnotationNote(Note) ? Note.Name
		                                                                        : FString(TEXT("Annotation")));
		HitMarker->SetActorLabel(NoteLabel(Note) + TEXT("_hit"), true);
		HitMarker->SetFolderPath(OstraFolders::Notes);
	}
} // namespace

void UOstraEditorSubsystem::ClearNoteMarkers()
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return;
	}
	TArray<AActor*> Markers;
	CollectActors<AOstraNoteMarker>(World, Markers);
	CollectActors<AOstraNoteHitMarker>(World, Markers);
	DestroyAll(Markers);
}

void UOstraEditorSubsystem::ClearRenderLocationMarkers()
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return;
	}
	TArray<AActor*> Markers;
	CollectActors<AOstraRenderLocationMarker>(World, Markers);
	DestroyAll(Markers);
}

void UOstraEditorSubsystem::RebuildNoteMarkers()
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return;
	}
	ClearNoteMarkers();
	RebuildModelNoteMarkers();

	TArray<FSpatialGroup> Groups;
	for (const FOstraNote& Note : Notes)
	{
		// An annotation without a direction has no view to show, even with a position.
		if (!Note.bHasPosition || Note.bIsModelNote || Note.bIsImageNote ||
		    (IsAnnotationNote(Note) && !Note.bHasDirection))
		{
			continue;
		}
		const FPositionKey Key = KeyOf(Note);
		FSpatialGroup* Group = Groups.FindByPredicate([&Key](const FSpatialGroup& Each) { return Each.Key == Key; });
		if (!Group)
		{
			Group = &Groups.Add_GetRef(FSpatialGroup{Key, {}});
		}
		Group->Notes.Add(&Note);
	}
	if (Groups.IsEmpty())
	{
		return;
	}

	// The traces must see the level's meshes; the scope puts their collision back when the rebuild ends.
	const FOstraScopedCollisionEnabler CollisionScope(World);
	Groups.Sort([](const FSpatialGroup& A, const FSpatialGroup& B) { return A.Key < B.Key; });

	TArray<AOstraRenderLocationMarker*> Existing;
	for (TActorIterator<AOstraRenderLocationMarker> It(World); It; ++It)
	{
		Existing.Add(*It);
	}
	TArray<bool> Taken;
	Taken.Init(false, Existing.Num());
	int32 RunningNumber = Existing.Num() + 1;

	for (const FSpatialGroup& Group : Groups)
	{
		AOstraRenderLocationMarker* Location = nullptr;
		for (int32 Index = 0; Index < Existing.Num() && !Location; ++Index)
		{
			if (!Taken[Index] && KeyOf(Existing[Index]->GetActorLocation()) == Group.Key)
			{
				Taken[Index] = true;
				Location = Existing[Index];
			}
		}
		if (!Location)
		{
			const FVector At(Group.Key.X, Group.Key.Y, Group.Key.Z);
			Location =
			    World->SpawnActor<AOstraRenderLocationMarker>(At, FRotator::ZeroRotator, MarkerSpawnParameters());
			const FString Label = FString::Printf(TEXT("OstraNote_RenderCam_%02d"), RunningNumber++);
			if (!Location)
			{
				continue;
			}
			Location->MarkerName = Label;
			Location->SetActorLabel(Label, true);
		}
		Location->SetFolderPath(OstraFolders::Notes);

		for (const FOstraNote* Note : Group.Notes)
		{
			PlaceNoteMarkers(*World, *Note, *Location, NoteMarkerStyle);
		}
	}
}

void UOstraEditorSubsystem::RebuildModelNoteMarkers()
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return;
	}
	TArray<FModelGroup> Groups;
	for (const FOstraNote& Note : Notes)
	{
		if (!Note.bIsModelNote)
		{
			continue;
		}
		const FString& Key = Note.SceneObjectName.IsEmpty() ? Note.AssetId : Note.SceneObjectName;
		if (Key.IsEmpty())
		{
			continue;
		}
		// Keys compare ignoring case; a group keeps the spelling of its first note.
		FModelGroup* Group = Groups.FindByPredicate([&Key](const FModelGroup& Each)
		                                            { return Each.Key.Equals(Key, ESearchCase::IgnoreCase); });
		if (!Group)
		{
			Group = &Groups.Add_GetRef(FModelGroup{Key, {}});
		}
		Group->Notes.Add(&Note);
	}

	for (const FModelGroup& Group : Groups)
	{
		AActor* Model = FindModelNoteActor(*Group.Notes[0]);
		if (!Model)
		{
			continue;
		}
		const FVector Centre = Model->GetComponentsBoundingBox(true, false).GetCenter();
		AOstraNoteHitMarker* Badge =
		    World->SpawnActor<AOstraNoteHitMarker>(Centre, FRotator::ZeroRotator, MarkerSpawnParameters());
		if (!Badge)
		{
			continue;
		}
		Badge->NoteId = Group.Key;
		Badge->NoteName = Group.Key;
		Badge->bBadgeMode = true;
		Badge->SetMarkerStyle(NoteMarkerStyle);
		if (Badge->Label)
		{
			// The count goes straight to the label: it is never shortened.
			Badge->Label->SetText(FText::FromString(FString::FromInt(Group.Notes.Num())));
		}
		Badge->SetActorLabel(Group.Key, true);
		Badge->SetFolderPath(OstraFolders::ModelNotes);
	}
}

AActor* UOstraEditorSubsystem::FindModelNoteActor(const FOstraNote& Note) const
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return nullptr;
	}
	if (!Note.AssetId.IsEmpty())
	{
		// The model exporter tags each actor it published with its model asset's id.
		const FName Tag(*(FOstraEngineUtils::ModelAssetTagPrefix + Note.AssetId));
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			if (It->ActorHasTag(Tag))
			{
				return *It;
			}
		}
	}
	if (!Note.SceneObjectName.IsEmpty())
	{
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			if (It->GetActorLabel().Equals(Note.SceneObjectName, ESearchCase::IgnoreCase))
			{
				return *It;
			}
		}
	}
	return nullptr;
}

void UOstraEditorSubsystem::ApplyNoteMarkerViewportFilters(bool bShowMarkers, bool bShowResolved)
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return;
	}
	// Ids compare ignoring case; a later note of the same id wins.
	TMap<FString, FString> StatusById;
	for (const FOstraNote& Note : Notes)
	{
		StatusById.Add(Note.Id, Note.Status);
	}
	for (TActorIterator<AOstraNoteHitMarker> It(World); It; ++It)
	{
		bool bHidden = !bShowMarkers;
		if (bShowMarkers && !bShowResolved)
		{
			// A badge's id is its group key, never a note's: badges stay shown.
			const FString* Status = StatusById.Find(It->NoteId);
			bHidden = Status && Status->Equals(TEXT("resolved"), ESearchCase::IgnoreCase);
		}
		It->SetIsTemporarilyHiddenInEditor(bHidden);
	}
}

// One style for all note hit markers, kept like the capture markers' settings.
void UOstraEditorSubsystem::SetNoteMarkerStyle(const FOstraNoteMarkerStyle& Style)
{
	NoteMarkerStyle = Style;
	NoteMarkerStyle.IconScale = OstraSettings::Clamp(Style.IconScale, 0.5f, 10.0f);
	NoteMarkerStyle.TextScale = OstraSettings::Clamp(Style.TextScale, 0.5f, 10.0f);
	NoteMarkerStyle.TextOffsetCm = OstraSettings::Clamp(Style.TextOffsetCm, 0.0f, 200.0f);
	NoteMarkerStyle.TextSideOffsetCm = OstraSettings::Clamp(Style.TextSideOffsetCm, 0.0f, 200.0f);
	OstraSettings::StoreFloat(OstraSettings::NoteMarkerIconScale, NoteMarkerStyle.IconScale);
	OstraSettings::StoreFloat(OstraSettings::NoteMarkerTextScale, NoteMarkerStyle.TextScale);
	OstraSettings::StoreFloat(OstraSettings::NoteMarkerTextOffset, NoteMarkerStyle.TextOffsetCm);
	OstraSettings::StoreFloat(OstraSettings::NoteMarkerTextSideOffset, NoteMarkerStyle.TextSideOffsetCm);
	OstraSettings::FlushStore();
	if (UWorld* World = FOstraEngineUtils::GetEditorWorld())
	{
		for (TActorIterator<AOstraNoteHitMarker> It(World); It; ++It)
		{
			It->SetMarkerStyle(NoteMarkerStyle);
		}
	}
}
