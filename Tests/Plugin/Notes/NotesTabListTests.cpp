// The Notes tab's shell, grouping, filters, list and marker controls: headers and empty states, refresh and
// its error line, groups and their names, the filter and search rules, cards and rows, and the marker style.

#include "Editor.h"
#include "Engine/World.h"
#include "Host/HostConfig.h"
#include "Notes/Actors/OstraRenderLocationMarker.h"
#include "NotesTabTestSupport.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SSearchBox.h"
#include "Widgets/Input/SSpinBox.h"

using namespace OstraNotesTabTest;
using Access = FOstraNotesTabTestAccess;

namespace
{
	// Checks what the Notes tab shows for given notes, filters and session state, through its
	// test-access hooks and its Slate widget tree. Each test opens the tab with Open, feeds notes
	// with SetNotes or with scripted HTTP replies, and then reads either the tab's grouping or the
	// text and buttons found by the Slate helper. Groups flattens the camera groups and then the
	// model groups into one string per group. A test can then compare the whole grouping, and its
	// order, in a single assertion. Settle pumps pending work before assertions that depend on a
	// fetch.
	class NotesTabListTest : public NotesTabTest
	{
	protected:
		/** Keys (or scene objects) of the tab's groups with their note ids, as "key: id id". */
		TArray<FString> Groups()
		{
			// Camera groups are added first and model groups after them, and every expected array
			// in these tests relies on that order.
			TArray<FString> Out;
			for (const FOstraNotesFlow::FCameraGroup& Group : Access::CameraGroups(*Tab))
			{
				// Each camera line carries both the grouping key and the label, e.g. "node-a (Cam
				// A): n1 n2", so a test sees the key and the name chosen for it.
				FString Line = Group.Key + TEXT(" (") + Group.DisplayName + TEXT("):");
				for (const TSharedPtr<FOstraNote>& Note : Group.Notes)
				{
					Line += TEXT(" ") + Note->Id;
				}
				Out.Add(Line);
			}
			for (const FOstraNotesFlow::FModelNoteGroup& Group : Access::ModelGroups(*Tab))
			{
				// Model lines print only the scene object name, so a note with an empty name gives
				// "model : m3".
				FString Line = TEXT("model ") + Group.SceneObjectName + TEXT(":");
				for (const TSharedPtr<FOstraNote>& Note : Group.Notes)
				{
					Line += TEXT(" ") + Note->Id;
				}
				Out.Add(Line);
			}
			return Out;
		}
	};

	TEST_F(NotesTabListTest, HeaderAndEmptyStatesFollowTheActiveAssetAndTheGroups)
	{
		// This is the text shown when no asset is active and no image notes are loaded.
		const FString NoAsset = TEXT("No notes yet. Select an asset from the Project tab to view its notes, or add a "
		                             "note to one of this project's photos.");
		Open();
		EXPECT_TRUE(Slate->FindText(TEXT("Notes")).IsValid());
		EXPECT_TRUE(Slate->FindText(NoAsset).IsValid());
		EXPECT_FALSE(Slate->FindText(TEXT("No notes found for this asset.")).IsValid());
		// No asset: nothing was fetched at construction.
		EXPECT_EQ(Requested(), TArray<FString>());

		// Notes left on the project's photos show without an asset, and take the place of the empty text.
		FOstraNote Photo = MakeNote(TEXT("n1"), TEXT("Sky"));
		// An image note on its own replaces the no-asset text, with no asset selected.
		Photo.bIsImageNote = true;
		SetNotes({Photo});
		EXPECT_FALSE(Slate->FindText(NoAsset).IsValid());

		SelectAsset();
		// The only note is resolved and the Resolved chip is off, so the filter hides it and the
		// asset's empty text shows.
		SetNotes({MakeNote(TEXT("n2"), TEXT("Done"), TEXT("node-a"), TEXT("RESOLVED"))});
		// The header puts the name of the asset that SelectAsset made active after a middle dot.
		EXPECT_TRUE(Slate->FindText(TEXT("Notes  \u00B7  Lobby")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("No notes found for this asset.")).IsValid());
		EXPECT_FALSE(Slate->FindText(NoAsset).IsValid());

		// The refresh button follows the session.
		const TSharedPtr<SButton> Refresh = Slate->FindButtonWithText(TEXT("\u21BB  Refresh"));
		ASSERT_TRUE(Refresh.IsValid());
		EXPECT_TRUE(Refresh->IsEnabled());
		// The test checks right after logging out, with no layout pass in between, that the button
		// is already disabled.
		Subsystem->LogoutAsync();
		EXPECT_FALSE(Refresh->IsEnabled());
	}

	TEST_F(NotesTabListTest, RefreshFetchesTheActiveAssetAndAFailureShowsUntilTheNextSuccess)
	{
		// bFail is captured by reference, so setting it false later changes the reply to the
		// refresh without scripting again.
		bool bFail = true;
		FHostHttp::SetScript(
		    [&bFail](const FHostHttpRecordedRequest& Request, FHostHttpScriptedReply& Reply)
		    {
			    // Only the notes URL of asset A gets a note; any other request gets an empty page.
			    const FString Items = Request.URL.Contains(TEXT("/assets/A/notes"))
			                              ? TEXT("[{\"id\": \"n1\", \"name\": \"Light\", \"status\": \"open\", "
			                                     "\"note_type\": \"comment\"}]")
			                              : TEXT("[]");
			    Reply = bFail ? FHostHttpScriptedReply::Json(500, TEXT("{}"))
			                  : FHostHttpScriptedReply::Json(
			                        200, FString::Printf(TEXT("{\"items\": %s, \"next\": null}"), *Items));
			    return true;
		    });
		SelectAsset();
		Open();
		Settle();
		// The guard makes an empty request list fail the comparison instead of indexing out of
		// range.
		EXPECT_EQ(Requested().Num() > 0 ? Requested()[0] : FString(), TEXT("GET assets/A/notes"));
		EXPECT_TRUE(Slate->FindText(TEXT("Failed to load notes.")).IsValid());

		bFail = false;
		ASSERT_TRUE(Slate->ClickText(TEXT("\u21BB  Refresh")));
		Settle();
		EXPECT_FALSE(Slate->FindText(TEXT("Failed to load notes.")).IsValid());
		// The fetched note has no node, so it lands in the (unknown) group, whose card title is
		// drawn in capitals.
		EXPECT_TRUE(Slate->FindText(TEXT("(UNKNOWN)")).IsValid());
	}

	TEST_F(NotesTabListTest, NotesGroupByNodeImageAndSceneObject)
	{
		SelectAsset();
		// Asset a1 is an image named Facade, so the photo group for a1 shows that name. Asset a9
		// is not in the list and falls back to its key "image:a9".
		Subsystem->Assets = {OstraDashboardTest::MakeAsset(TEXT("a1"), TEXT("Facade"), TEXT("image"))};
		FOstraNote Photo = MakeNote(TEXT("p1"), TEXT("Sky"));
		Photo.bIsImageNote = true;
		Photo.AssetId = TEXT("a1");
		// Stray copies Photo but points at an asset the subsystem does not list.
		FOstraNote Stray = Photo;
		Stray.Id = TEXT("p2");
		Stray.AssetId = TEXT("a9");
		FOstraNote Arm = MakeNote(TEXT("m1"), TEXT("Arm"), TEXT("node-a"));
		Arm.bIsModelNote = true;
		Arm.SceneObjectName = TEXT("Armrest");
		FOstraNote Arm2 = Arm;
		Arm2.Id = TEXT("m2");
		// This name differs only in case, and the expectation puts it in the Armrest group, which
		// keeps the first spelling.
		Arm2.SceneObjectName = TEXT("ARMREST");
		FOstraNote Unnamed = Arm;
		Unnamed.Id = TEXT("m3");
		// With an empty scene object name, this model note forms its own group with an empty name.
		Unnamed.SceneObjectName.Empty();
		Open();
		// Groups appear in the order their first note arrives. Node keys match without regard to
		// case: "NODE-A" joins "node-a". Notes with no node share "(unknown)".
		SetNotes({MakeNote(TEXT("n1"), TEXT("One"), TEXT("node-a")), MakeNote(TEXT("n2"), TEXT("Two"), TEXT("NODE-A")),
		          Arm, MakeNote(TEXT("n3"), TEXT("Three"), TEXT("node-b")), MakeNote(TEXT("n4"), TEXT("Four")), Photo,
		          Stray, MakeNote(TEXT("n5"), TEXT("Five")), Arm2, Unnamed});
		EXPECT_EQ(Groups(),
		          (TArray<FString>{TEXT("node-a (node-a): n1 n2"), TEXT("node-b (node-b): n3"),
		                           TEXT("(unknown) ((unknown)): n4 n5"), TEXT("image:a1 (Facade): p1"),
		                           TEXT("image:a9 (image:a9): p2"), TEXT("model Armrest: m1 m2"), TEXT("model : m3")}));

		// The name of the card that holds a note; none for a note the groups do not hold.
		const TArray<FOstraNotesFlow::FModelNoteGroup>& Models = Access::ModelGroups(*Tab);
		// Models[1] is the group with the empty name, which the tab names "(unknown object)".
		EXPECT_EQ(Access::GroupName(*Tab, Models[1].Notes[0]), TEXT("(unknown object)"));
		EXPECT_EQ(Access::GroupName(*Tab, Models[0].Notes[1]), TEXT("Armrest"));
		// A new shared copy of Photo, not the pointer the group holds, still resolves to the asset
		// name Facade.
		EXPECT_EQ(Access::GroupName(*Tab, MakeShared<FOstraNote>(Photo)), TEXT("Facade"));
		EXPECT_EQ(Access::GroupName(*Tab, MakeShared<FOstraNote>(MakeNote(TEXT("x"), TEXT("X")))), FString());
		// A null pointer is accepted and yields an empty string.
		EXPECT_EQ(Access::GroupName(*Tab, nullptr), FString());
		// The unnamed model card's title is drawn in capitals.
		EXPECT_TRUE(Slate->FindText(TEXT("(UNKNOWN OBJECT)")).IsValid());
	}

	TEST_F(NotesTabListTest, PositionedGroupsTakeTheLabelOfTheRenderLocationMarkerThere)
	{
		UWorld* World = GEditor->GetEditorWorldContext().World();
		ASSERT_TRUE(World);
		const auto Place = [World](const FVector& Location, const FString& Label)
		{
			AOstraRenderLocationMarker* Marker =
			    World->SpawnActor<AOstraRenderLocationMarker>(Location, FRotator::ZeroRotator);
			Marker->SetActorLabel(Label);
		};
		// Note (1.5, 2.25, 0.1) m is level (225, 150, 10) cm.
		Place(FVector(225.5, 150, 10), TEXT("Rounds away"));
		Place(FVector(225.4, 149.6, 10.0), TEXT("Cam A"));
		// Old and Newer both round to (500, 0, 0), which is where note (0, 5, 0) m lands, and the
		// expectation takes Newer, the one spawned later.
		Place(FVector(500, 0, 0), TEXT("Old"));
		Place(FVector(500.2, 0, 0), TEXT("Newer"));
		const auto Positioned = [](const FString& Id, const FString& NodeId, float X, float Y, float Z)
		{
			FOstraNote Note = MakeNote(Id, Id, NodeId);
			Note.bHasPosition = true;
			Note.PosX = X, Note.PosY = Y, Note.PosZ = Z;
			return Note;
		};
		SelectAsset();
		Open();
		// node-a's group takes Cam A, the label at its first note n1, although n2 stands at
		// Newer's spot. n3 has no node but still gives the (unknown) group a label. n4 matches no
		// marker and keeps its key as its name.
		SetNotes({Positioned(TEXT("n1"), TEXT("node-a"), 1.5f, 2.25f, 0.1f),
		          Positioned(TEXT("n2"), TEXT("node-a"), 0.f, 5.f, 0.f),
		          Positioned(TEXT("n3"), TEXT(""), 0.f, 5.f, 0.f),
		          Positioned(TEXT("n4"), TEXT("node-z"), 9.f, 9.f, 9.f)});
		EXPECT_EQ(Groups(), (TArray<FString>{TEXT("node-a (Cam A): n1 n2"), TEXT("(unknown) (Newer): n3"),
		                                     TEXT("node-z (node-z): n4")}));
	}

	TEST_F(NotesTabListTest, TitlesOfUnnamedNotes)
	{
		struct FCase
		{
			const TCHAR* Name;
			const TCHAR* Type;
			int32 Strokes;
			const TCHAR* Title;
		};
		// A name wins over any generated title, and the type matches without regard to case. A
		// count of 0 leaves the count out, and 1 uses the singular "stroke". An unnamed comment
		// gets an empty title.
		const FCase Cases[] = {
		    {TEXT("Named"), TEXT("annotation"), 3, TEXT("Named")},
		    {TEXT(""), TEXT("annotation"), 0, TEXT("Annotation")},
		    {TEXT(""), TEXT("ANNOTATION"), 1, TEXT("Annotation (1 stroke)")},
		    {TEXT(""), TEXT("annotation"), 3, TEXT("Annotation (3 strokes)")},
		    {TEXT(""), TEXT("comment"), 2, TEXT("")},
		};
		Open();
		for (const FCase& Case : Cases)
		{
			FOstraNote Note = MakeNote(TEXT("n"), Case.Name);
			Note.NoteType = Case.Type;
			Note.StrokeCount = Case.Strokes;
			// The title comes straight from the tab through the access hook, with no widgets
			// involved.
			EXPECT_EQ(Access::Title(*Tab, Note), Case.Title) << Case.Type << Case.Strokes;
		}
	}

	TEST_F(NotesTabListTest, FilterAndSearchRules)
	{
		struct FCase
		{
			const TCHAR* What;
			bool bResolved;
			bool bAssigned;
			const TCHAR* Search;
			const TCHAR* UserId;
			FOstraNote Note;
			bool bPasses;
		};
		// Every case starts from one note named "Window frame" at version 2, so search words like
		// "frame" and "v2" have something to match.
		const auto With = [](TFunction<void(FOstraNote&)> Change)
		{
			FOstraNote Note = MakeNote(TEXT("n"), TEXT("Window frame"));
			Note.AssetVersion = 2;
			Change(Note);
			return Note;
		};
		const auto Same = [](FOstraNote&) {};
		// Resolved notes, whatever their case, are hidden unless the Resolved chip is on, and an
		// empty status counts as open. Assigned to me compares ids without regard to case; with an
		// empty user id, only notes with an empty assignee pass. Search covers title, author and
		// "v" plus the version, without regard to case. A search of only spaces hides a note
		// unless its title holds those spaces.
		const FCase Cases[] = {
		    {TEXT("resolved hidden"), false, false, TEXT(""), TEXT("u1"),
		     With([](FOstraNote& N) { N.Status = TEXT("Resolved"); }), false},
		    {TEXT("empty status shown"), false, false, TEXT(""), TEXT("u1"),
		     With([](FOstraNote& N) { N.Status.Empty(); }), true},
		    {TEXT("resolved chip adds"), true, false, TEXT(""), TEXT("u1"),
		     With([](FOstraNote& N) { N.Status = TEXT("resolved"); }), true},
		    {TEXT("resolved chip keeps open"), true, false, TEXT(""), TEXT("u1"), With(Same), true},
		    {TEXT("assigned, other case"), false, true, TEXT(""), TEXT("u1"),
		     With([](FOstraNote& N) { N.AssigneeId = TEXT("U1"); }), true},
		    {TEXT("unassigned hidden"), false, true, TEXT(""), TEXT("u1"), With(Same), false},
		    {TEXT("no user: unassigned shown"), false, true, TEXT(""), TEXT(""), With(Same), true},
		    {TEXT("no user: assigned hidden"), false, true, TEXT(""), TEXT(""),
		     With([](FOstraNote& N) { N.AssigneeId = TEXT("u2"); }), false},
		    {TEXT("title"), false, false, TEXT("FRAME"), TEXT("u1"), With(Same), true},
		    {TEXT("author"), false, false, TEXT("review"), TEXT("u1"), With(Same), true},
		    {TEXT("version"), false, false, TEXT("v2"), TEXT("u1"), With(Same), true},
		    {TEXT("version trimmed"), false, false, TEXT(" V2 "), TEXT("u1"), With(Same), true},
		    {TEXT("other version"), false, false, TEXT("v3"), TEXT("u1"), With(Same), false},
		    {TEXT("title with v2, untrimmed only"), false, false, TEXT(" V2 "), TEXT("u1"),
		     With(
		         [](FOstraNote& N)
		         {
			         // The name holds "v2" only inside "rev2", and the version is 1, so only the
			         // title can match. The untrimmed " V2 " misses the title, while the version
			         // check trims the text first.
			         N.Name = TEXT("rev2 glass");
			         N.AssetVersion = 1;
		         }),
		     false},
		    {TEXT("title with v2"), false, false, TEXT("v2"), TEXT("u1"),
		     With(
		         [](FOstraNote& N)
		         {
			         N.Name = TEXT("rev2 glass");
			         N.AssetVersion = 1;
		         }),
		     true},
		    {TEXT("generated title"), false, false, TEXT("annotation"), TEXT("u1"),
		     With(
		         [](FOstraNote& N)
		         {
			         // The name is empty, so the search finds "annotation" in the generated title
			         // "Annotation (2 strokes)".
			         N.Name.Empty();
			         N.NoteType = TEXT("annotation");
			         N.StrokeCount = 2;
		         }),
		     true},
		    {TEXT("spaces only"), false, false, TEXT("  "), TEXT("u1"), With(Same), false},
		    {TEXT("spaces in the title"), false, false, TEXT("  "), TEXT("u1"),
		     With([](FOstraNote& N) { N.Name = TEXT("a  b"); }), true},
		    {TEXT("replies not searched"), false, false, TEXT("hello"), TEXT("u1"),
		     With(
		         [](FOstraNote& N)
		         {
			         // Both a reply body and the raw JSON hold the search word, yet the note
			         // fails, so neither is searched.
			         N.Replies.AddDefaulted_GetRef().Body = TEXT("hello");
			         N.RawJson = TEXT("hello");
		         }),
		     false},
		};
		Open();
		for (const FCase& Case : Cases)
		{
			// Filters are set directly and Passes takes an explicit user id, so no session and no
			// chips take part.
			Access::SetFilters(*Tab, Case.bResolved, Case.bAssigned, Case.Search);
			EXPECT_EQ(Access::Passes(*Tab, Case.Note, Case.UserId), Case.bPasses) << Case.What;
		}
	}

	TEST_F(NotesTabListTest, ChipsAndSearchNarrowTheListAndAnAssetChangeTurnsTheChipsOff)
	{
		SelectAsset();
		FOstraNote Mine = MakeNote(TEXT("n2"), TEXT("Mine"), TEXT("node-b"));
		Mine.AssigneeId = TEXT("u1");
		Open();
		// n3 is resolved and starts hidden; n2 is assigned to u1, the user the chip compares
		// against.
		SetNotes({MakeNote(TEXT("n1"), TEXT("Lamp"), TEXT("node-a")), Mine,
		          MakeNote(TEXT("n3"), TEXT("Old"), TEXT("node-a"), TEXT("resolved"))});
		// Cards start collapsed: the rows are built but hidden.
		EXPECT_FALSE(Slate->FindText(TEXT("Lamp")).IsValid());
		EXPECT_EQ(Groups(), (TArray<FString>{TEXT("node-a (node-a): n1"), TEXT("node-b (node-b): n2")}));

		// Turning on Resolved adds n3 to node-a after n1.
		ASSERT_TRUE(Slate->ClickText(TEXT("Resolved")));
		EXPECT_EQ(Groups(), (TArray<FString>{TEXT("node-a (node-a): n1 n3"), TEXT("node-b (node-b): n2")}));
		ASSERT_TRUE(Slate->ClickText(TEXT("Assigned to me")));
		// With both chips on, only n2, assigned to the user, remains.
		EXPECT_EQ(Groups(), (TArray<FString>{TEXT("node-b (node-b): n2")}));

		// Searching opens every card while it lasts.
		ASSERT_TRUE(Slate->ClickText(TEXT("Assigned to me")));
		const TSharedPtr<SSearchBox> Search = Slate->FindWidget<SSearchBox>();
		ASSERT_TRUE(Search.IsValid());
		// "lam" matches "Lamp" without regard to case, and with the chips off only n1 remains. Its
		// card opens, so the row text becomes findable.
		ASSERT_TRUE(Slate->TypeInto(Search.ToSharedRef(), TEXT("lam")));
		EXPECT_EQ(Groups(), (TArray<FString>{TEXT("node-a (node-a): n1")}));
		EXPECT_TRUE(Slate->FindText(TEXT("Lamp")).IsValid());

		// Another asset: chips off, search kept.
		Subsystem->OnAssetsChanged.Broadcast();
		Settle();
		// n4 is resolved and has "Lamp" in its title. It stays hidden, which shows the Resolved
		// chip went off while the search still applies.
		SetNotes({MakeNote(TEXT("n1"), TEXT("Lamp"), TEXT("node-a")), Mine,
		          MakeNote(TEXT("n4"), TEXT("Lamp post"), TEXT("node-c"), TEXT("resolved"))});
		EXPECT_EQ(Groups(), (TArray<FString>{TEXT("node-a (node-a): n1")}));
		ASSERT_TRUE(Search->HostGetClearButton().IsValid());
		// Clearing the search brings n2 back and closes the cards again, so "Lamp" is no longer
		// found.
		ASSERT_TRUE(Slate->Click(Search->HostGetClearButton().ToSharedRef()));
		EXPECT_EQ(Groups(), (TArray<FString>{TEXT("node-a (node-a): n1"), TEXT("node-b (node-b): n2")}));
		EXPECT_FALSE(Slate->FindText(TEXT("Lamp")).IsValid());
	}

	TEST_F(NotesTabListTest, CardsSummariseTheirNotesAndRowsShowTitleAuthorAndVersion)
	{
		SelectAsset();
		// Old is one version behind the latest and has no author, so its row shows UNKNOWN and an
		// outdated version label.
		FOstraNote Old = MakeNote(TEXT("n1"), TEXT("Lamp"), TEXT("node-a"));
		Old.AssetVersion = 2;
		Old.AssetLatestVersion = 3;
		Old.AuthorName.Empty();
		FOstraNote Current = MakeNote(TEXT("n2"), TEXT(""), TEXT("node-a"));
		Current.NoteType = TEXT("annotation");
		Current.StrokeCount = 3;
		Current.AssetVersion = 3;
		Current.AssetLatestVersion = 3;
		// Node-a's summary shows this date, "APR 1, 2025", because it is the latest date among its
		// notes.
		Current.DateModified = TEXT("2025-04-01T08:00:00Z");
		FOstraNote Done1 = MakeNote(TEXT("n3"), TEXT("Done"), TEXT("node-b"), TEXT("resolved"));
		FOstraNote Done2 = MakeNote(TEXT("n4"), TEXT("Done too"), TEXT("node-b"), TEXT("Resolved"));
		Done2.DateModified = TEXT("Tuesday afternoon");
		FOstraNote Plain = MakeNote(TEXT("n5"), TEXT("No node"));
		Open();
		// The Resolved chip goes on before the notes arrive, so both resolved notes count in
		// node-b's card.
		ASSERT_TRUE(Slate->ClickText(TEXT("Resolved")));
		SetNotes({Old, Current, Done1, Done2, Plain});

		// Node-a's two notes are both open, giving "[2 OPEN]"; node-b's resolved pair gives "[ALL
		// RESOLVED]".
		EXPECT_TRUE(Slate->FindText(TEXT("[2 OPEN]")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("2 NOTES  \u00B7  UPDATED APR 1, 2025")).IsValid());
		// "Tuesday af" is greater than any ISO date and is shown cut to 10 characters.
		EXPECT_TRUE(Slate->FindText(TEXT("2 NOTES  \u00B7  UPDATED TUESDAY AF")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("[ALL RESOLVED]")).IsValid());
		// Plain's own card shows the date MakeNote gives by default.
		EXPECT_TRUE(Slate->FindText(TEXT("1 NOTE  \u00B7  UPDATED MAR 5, 2025")).IsValid());
		// The section chip counts open notes only.
		EXPECT_TRUE(Slate->FindText(TEXT("CAMERA")).IsValid());
		// The count 3 covers Old, Current and Plain; the resolved pair is left out.
		EXPECT_TRUE(Slate->FindText(TEXT("3")).IsValid());
		// With no model notes, the MODEL section is not built.
		EXPECT_FALSE(Slate->FindText(TEXT("MODEL")).IsValid());

		ASSERT_TRUE(Slate->ClickText(TEXT("NODE-A")));
		EXPECT_TRUE(Slate->FindText(TEXT("01")).IsValid());
		// Current has no name, so its row shows the generated annotation title after a pencil
		// glyph.
		EXPECT_TRUE(Slate->FindText(TEXT("\u270E  Annotation (3 strokes)")).IsValid());
		// Old's empty author shows as UNKNOWN, followed by the date in capitals.
		EXPECT_TRUE(Slate->FindText(TEXT("UNKNOWN  \u00B7  MAR 5, 2025")).IsValid());
		const TSharedPtr<STextBlock> Outdated = Slate->FindText(TEXT("v2 of 3"));
		ASSERT_TRUE(Outdated.IsValid());
		// A row whose version is behind the latest is drawn red; the latest version, "v3", is
		// drawn grey.
		EXPECT_EQ(Outdated->GetColorAndOpacity().GetSpecifiedColor(), FLinearColor(0.65f, 0.06f, 0.01f));
		const TSharedPtr<STextBlock> Latest = Slate->FindText(TEXT("v3"));
		ASSERT_TRUE(Latest.IsValid());
		EXPECT_EQ(Latest->GetColorAndOpacity().GetSpecifiedColor(), FLinearColor(0.4f, 0.4f, 0.4f));

		// A note without a node has a frame button and no preview button.
		ASSERT_TRUE(Slate->ClickText(TEXT("(UNKNOWN)")));
		int32 Previews = 0, Frames = 0;
		for (const TSharedRef<SButton>& Button : Slate->FindWidgets<SButton>())
		{
			// Node-a's two rows each have a preview button, and all three visible rows, Plain
			// included, have a frame button.
			Previews += Button->GetToolTipText().ToString() == TEXT("Preview panorama in the Ostra Viewer") ? 1 : 0;
			Frames += Button->GetToolTipText().ToString() == TEXT("Frame marker in viewport") ? 1 : 0;
		}
		EXPECT_EQ(Previews, 2);
		EXPECT_EQ(Frames, 3);

		// A second click closes the card again.
		ASSERT_TRUE(Slate->ClickText(TEXT("NODE-A")));
		// Closing the card hides its rows again, so "Lamp" is not found.
		EXPECT_FALSE(Slate->FindText(TEXT("Lamp")).IsValid());
	}

	TEST_F(NotesTabListTest, CollapsingASectionHidesItsCardsUntilASearch)
	{
		SelectAsset();
		FOstraNote Arm = MakeNote(TEXT("m1"), TEXT("Arm"));
		Arm.bIsModelNote = true;
		Arm.SceneObjectName = TEXT("Armrest");
		Open();
		SetNotes({MakeNote(TEXT("n1"), TEXT("Lamp"), TEXT("node-a")), Arm});
		ASSERT_TRUE(Slate->FindText(TEXT("NODE-A")).IsValid());
		// Clicking the CAMERA section header hides its cards while the model card stays visible.
		ASSERT_TRUE(Slate->ClickText(TEXT("CAMERA")));
		EXPECT_FALSE(Slate->FindText(TEXT("NODE-A")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("ARMREST")).IsValid());
		// Any search, even one letter, shows the collapsed section's cards again.
		ASSERT_TRUE(Slate->TypeInto(Slate->FindWidget<SSearchBox>().ToSharedRef(), TEXT("a")));
		EXPECT_TRUE(Slate->FindText(TEXT("NODE-A")).IsValid());
	}

	TEST_F(NotesTabListTest, MarkerControlsEditTheSubsystemsStyle)
	{
		Open();
		TArray<TSharedRef<SSpinBox<float>>> Spins = Slate->FindWidgets<SSpinBox<float>>();
		// Four float spin boxes are expected; the cases below refer to them by index.
		ASSERT_EQ(Spins.Num(), 4);
		const auto Type = [this](const TSharedRef<SSpinBox<float>>& Spin, const FString& Value)
		{
			ASSERT_TRUE(Slate->TypeInto(Spin, Value));
			Slate->PressEnter();
		};
		// Typing 2 in the first field sets both IconScale and TextScale to 2.
		Type(Spins[0], TEXT("2"));
		EXPECT_EQ(Subsystem->GetNoteMarkerStyle().IconScale, 2.f);
		EXPECT_EQ(Subsystem->GetNoteMarkerStyle().TextScale, 2.f);
		// The third field then changes TextScale alone, and the first field keeps showing 2.
		Type(Spins[2], TEXT("3.5"));
		EXPECT_EQ(Subsystem->GetNoteMarkerStyle().TextScale, 3.5f);
		EXPECT_EQ(Spins[0]->GetValue(), 2.f);
		// 500 is held to 200 cm.
		Type(Spins[3], TEXT("500"));
		EXPECT_EQ(Subsystem->GetNoteMarkerStyle().TextOffsetCm, 200.f);
		// 0.1 is raised to 0.5, and the field then shows the clamped value rather than what was
		// typed.
		Type(Spins[1], TEXT("0.1"));
		EXPECT_EQ(Subsystem->GetNoteMarkerStyle().IconScale, 0.5f);
		EXPECT_EQ(Subsystem->GetNoteMarkerStyle().TextSideOffsetCm, 15.f);
		EXPECT_EQ(Spins[1]->GetValue(), 0.5f);

		// Without an editor the fields show 1 and change nothing.
		FHostEditor::Shutdown();
		// A layout pass makes the fields read their values again, and with no editor they fall
		// back to 1.
		Slate->Layout();
		for (const TSharedRef<SSpinBox<float>>& Spin : Spins)
		{
			EXPECT_EQ(Spin->GetValue(), 1.f);
		}
		// Type still asserts that the keystrokes land, even though no style exists to receive the
		// value.
		Type(Spins[0], TEXT("4"));
	}
} // namespace
