// The Video tab in Host's headless widget tree over the sample level: sequence cards, ticks and
// selection, the settings pane's facts and controls, and the add-sequence dialog.

#include "DashboardTestSupport.h"
#include "Editor.h"
#include "Engine/World.h"
#include "Host/HostSampleLevel.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "MovieScene.h"
#include "UObject/Package.h"
#include "Video/Widgets/SOstraVideoTab.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/STextComboBox.h"
#include "Widgets/SWindow.h"

using namespace OstraDashboardTest;

namespace
{
	class FVideoTabTest : public DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			StartEditor();
			FString Error;
			ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << TCHAR_TO_UTF8(*Error);
		}
		void TearDown() override
		{
			Slate.Reset();
			Tab.Reset();
			DashboardTest::TearDown();
		}

		/** Places a sequence with no camera beside the sample's. */
		void AddSequenceWithoutCamera()
		{
			ULevelSequence* Empty = NewObject<ULevelSequence>(CreatePackage(TEXT("/Game/Tests/Empty")), TEXT("Empty"));
			Empty->Initialize();
			Empty->GetMovieScene()->SetPlaybackRange(TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(24000)));
			UWorld* World = GEditor->GetEditorWorldContext().World();
			World->SpawnActor<ALevelSequenceActor>()->SetSequence(Empty);
		}

		void Open(const FVector2D& Size = FVector2D(1300, 1000))
		{
			Tab = SNew(SOstraVideoTab);
			Slate = MakeUnique<FHostSlate>(Tab.ToSharedRef(), Size);
			Slate->Tick();
			Slate->Layout();
		}

		/** Clicks the tick box left of a text (a card's name, at its foot, or a cut's label, at its middle). */
		void ClickTickBeside(const FString& Text, float Gap, bool bAtFoot = false)
		{
			const TSharedPtr<STextBlock> Label = Slate->FindText(Text);
			ASSERT_TRUE(Label.IsValid()) << TCHAR_TO_UTF8(*Text);
			const FSlateRect Rect = Slate->GetRect(Label.ToSharedRef());
			const float Y = bAtFoot ? Rect.Bottom - 1 : (Rect.Top + Rect.Bottom) / 2;
			ASSERT_TRUE(Slate->ClickAt(FVector2D(Rect.Left - Gap, Y)));
			Slate->Tick();
		}

		TSharedPtr<STextComboBox> Combo(int32 Index) { return Slate->FindWidget<STextComboBox>(Index); }
		FString Selected(int32 Index) { return *Combo(Index)->GetSelectedItem(); }

		TSharedPtr<SOstraVideoTab> Tab;
		TUniquePtr<FHostSlate> Slate;
	};
} // namespace

TEST_F(FVideoTabTest, CardsSummariseEachSequenceAndSelectionShowsTheCuts)
{
	AddSequenceWithoutCamera();
	Open();
	EXPECT_TRUE(Slate->FindText(TEXT("SEQUENCES")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("3 cuts \u00B7 108 f \u00B7 0:04 @ 24 fps")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("No camera found")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("+ Add sequence manually")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("NO SEQUENCE SELECTED")).IsValid());
	EXPECT_FALSE(Slate->FindText(TEXT("Cut 1 \u00B7 Cam_Wide")).IsValid());
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clip(s) selected"))), TEXT("3 clip(s) selected"));
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clips)"))), TEXT("Render (3 clips)"));

	// The card without a camera cannot be selected.
	Slate->ClickText(TEXT("Empty"));
	Slate->Tick();
	EXPECT_TRUE(Slate->FindText(TEXT("NO SEQUENCE SELECTED")).IsValid());

	ASSERT_TRUE(Slate->ClickText(TEXT("SEQ_Lobby")));
	Slate->Tick();
	Slate->Layout();
	EXPECT_TRUE(Slate->FindText(TEXT("SEQ_LOBBY")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("3 of 3 cuts selected")).IsValid());
	for (const TCHAR* Row :
	     {TEXT("Cut 1 \u00B7 Cam_Wide"), TEXT("Cut 2 \u00B7 Cam_Close"), TEXT("Cut 3 \u00B7 Cam_High"),
	      TEXT("0 \u2013 48"), TEXT("48 \u2013 72"), TEXT("72 \u2013 108"),
	      TEXT("Cam_Wide \u00B7 Cam_Close \u00B7 Cam_High"), TEXT("0 \u2013 108")})
	{
		EXPECT_TRUE(Slate->FindText(Row).IsValid()) << TCHAR_TO_UTF8(Row);
	}
	// 108 frames of 1920 x 1080 take about 16 s; 4.5 s at 20 Mbps is about 11 MB.
	EXPECT_TRUE(Slate->FindText(TEXT("00:16")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("~11 MB")).IsValid());
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clip(s) selected"))),
	          TEXT("VERSION 0 \u2192 1 \u00B7 3 clip(s) selected"));
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clips)"))), TEXT("Render & Upload (3 clips)"));
	Slate->PaintToPng(ScreenshotPath(TEXT("VideoTab")));
}

TEST_F(FVideoTabTest, TicksFollowClicksAndSurviveARescan)
{
	Open();
	ASSERT_TRUE(Slate->ClickText(TEXT("SEQ_Lobby")));
	Slate->Tick();
	Slate->Layout();
	// Unticking one cut leaves the sequence partly ticked: its box shows unticked, and a click ticks all.
	ClickTickBeside(TEXT("Cut 2 \u00B7 Cam_Close"), 17);
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clips)"))), TEXT("Render & Upload (2 clips)"));
	ASSERT_TRUE(Slate->ClickText(TEXT("Rescan")));
	Slate->Tick();
	Slate->Layout();
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clips)"))), TEXT("Render & Upload (2 clips)"));
	EXPECT_TRUE(Slate->FindText(TEXT("2 of 3 cuts selected")).IsValid());

	ClickTickBeside(TEXT("SEQ_Lobby"), 20, true);
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clips)"))), TEXT("Render & Upload (3 clips)"));
	ClickTickBeside(TEXT("SEQ_Lobby"), 20, true);
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clips)"))), TEXT("Render & Upload (0 clips)"));
}

TEST_F(FVideoTabTest, TheSettingsShowWhatTheRenderWillUseAndUnavailableEntriesChangeNothing)
{
	Open();
	ASSERT_TRUE(Slate->ClickText(TEXT("SEQ_Lobby")));
	Slate->Tick();
	Slate->Layout();
	// Combo boxes in grid order: resolution, frame rate, codec, quality, split.
	EXPECT_EQ(Selected(0), TEXT("1920 x 1080"));
	EXPECT_EQ(Selected(1), TEXT("30 fps"));
	EXPECT_EQ(Selected(2), TEXT("H.264 / MP4"));
	EXPECT_EQ(Selected(3), TEXT("20 Mbps"));
	EXPECT_EQ(Selected(4), TEXT("One file per cut"));
	EXPECT_EQ(Slate->GetComboOptionTexts(Combo(2).ToSharedRef()),
	          (TArray<FString>{TEXT("H.264 / MP4"), TEXT("H.265 / MP4 (unavailable)"), TEXT("ProRes / MOV"),
	                           TEXT("PNG sequence")}));

	const TSharedPtr<STextComboBox> QualityCombo = Combo(3);
	const TSharedPtr<STextComboBox> SplitCombo = Combo(4);
	ASSERT_TRUE(Slate->PickComboOptionWithText(Combo(0).ToSharedRef(), TEXT("3840 x 2160")));
	ASSERT_TRUE(Slate->PickComboOptionWithText(Combo(2).ToSharedRef(), TEXT("H.265 / MP4 (unavailable)")));
	ASSERT_TRUE(Slate->PickComboOptionWithText(SplitCombo.ToSharedRef(), TEXT("Single file, all cuts (unavailable)")));
	Slate->Tick();
	EXPECT_EQ(QualityCombo->GetVisibility(), EVisibility::Visible);
	ASSERT_TRUE(Slate->PickComboOptionWithText(Combo(2).ToSharedRef(), TEXT("ProRes / MOV")));
	Slate->Tick();
	EXPECT_EQ(QualityCombo->GetVisibility(), EVisibility::Collapsed);

	// Selecting the sequence again rebuilds the pane from its record: the values the render will use
	// (the quality box stays hidden for ProRes, so the split box is the fourth one shown).
	ASSERT_TRUE(Slate->ClickText(TEXT("SEQ_Lobby")));
	Slate->Tick();
	Slate->Layout();
	EXPECT_EQ(Selected(0), TEXT("3840 x 2160"));
	EXPECT_EQ(Selected(2), TEXT("ProRes / MOV"));
	EXPECT_EQ(Selected(3), TEXT("One file per cut"));
	EXPECT_TRUE(Slate->FindText(TEXT("01:04")).IsValid());

	TSharedPtr<SEditableTextBox> Name = Slate->FindWidget<SEditableTextBox>();
	ASSERT_TRUE(Name.IsValid());
	EXPECT_EQ(Name->GetText().ToString(), TEXT("{seq}_{cut}_v{version}"));

	// A PNG sequence is rendered but never uploaded, and the pane says so before the click.
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clips)"))), TEXT("Render & Upload (3 clips)"));
	ASSERT_TRUE(Slate->PickComboOptionWithText(Combo(2).ToSharedRef(), TEXT("PNG sequence")));
	Slate->Tick();
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clips)"))), TEXT("Render (3 clips)"));
	EXPECT_TRUE(
	    Slate->FindText(TEXT("PNG sequences are not uploaded: a video version holds one clip file.")).IsValid());
}

TEST_F(FVideoTabTest, TheVersionLabelCountsOnlyTheSequencesOwnCutAssets)
{
	Subsystem->Assets = {MakeAsset(TEXT("a1"), TEXT("SEQ_Lobby-Cam_Wide"), TEXT("video"), 2),
	                     MakeAsset(TEXT("a2"), TEXT("seq_lobby-cam_high"), TEXT("VIDEO"), 4),
	                     // A sequence whose name begins the same way, and an asset of another type.
	                     MakeAsset(TEXT("a3"), TEXT("SEQ_Lobby-B-Cam1"), TEXT("video"), 9),
	                     MakeAsset(TEXT("a4"), TEXT("SEQ_Lobby-Cam_Close"), TEXT("image"), 7)};
	Open();
	ASSERT_TRUE(Slate->ClickText(TEXT("SEQ_Lobby")));
	Slate->Tick();
	Slate->Layout();
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clip(s) selected"))),
	          TEXT("VERSION 4 \u2192 5 \u00B7 3 clip(s) selected"));
	EXPECT_TRUE(Slate->FindText(TEXT("V4")).IsValid());
}

TEST_F(FVideoTabTest, ASequenceThatNoLongerLoadsIsReportedAndTheTabIsIdleAgain)
{
	// Every cut already has its asset, so the click goes straight to the render.
	Subsystem->Assets = {MakeAsset(TEXT("a1"), TEXT("SEQ_Lobby-Cam_Wide"), TEXT("video")),
	                     MakeAsset(TEXT("a2"), TEXT("SEQ_Lobby-Cam_Close"), TEXT("video")),
	                     MakeAsset(TEXT("a3"), TEXT("SEQ_Lobby-Cam_High"), TEXT("video"))};
	TArray<FString> Status;
	Subsystem->OnStatus.AddLambda([&Status](FString Line) { Status.Add(Line); });
	Open();
	ASSERT_TRUE(Slate->ClickText(TEXT("SEQ_Lobby")));
	Slate->Tick();
	Slate->Layout();
	ULevelSequence* Sequence = FindObject<ULevelSequence>(nullptr, TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby"));
	ASSERT_NE(Sequence, nullptr);
	Sequence->Rename(TEXT("SEQ_Lobby_Moved"));

	ASSERT_TRUE(Slate->ClickText(TEXT("Render & Upload (3 clips)")));
	Slate->Tick();
	EXPECT_EQ(Status, (TArray<FString>{TEXT("The sequence 'SEQ_Lobby' could not be loaded. Rescan and try again.")}));
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clips)"))), TEXT("Render & Upload (3 clips)"));
}

TEST_F(FVideoTabTest, TheAddSequenceDialogCreatesAndSelectsANewSequence)
{
	Open();
	// Create with an empty camera name keeps the dialog open; filled, it creates the sequence.
	FHostSlateModal::QueueHandler(
	    [](const TSharedRef<SWindow>& Window)
	    {
		    FHostSlate Dialog(Window->GetContent(), FVector2D(360, 180));
		    TArray<TSharedRef<SEditableTextBox>> Boxes = Dialog.FindWidgets<SEditableTextBox>();
		    ASSERT_EQ(Boxes.Num(), 2);
		    Dialog.TypeInto(Boxes[0], TEXT("Atrium"));
		    Dialog.ClickText(TEXT("Create"));
		    EXPECT_EQ(FHostSlateModal::GetModalWindowCount(), 1);
		    Dialog.TypeInto(Boxes[1], TEXT("CineCam_Main"));
		    Dialog.ClickText(TEXT("Create"));
	    });
	ASSERT_TRUE(Slate->ClickText(TEXT("+ Add sequence manually")));
	Slate->Tick();
	Slate->Layout();
	EXPECT_TRUE(Slate->FindText(TEXT("ATRIUM")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("Cut 1 \u00B7 CineCam_Main")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("1 cut \u00B7 150 f \u00B7 0:06 @ 24 fps")).IsValid());

	// Closing the dialog with its close button creates nothing.
	FHostSlateModal::QueueHandler([](const TSharedRef<SWindow>& Window)
	                              { FHostSlateModal::CloseWithTitleBarButton(Window); });
	ASSERT_TRUE(Slate->ClickText(TEXT("+ Add sequence manually")));
	EXPECT_EQ(FindPackage(nullptr, TEXT("/Game/OstraVideo/Atrium")) != nullptr, true);
}
