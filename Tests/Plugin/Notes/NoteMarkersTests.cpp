// Note markers in the editor world: render locations shared by position, note markers looking along
// the note's view, hit markers where that view meets a wall, model-note badges, the status filter and
// the clearing calls.

#include "Components/StaticMeshComponent.h"
#include "Components/TextRenderComponent.h"
#include "Core/OstraConstants.h"
#include "Core/OstraEngineUtils.h"
#include "Engine/StaticMeshActor.h"
#include "EngineUtils.h"
#include "Host/HostLogCapture.h"
#include "Host/HostPlugins.h"
#include "Host/HostStaticMeshes.h"
#include "Host/HostTestPrinters.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "Notes/Actors/OstraNoteMarker.h"
#include "Notes/Actors/OstraRenderLocationMarker.h"
#include "SubsystemTestSupport.h"

using namespace OstraSubsystemTest;

namespace
{
	// Builds an open note placed in the web viewer's space, in metres; the tests expect (1, 2,
	// 0.5) m to land at (200, 100, 50) cm in the level, and (0, 1, 1) m at (100, 0, 100).
	FOstraNote PositionedNote(const TCHAR* Id, const TCHAR* Name, FVector Metres, const TCHAR* Type = TEXT("comment"))
	{
		FOstraNote Note;
		Note.Id = Id;
		Note.Name = Name;
		Note.NoteType = Type;
		Note.Status = TEXT("open");
		Note.bHasPosition = true;
		Note.PosX = float(Metres.X);
		Note.PosY = float(Metres.Y);
		Note.PosZ = float(Metres.Z);
		return Note;
	}

	/** The same note looking along a direction of the web viewer's space. */
	FOstraNote Looking(FOstraNote Note, FVector WebDirection)
	{
		Note.bHasDirection = true;
		Note.DirX = float(WebDirection.X);
		Note.DirY = float(WebDirection.Y);
		Note.DirZ = float(WebDirection.Z);
		return Note;
	}

	// Uses the id as the name; the asset id and the scene-object name are what the badge tests
	// match on.
	FOstraNote ModelNote(const TCHAR* Id, const TCHAR* AssetId, const TCHAR* SceneObject)
	{
		FOstraNote Note = PositionedNote(Id, Id, FVector(5, 5, 5));
		Note.bIsModelNote = true;
		Note.AssetId = AssetId;
		Note.SceneObjectName = SceneObject;
		return Note;
	}

	// Collects in iterator order; the tests index the result by position, so they depend on that
	// order.
	template <typename ActorType> TArray<ActorType*> All(UWorld* World)
	{
		TArray<ActorType*> Actors;
		for (TActorIterator<ActorType> It(World); It; ++It)
		{
			Actors.Add(*It);
		}
		return Actors;
	}

	// Returns the first actor of the type with the label, or null; most callers dereference the
	// result and so assume the label exists.
	template <typename ActorType> ActorType* Labelled(UWorld* World, const FString& Label)
	{
		for (ActorType* Actor : All<ActorType>(World))
		{
			if (Actor->GetActorLabel() == Label)
			{
				return Actor;
			}
		}
		return nullptr;
	}

	class NoteMarkersTest : public SubsystemTest
	{
	protected:
		void SetUp() override
		{
			SubsystemTest::SetUp();
			// The staged plug-in holds the annotation icon.
			ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)));
			StartEditor();
			// Cached for the helpers; it is the same editor world the subsystem rebuilds markers
			// in.
			World = GEditor->GetEditorWorldContext().World();
			// A wall across +X, 7.5 m from the origin: its near face at X = 950.
			Wall = AddBox(TEXT("Wall"), FVector(1000, 0, 0), FVector(1, 40, 40));
		}

		void TearDown() override
		{
			// The base tear-down runs before the staged plug-in is unmounted.
			SubsystemTest::TearDown();
			FHostPlugins::UnmountAll();
		}

		// Spawns a basic cube with the given scale and label; model notes find such actors by
		// label.
		AStaticMeshActor* AddBox(const TCHAR* Label, FVector Location, FVector Scale)
		{
			AStaticMeshActor* Box = World->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
			Box->GetStaticMeshComponent()->SetStaticMesh(FHostStaticMeshes::GetBasicShape(TEXT("Cube")));
			Box->SetActorScale3D(Scale);
			Box->SetActorLabel(Label);
			return Box;
		}

		UWorld* World = nullptr;
		AStaticMeshActor* Wall = nullptr;
	};

	TEST_F(NoteMarkersTest, NotesFromOneSpotShareARenderLocationAndHitTheWallTheyLookAt)
	{
		// Web direction (0, 0, -1) is level +X. The second note rounds to the same whole centimetre.
		Subsystem->Notes = {
		    Looking(PositionedNote(TEXT("n1"), TEXT("Cable routing"), FVector(1.0, 2.0, 0.5)), FVector(0, 0, -1)),
		    Looking(PositionedNote(TEXT("n2"), TEXT(""), FVector(1.004, 2.003, 0.502)), FVector(0, 0, -1)),
		};
		// IconScale 2 must reach each hit marker's Style, as checked below.
		FOstraNoteMarkerStyle Style;
		Style.IconScale = 2.0f;
		Subsystem->SetNoteMarkerStyle(Style);
		// n1 and n2 differ by under a centimetre, so both round to the key (200, 100, 50) and
		// share one render location, while each note marker keeps its exact position: n2 sits at
		// (200.3, 100.4, 50.2).
		Subsystem->RebuildNoteMarkers();

		const TArray<AOstraRenderLocationMarker*> Locations = All<AOstraRenderLocationMarker>(World);
		ASSERT_EQ(Locations.Num(), 1);
		AOstraRenderLocationMarker* Location = Locations[0];
		// The first render location is numbered 01.
		EXPECT_EQ(Location->GetActorLabel(), TEXT("OstraNote_RenderCam_01"));
		EXPECT_EQ(Location->MarkerName, TEXT("OstraNote_RenderCam_01"));
		EXPECT_TRUE(Location->GetActorLocation().Equals(FVector(200, 100, 50)));
		EXPECT_EQ(Location->GetFolderPath(), OstraFolders::Notes);
		EXPECT_TRUE(Location->HasAnyFlags(RF_Transient));

		const TArray<AOstraNoteMarker*> Markers = All<AOstraNoteMarker>(World);
		ASSERT_EQ(Markers.Num(), 2);
		EXPECT_EQ(Markers[0]->GetActorLabel(), TEXT("Cable routing"));
		// An unnamed note's marker is labelled by its id.
		EXPECT_EQ(Markers[1]->GetActorLabel(), TEXT("n2"));
		EXPECT_TRUE(Markers[0]->GetActorLocation().Equals(FVector(200, 100, 50), 1e-3));
		EXPECT_TRUE(Markers[1]->GetActorLocation().Equals(FVector(200.3, 100.4, 50.2), 1e-3));
		for (AOstraNoteMarker* Marker : Markers)
		{
			EXPECT_EQ(Marker->GetAttachParentActor(), Location);
			// Note markers are hidden in the editor and attached to their render location; a yaw
			// of 0 matches looking along +X.
			EXPECT_TRUE(Marker->IsTemporarilyHiddenInEditor());
			EXPECT_NEAR(Marker->GetActorRotation().Yaw, 0.0, 1e-6);
			EXPECT_TRUE(Marker->HasAnyFlags(RF_Transient));
			EXPECT_EQ(Marker->GetFolderPath(), OstraFolders::Notes);
		}
		EXPECT_EQ(Markers[0]->NoteId, TEXT("n1"));
		EXPECT_EQ(Markers[0]->NoteName, TEXT("Cable routing"));

		const TArray<AOstraNoteHitMarker*> Hits = All<AOstraNoteHitMarker>(World);
		ASSERT_EQ(Hits.Num(), 2);
		AOstraNoteHitMarker* Hit = Hits[0];
		EXPECT_EQ(Hit->GetActorLabel(), TEXT("Cable routing_hit"));
		EXPECT_EQ(Hit->NoteId, TEXT("n1"));
		EXPECT_EQ(Hit->Label->Text.ToString(), TEXT("Cable routing"));
		// Traced along +X from X = 200, the ray meets the wall's face at 950; the hit marker sits
		// half a unit in front of it, at 949.5, with the note's Y and Z.
		EXPECT_TRUE(Hit->GetActorLocation().Equals(FVector(949.5, 100, 50), 1e-3));
		// The coin lies on the wall: its up axis is the wall's normal.
		EXPECT_TRUE(Hit->GetActorQuat().GetUpVector().Equals(FVector(-1, 0, 0), 1e-6));
		// Hit markers stay unattached, unlike note markers.
		EXPECT_EQ(Hit->GetAttachParentActor(), nullptr);
		EXPECT_EQ(Hit->Style.IconScale, 2.0f);
		EXPECT_FALSE(Hit->bIsAnnotation);
		EXPECT_EQ(Hits[1]->GetActorLabel(), TEXT("n2_hit"));
		// An unnamed comment's hit label is empty; compare the unnamed annotation in the next
		// test.
		EXPECT_EQ(Hits[1]->Label->Text.ToString(), TEXT(""));

		// The wall's collision is back as it was.
		EXPECT_EQ(Wall->GetStaticMeshComponent()->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
	}

	TEST_F(NoteMarkersTest, WhichNotesGetMarkersAndWhatAMissedTraceLeaves)
	{
		// An unnamed annotation with a direction: it gets a marker labelled by its id and a hit
		// labelled "Annotation".
		FOstraNote Unnamed =
		    Looking(PositionedNote(TEXT("a2"), TEXT(""), FVector(0, 1, 1), TEXT("Annotation")), FVector(0, 0, -1));
		FOstraNote Image = Looking(PositionedNote(TEXT("i1"), TEXT("Sky"), FVector(0, 3, 1)), FVector(0, 0, -1));
		// Image notes get no markers.
		Image.bIsImageNote = true;
		FOstraNote Unplaced = Looking(PositionedNote(TEXT("u1"), TEXT("Nowhere"), FVector(0, 4, 1)), FVector(0, 0, -1));
		// Without a position no marker is made, even when the note has a direction.
		Unplaced.bHasPosition = false;
		Subsystem->Notes = {
		    // No direction: an annotation has nothing to show, a comment keeps its marker without a trace.
		    PositionedNote(TEXT("a1"), TEXT("Sketch"), FVector(0, 0, 1), TEXT("annotation")),
		    PositionedNote(TEXT("c1"), TEXT("Plain"), FVector(0, 0, 1)),
		    Unnamed,
		    Image,
		    Unplaced,
		    ModelNote(TEXT("m1"), TEXT(""), TEXT("")),
		    // Looking away from the wall, and a direction too short to orient by (traced along +X).
		    Looking(PositionedNote(TEXT("b1"), TEXT("Behind"), FVector(0, -1, 1)), FVector(0, 0, 1)),
		    Looking(PositionedNote(TEXT("z1"), TEXT("Still"), FVector(0, -2, 1)), FVector(0.00005, 0, -0.00005)),
		};
		FHostLogCapture Log;
		// Expected outcome: a1 (an annotation with no direction), i1, u1 and m1 make no note
		// marker; c1 shares a1's spot and keeps its marker with no trace; b1 looks away and logs
		// one warning.
		Subsystem->RebuildNoteMarkers();

		TArray<FString> Labels;
		for (AOstraNoteMarker* Marker : All<AOstraNoteMarker>(World))
		{
			Labels.Add(Marker->GetActorLabel());
		}
		// Keys in ascending order: (-200, 0, 100), (-100, 0, 100), (0, 0, 100), (100, 0, 100).
		EXPECT_EQ(Labels, (TArray<FString>{TEXT("Still"), TEXT("Behind"), TEXT("Plain"), TEXT("a2")}));
		// z1's direction is too short to orient by, so its marker keeps a zero rotation, while its
		// trace still runs along +X and hits the wall.
		EXPECT_TRUE(Labelled<AOstraNoteMarker>(World, TEXT("Still"))->GetActorRotation().Equals(FRotator::ZeroRotator));
		// Numbering follows the ascending keys, so the lowest, (-200, 0, 100), gets 01.
		EXPECT_EQ(Labelled<AOstraRenderLocationMarker>(World, TEXT("OstraNote_RenderCam_01"))->GetActorLocation(),
		          FVector(-200, 0, 100));

		TArray<FString> HitLabels;
		for (AOstraNoteHitMarker* Hit : All<AOstraNoteHitMarker>(World))
		{
			HitLabels.Add(Hit->GetActorLabel());
		}
		// Only z1 and a2 reach the wall: c1 has no direction and b1 looks away.
		EXPECT_EQ(HitLabels, (TArray<FString>{TEXT("Still_hit"), TEXT("a2_hit")}));
		AOstraNoteHitMarker* Drawn = Labelled<AOstraNoteHitMarker>(World, TEXT("a2_hit"));
		EXPECT_EQ(Drawn->Label->Text.ToString(), TEXT("Annotation"));
		EXPECT_TRUE(Drawn->bIsAnnotation);
		EXPECT_EQ(Log.GetMessages(TEXT("LogTemp"), ELogVerbosity::Warning),
		          (TArray<FString>{TEXT("Ostra: note 'Behind' (b1) raycast hit nothing — no hit marker spawned.")}));
	}

	TEST_F(NoteMarkersTest, RenderLocationsOutliveRebuildsAndNewOnesContinueTheCount)
	{
		// The pre-placed markers carry RF_Transient, like the ones the rebuild makes.
		const FActorSpawnParameters Transient = []
		{
			FActorSpawnParameters Parameters;
			Parameters.ObjectFlags |= RF_Transient;
			return Parameters;
		}();
		AOstraRenderLocationMarker* Standing =
		    World->SpawnActor<AOstraRenderLocationMarker>(FVector(100.4, 0, 99.6), FRotator::ZeroRotator, Transient);
		Standing->SetActorLabel(TEXT("Kept"));
		// A second standing marker, away from both notes; it is never reused but counts toward the
		// numbering, so n2's new marker is 03.
		World->SpawnActor<AOstraRenderLocationMarker>(FVector(-900, 0, 0), FRotator::ZeroRotator, Transient);
		Subsystem->Notes = {PositionedNote(TEXT("n1"), TEXT("Here"), FVector(0, 1, 1)),
		                    PositionedNote(TEXT("n2"), TEXT("There"), FVector(0, 3, 1))};

		// Two rounds show that a rebuild neither duplicates render locations nor renames the
		// reused one.
		for (int32 Round = 0; Round < 2; ++Round)
		{
			Subsystem->RebuildNoteMarkers();
			// The standing marker at (100, 0, 100) is reused as it is; the new one is the level's third.
			EXPECT_EQ(All<AOstraRenderLocationMarker>(World).Num(), 3) << Round;
			EXPECT_EQ(Labelled<AOstraNoteMarker>(World, TEXT("Here"))->GetAttachParentActor(), Standing) << Round;
			EXPECT_EQ(Standing->GetActorLabel(), TEXT("Kept"));
			ASSERT_TRUE(Labelled<AOstraRenderLocationMarker>(World, TEXT("OstraNote_RenderCam_03"))) << Round;
			EXPECT_EQ(Labelled<AOstraNoteMarker>(World, TEXT("There"))->GetAttachParentActor(),
			          Labelled<AOstraRenderLocationMarker>(World, TEXT("OstraNote_RenderCam_03")));
			EXPECT_EQ(All<AOstraNoteMarker>(World).Num(), 2) << Round;
		}

		// Clearing note markers leaves the render locations; clearing those then removes all of
		// them, standing ones included, and leaves only the wall.
		Subsystem->ClearNoteMarkers();
		EXPECT_TRUE(All<AOstraNoteMarker>(World).IsEmpty());
		EXPECT_EQ(All<AOstraRenderLocationMarker>(World).Num(), 3);
		Subsystem->ClearRenderLocationMarkers();
		EXPECT_TRUE(All<AOstraRenderLocationMarker>(World).IsEmpty());
		EXPECT_EQ(All<AStaticMeshActor>(World).Num(), 1);
	}

	TEST_F(NoteMarkersTest, ModelNotesGetOneCountBadgePerObjectOnTheirActor)
	{
		AStaticMeshActor* Chair = AddBox(TEXT("Lounge Chair"), FVector(0, 500, 50), FVector(2, 1, 1));
		// Tags the chair with the model-asset tag for "ast-chair", the link that model notes with
		// that asset id follow.
		Chair->Tags.Add(FName(*(FOstraEngineUtils::ModelAssetTagPrefix + TEXT("ast-chair"))));
		AddBox(TEXT("Lamp"), FVector(0, -500, 100), FVector(1, 1, 2));
		// Expected grouping: m1, m2 and m4 match the chair's asset id and the object "Armrest"
		// ignoring case, giving one badge counting 3; m3 gives "Seat" with 1; m5 has no asset id
		// and finds Lamp by label; m6's asset has no actor and m7 names nothing, so neither makes
		// a badge.
		Subsystem->Notes = {
		    ModelNote(TEXT("m1"), TEXT("AST-CHAIR"), TEXT("Armrest")),
		    ModelNote(TEXT("m2"), TEXT("ast-chair"), TEXT("armrest")),
		    ModelNote(TEXT("m3"), TEXT("ast-chair"), TEXT("Seat")),
		    ModelNote(TEXT("m4"), TEXT("ast-chair"), TEXT("ARMREST")),
		    ModelNote(TEXT("m5"), TEXT(""), TEXT("lamp")),
		    ModelNote(TEXT("m6"), TEXT("ast-gone"), TEXT("")),
		    ModelNote(TEXT("m7"), TEXT(""), TEXT("")),
		};
		FHostLogCapture Log;
		Subsystem->RebuildNoteMarkers();

		const TArray<AOstraNoteHitMarker*> Badges = All<AOstraNoteHitMarker>(World);
		ASSERT_EQ(Badges.Num(), 3);
		const struct
		{
			const TCHAR* Key;
			const TCHAR* Count;
			FVector Centre;
		} Expected[] = {{TEXT("Armrest"), TEXT("3"), FVector(0, 500, 50)},
		                {TEXT("Seat"), TEXT("1"), FVector(0, 500, 50)},
		                {TEXT("lamp"), TEXT("1"), FVector(0, -500, 100)}};
		for (int32 Index = 0; Index < 3; ++Index)
		{
			AOstraNoteHitMarker* Badge = Badges[Index];
			// The badge keeps the first spelling seen, "Armrest" from m1, and "lamp" as m5 wrote
			// it, hence the case-sensitive check.
			EXPECT_TRUE(Badge->GetActorLabel().Equals(Expected[Index].Key, ESearchCase::CaseSensitive));
			EXPECT_EQ(Badge->NoteId, Expected[Index].Key);
			EXPECT_EQ(Badge->NoteName, Expected[Index].Key);
			EXPECT_TRUE(Badge->bBadgeMode);
			EXPECT_EQ(Badge->Label->Text.ToString(), Expected[Index].Count);
			// Badges sit at their actor's location.
			EXPECT_TRUE(Badge->GetActorLocation().Equals(Expected[Index].Centre, 1e-3)) << Index;
			EXPECT_EQ(Badge->GetFolderPath(), OstraFolders::ModelNotes);
		}
		// Model notes never make spatial markers, nor enter the collision scope.
		EXPECT_TRUE(All<AOstraNoteMarker>(World).IsEmpty());
		EXPECT_TRUE(All<AOstraRenderLocationMarker>(World).IsEmpty());
		EXPECT_FALSE(Log.ContainsMessage(TEXT("scoped collision")));

		// An asset id that no actor carries falls back to the scene-object name, matched against
		// labels ignoring case; with no name, the lookup finds nothing.
		EXPECT_EQ(Subsystem->FindModelNoteActor(ModelNote(TEXT("x"), TEXT("ast-other"), TEXT("LAMP"))),
		          Labelled<AStaticMeshActor>(World, TEXT("Lamp")));
		EXPECT_EQ(Subsystem->FindModelNoteActor(ModelNote(TEXT("x"), TEXT("ast-other"), TEXT(""))), nullptr);
	}

	TEST_F(NoteMarkersTest, TheFilterHidesHitMarkersByStatusAndNeverBadges)
	{
		AddBox(TEXT("Lamp"), FVector(0, -500, 100), FVector(1, 1, 1));
		FOstraNote Done = Looking(PositionedNote(TEXT("n2"), TEXT("Done"), FVector(0, 1, 1)), FVector(0, 0, -1));
		// The upper-case "RESOLVED" still counts as resolved in the filter cases below.
		Done.Status = TEXT("RESOLVED");
		Subsystem->Notes = {Looking(PositionedNote(TEXT("n1"), TEXT("Open"), FVector(0, 0, 1)), FVector(0, 0, -1)),
		                    Done, ModelNote(TEXT("m1"), TEXT(""), TEXT("Lamp"))};
		Subsystem->RebuildNoteMarkers();
		// Two hit markers plus the Lamp badge.
		ASSERT_EQ(All<AOstraNoteHitMarker>(World).Num(), 3);

		const struct
		{
			bool bShowMarkers;
			bool bShowResolved;
			bool bOpenHidden;
			bool bDoneHidden;
			bool bBadgeHidden;
		} Cases[] = {{false, true, true, true, true},
		             {false, false, true, true, true},
		             {true, true, false, false, false},
		             {true, false, false, true, false}};
		// Hiding markers hides all three, badge included; showing them with resolved notes hidden
		// hides only Done_hit, never the badge.
		for (const auto& Case : Cases)
		{
			Subsystem->ApplyNoteMarkerViewportFilters(Case.bShowMarkers, Case.bShowResolved);
			EXPECT_EQ(Labelled<AOstraNoteHitMarker>(World, TEXT("Open_hit"))->IsTemporarilyHiddenInEditor(),
			          Case.bOpenHidden);
			EXPECT_EQ(Labelled<AOstraNoteHitMarker>(World, TEXT("Done_hit"))->IsTemporarilyHiddenInEditor(),
			          Case.bDoneHidden);
			EXPECT_EQ(Labelled<AOstraNoteHitMarker>(World, TEXT("Lamp"))->IsTemporarilyHiddenInEditor(),
			          Case.bBadgeHidden);
		}
		// Note markers stay hidden whatever the filter.
		EXPECT_TRUE(Labelled<AOstraNoteMarker>(World, TEXT("Open"))->IsTemporarilyHiddenInEditor());

		// Only hit markers and badges go; the render locations of n1 and n2 remain.
		Subsystem->ClearNoteMarkers();
		EXPECT_TRUE(All<AOstraNoteHitMarker>(World).IsEmpty());
		EXPECT_EQ(All<AOstraRenderLocationMarker>(World).Num(), 2);
	}

	TEST_F(NoteMarkersTest, WithoutAnEditorEveryCallDoesNothing)
	{
		Subsystem->Notes = {Looking(PositionedNote(TEXT("n1"), TEXT("Open"), FVector(0, 0, 1)), FVector(0, 0, -1))};
		Subsystem->RebuildNoteMarkers();
		FOstraNote Model = ModelNote(TEXT("m"), TEXT(""), TEXT("Wall"));
		// While the editor runs, the model note finds the wall by label, so the null at the end
		// comes from the editor being gone.
		ASSERT_NE(Subsystem->FindModelNoteActor(Model), nullptr);
		// The subsystem outlives the editor's world for a moment during shutdown.
		UOstraEditorSubsystem* Kept = NewObject<UOstraEditorSubsystem>();
		Kept->Notes = Subsystem->Notes;
		FHostEditor::StartWithoutEditor();
		// With no editor world, each call must return without effect or crash.
		Kept->RebuildNoteMarkers();
		Kept->ClearNoteMarkers();
		Kept->ClearRenderLocationMarkers();
		Kept->ApplyNoteMarkerViewportFilters(false, false);
		EXPECT_EQ(Kept->FindModelNoteActor(Model), nullptr);
	}
} // namespace
