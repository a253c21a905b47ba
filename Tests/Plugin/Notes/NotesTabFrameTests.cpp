// Framing a note's marker in the level viewport: which marker a note finds, the box the camera is moved
// to, and the notes and viewports that leave the camera where it was.

#include "Editor.h"
#include "EditorViewportClient.h"
#include "Engine/World.h"
#include "LevelEditorViewport.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "NotesTabTestSupport.h"

using namespace OstraNotesTabTest;
using Access = FOstraNotesTabTestAccess;

namespace
{
	class NotesTabFrameTest : public NotesTabTest
	{
	protected:
		AOstraNoteHitMarker* Place(const FString& NoteId, const FVector& Location)
		{
			UWorld* World = GEditor->GetEditorWorldContext().World();
			AOstraNoteHitMarker* Marker = World->SpawnActor<AOstraNoteHitMarker>(Location, FRotator::ZeroRotator);
			Marker->NoteId = NoteId;
			return Marker;
		}
	};

	TEST_F(NotesTabFrameTest, ANoteFramesItsOwnMarkerAndOthersLeaveTheCameraAlone)
	{
		Place(TEXT("note-1"), FVector(1000, 0, 100));
		Place(TEXT("Armrest"), FVector(0, 1000, 100));
		Place(TEXT("model-asset"), FVector(-1000, 0, 100));
		Place(TEXT("note-1"), FVector(0, -1000, 100));
		FLevelEditorViewportClient* Viewport = FHostEditor::FocusLevelViewport();
		ASSERT_TRUE(Viewport);
		Open();

		struct FCase
		{
			const TCHAR* What;
			FOstraNote Note;
			bool bMoves;
			FVector Target;
		};
		const auto Model = [](const FString& SceneObject)
		{
			FOstraNote Note = MakeNote(TEXT("m1"), TEXT("Arm"));
			Note.bIsModelNote = true;
			Note.AssetId = TEXT("model-asset");
			Note.SceneObjectName = SceneObject;
			return Note;
		};
		FOstraNote Photo = MakeNote(TEXT("note-1"), TEXT("Sky"));
		Photo.bIsImageNote = true;
		const FCase Cases[] = {
		    // Of two markers with the same id the first one the iterator gives is framed.
		    {TEXT("spatial, other case"), MakeNote(TEXT("NOTE-1"), TEXT("Lamp")), true, FVector(1000, 0, 100)},
		    {TEXT("model by scene object"), Model(TEXT("armrest")), true, FVector(0, 1000, 100)},
		    {TEXT("model by asset"), Model(TEXT("")), true, FVector(-1000, 0, 100)},
		    {TEXT("photo"), Photo, false, FVector::ZeroVector},
		    {TEXT("no marker"), MakeNote(TEXT("note-9"), TEXT("Gone")), false, FVector::ZeroVector},
		};
		for (const FCase& Case : Cases)
		{
			const FVector Start(-5000, -5000, 2000);
			Viewport->SetViewLocation(Start);
			Viewport->SetViewRotation(FRotator(-20, 45, 0));
			Access::Frame(*Tab, Case.Note);
			if (!Case.bMoves)
			{
				EXPECT_EQ(Viewport->GetViewLocation(), Start) << Case.What;
				continue;
			}
			// The camera looks at the marker from the same direction as before, close enough that the marker's
			// box grown by 50 cm on each side fills the view.
			const FVector Offset = Case.Target - Viewport->GetViewLocation();
			EXPECT_NEAR(FVector::DotProduct(Offset.GetSafeNormal(), Viewport->GetViewRotation().Vector()), 1.0, 0.02)
			    << Case.What;
			EXPECT_GT(Offset.Size(), 86.0) << Case.What;
			EXPECT_LT(Offset.Size(), 1000.0) << Case.What;
		}

		// Only orthographic views: nothing moves.
		Viewport->SetViewportType(LVT_OrthoXY);
		Viewport->SetViewLocation(FVector::ZeroVector);
		Access::Frame(*Tab, MakeNote(TEXT("note-1"), TEXT("Lamp")));
		EXPECT_EQ(Viewport->GetViewLocation(), FVector::ZeroVector);
		// A perspective view made later is the one moved.
		FEditorViewportClient Other(LVT_Perspective);
		Access::Frame(*Tab, MakeNote(TEXT("note-1"), TEXT("Lamp")));
		EXPECT_EQ(Viewport->GetViewLocation(), FVector::ZeroVector);
		EXPECT_NE(Other.GetViewLocation(), FVector::ZeroVector);
	}
} // namespace
