// The notes chain, replies and status changes of the editor subsystem on the scripted transport.

#include "NotesTestSupport.h"
#include "Serialization/JsonSerializer.h"

using namespace OstraNotesTest;

namespace
{
	// Builds one note as the service lists it, with status always "open" and both dates set to
	// Date. MetaData goes in as raw JSON, so callers pass an object literal such as a sceneObject
	// name.
	FString NoteJson(const FString& Id, const FString& Type, const FString& Date, const FString& MetaData = TEXT("{}"))
	{
		return FString::Printf(TEXT("{\"id\": \"%s\", \"note_type\": \"%s\", \"status\": \"open\", ")
		                           TEXT("\"date_created\": \"%s\", \"date_modified\": \"%s\", \"meta_data\": %s}"),
		                       *Id, *Type, *Date, *Date, *MetaData);
	}

	// Builds one embed entry at a fixed node. The model is named after its id plus " model", which
	// the first test expects back as the scene object name. Latest becomes the model's summary
	// version, and State lets a test mark a model "deleted".
	FString EmbedJson(const FString& ModelId, int32 Latest, const FString& State = TEXT("live"))
	{
		return FString::Printf(TEXT("{\"node\": \"grid_0/0_0_0\", \"model\": {\"id\": \"%s\", \"name\": \"%s model\", ")
		                           TEXT("\"state\": \"%s\", \"summary\": {\"version\": %d}}}"),
		                       *ModelId, *ModelId, *State, Latest);
	}

	// Flattens notes to their ids in order, so one EXPECT_EQ can check both the content and the
	// order of a whole list.
	TArray<FString> Ids(const TArray<FOstraNote>& Notes)
	{
		TArray<FString> Out;
		for (const FOstraNote& Note : Notes)
		{
			Out.Add(Note.Id);
		}
		return Out;
	}

	class NotesRequestsTest : public NotesTest
	{
	protected:
		/** Signed in, project P with environment ENV active; the project lists two image assets. */
		void StartWithProject()
		{
			// Two copies of ENV differ on purpose: ActiveAsset says latest version 3 and the
			// project list says 4. The first test expects 4, which shows the list is looked up
			// first.
			StartSignedIn();
			Subsystem->ActiveProject.Id = TEXT("P");
			Subsystem->ActiveAsset = MakeAsset(TEXT("ENV"), TEXT("environment"), 3);
			// IMG-X belongs to project Q and must never be asked for notes. IMG2 has type "IMAGE"
			// and project "p" but is still fetched, so type and project matching ignore case.
			FOstraAsset ForeignImage = MakeAsset(TEXT("IMG-X"));
			ForeignImage.ProjectId = TEXT("Q");
			FOstraAsset ShoutedImage = MakeAsset(TEXT("IMG2"), TEXT("IMAGE"), 5);
			ShoutedImage.ProjectId = TEXT("p");
			Subsystem->Assets = {MakeAsset(TEXT("ENV"), TEXT("environment"), 4),
			                     MakeAsset(TEXT("IMG1"), TEXT("image"), 2), ForeignImage, ShoutedImage};
			FollowEvents();
		}

		/** Answers the next request, which must go to Endpoint (after "/ostra/", before the query). */
		void Next(const FString& Endpoint, int32 Code, const FString& Body)
		{
			// Always answers the newest recorded request. The chain therefore has to issue exactly
			// one request at a time and send the next only after the previous answer.
			const int32 Index = FHostHttp::GetNumRecordedRequests() - 1;
			ASSERT_GE(Index, 0);
			const FString Url = Recorded(Index).URL;
			// Adding 7 skips the length of "/ostra/". For example,
			// ".../ostra/assets/ENV/notes?cursor=x" becomes "assets/ENV/notes" once the query is
			// cut below.
			FString Path = Url.RightChop(Url.Find(TEXT("/ostra/")) + 7);
			int32 Query = INDEX_NONE;
			if (Path.FindChar(TEXT('?'), Query))
			{
				Path.LeftInline(Query);
			}
			EXPECT_EQ(Path, Endpoint);
			Answer(Index, Code, Body);
		}

		// The callback counts its calls so each test can check that one fetch reports exactly
		// once, whether it succeeds, fails or is dropped.
		void Fetch(const FString& AssetId)
		{
			Subsystem->FetchNotesAsync(AssetId,
			                           [this](bool bOk, TArray<FOstraNote> List)
			                           {
				                           ++Calls;
				                           bResult = bOk;
				                           Received = MoveTemp(List);
			                           });
		}

		int32 Calls = 0;
		bool bResult = false;
		TArray<FOstraNote> Received;
	};

	TEST_F(NotesRequestsTest, OwnNotesNewestFirstThenModelNotesThenImageNotes)
	{
		StartWithProject();
		// Requests recorded during sign-in are excluded, so the count check below measures only
		// this chain: own notes, versions, embeds, two models and two images, seven in all.
		const int32 First = FHostHttp::GetNumRecordedRequests();
		Fetch(TEXT("ENV"));
		// Note types match ignoring case, so "Comment" is kept. A status_change note and a note
		// without a type are skipped. The rest sort newest first: b (11-05), c (11-03), a (11-01).
		Next(TEXT("assets/ENV/notes"), 200,
		     Page({NoteJson(TEXT("a"), TEXT("comment"), TEXT("2026-11-01T09:00:00Z")),
		           NoteJson(TEXT("b"), TEXT("Comment"), TEXT("2026-11-05T09:00:00Z")),
		           NoteJson(TEXT("skip-type"), TEXT("status_change"), TEXT("2026-11-09T09:00:00Z")),
		           TEXT("{\"id\": \"skip-untyped\", \"date_created\": \"2026-11-09\"}"),
		           NoteJson(TEXT("c"), TEXT("annotation"), TEXT("2026-11-03T09:00:00Z"))}));
		// Embeds are asked for the highest version only, V2 here, not V1.
		Next(TEXT("assets/ENV/versions"), 200,
		     Page({VersionJson(TEXT("V1"), 1, TEXT("")), VersionJson(TEXT("V2"), 2, TEXT(""))}));
		EXPECT_TRUE(Recorded(FHostHttp::GetNumRecordedRequests() - 1).Body.IsEmpty());
		// M3 is "deleted", so only M1 and M2 become embedded model assets. M1 carries latest
		// version 7 into its notes.
		Next(TEXT("assets/ENV/versions/V2/embeds"), 200,
		     FString::Printf(TEXT("[%s, %s, %s]"), *EmbedJson(TEXT("M1"), 7), *EmbedJson(TEXT("M2"), 1),
		                     *EmbedJson(TEXT("M3"), 1, TEXT("deleted"))));
		EXPECT_EQ(Subsystem->EmbeddedModelAssets.Num(), 2);
		// A sceneObject name in meta_data names the note, as with "Armrest". Without one, the
		// model's name is used instead, as with "M1 model".
		Next(TEXT("assets/M1/notes"), 200,
		     Page({NoteJson(TEXT("m-named"), TEXT("comment"), TEXT("2026-12-01"),
		                    TEXT("{\"sceneObject\": {\"name\": \"Armrest\"}}")),
		           NoteJson(TEXT("m-plain"), TEXT("comment"), TEXT("2026-10-01"))}));
		// A failing model keeps neither the chain nor the other lists from going on.
		Next(TEXT("assets/M2/notes"), 500, TEXT("{}"));
		// No event fires before the final image answer. "Notes" is broadcast once, only when the
		// whole chain has finished.
		Next(TEXT("assets/IMG1/notes"), 200, Page({NoteJson(TEXT("i1"), TEXT("comment"), TEXT("2027-01-01"))}));
		EXPECT_TRUE(Events.IsEmpty());
		Next(TEXT("assets/IMG2/notes"), 200, Page({NoteJson(TEXT("i2"), TEXT("annotation"), TEXT("2020-01-01"))}));

		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 7);
		EXPECT_EQ(Calls, 1);
		EXPECT_TRUE(bResult);
		// Groups stay in their order of own notes, then model notes, then image notes, rather than
		// being merged by date. i2, from 2020, still comes after i1, from 2027.
		const TArray<FString> Expected = {TEXT("b"),       TEXT("c"),  TEXT("a"), TEXT("m-named"),
		                                  TEXT("m-plain"), TEXT("i1"), TEXT("i2")};
		EXPECT_EQ(Ids(Received), Expected);
		EXPECT_EQ(Ids(Subsystem->Notes), Expected);
		EXPECT_EQ(Events, TArray<FString>{TEXT("Notes")});

		const TArray<FOstraNote>& Notes = Subsystem->Notes;
		EXPECT_EQ(Notes[0].AssetLatestVersion, 4); // from Assets, before ActiveAsset
		EXPECT_FALSE(Notes[0].bIsModelNote || Notes[0].bIsImageNote);
		EXPECT_TRUE(Notes[3].bIsModelNote);
		EXPECT_EQ(Notes[3].SceneObjectName, TEXT("Armrest"));
		EXPECT_EQ(Notes[4].SceneObjectName, TEXT("M1 model"));
		EXPECT_EQ(Notes[4].AssetLatestVersion, 7);
		EXPECT_TRUE(Notes[5].bIsImageNote && !Notes[5].bIsModelNote);
		EXPECT_EQ(Notes[5].AssetLatestVersion, 2);
		EXPECT_EQ(Notes[6].AssetLatestVersion, 5);
	}

	TEST_F(NotesRequestsTest, WithoutAnAssetOnlyImageNotesAreFetched)
	{
		StartWithProject();
		// Removing index 1 drops IMG1, which leaves ENV, IMG-X and IMG2. Removing index 2 then
		// drops IMG2, so only the foreign image is left and no image in project P remains.
		Subsystem->ActiveAsset = FOstraAsset();
		Subsystem->Assets.RemoveAt(1);
		Subsystem->Assets.RemoveAt(2);
		// A non-empty list is set first to prove that the empty result replaces it rather than
		// being skipped.
		Subsystem->Notes = {FOstraNote()};
		const int32 First = FHostHttp::GetNumRecordedRequests();

		// No image asset in the project: nothing is asked and the empty list is announced at once.
		Fetch(FString());
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First);
		EXPECT_EQ(Calls, 1);
		EXPECT_TRUE(bResult);
		EXPECT_TRUE(Subsystem->Notes.IsEmpty());
		EXPECT_EQ(Events, TArray<FString>{TEXT("Notes")});

		Subsystem->Assets.Add(MakeAsset(TEXT("IMG1")));
		Fetch(FString());
		Next(TEXT("assets/IMG1/notes"), 200, Page({NoteJson(TEXT("i1"), TEXT("comment"), TEXT("2027-01-01"))}));
		EXPECT_EQ(Calls, 2);
		EXPECT_EQ(Ids(Subsystem->Notes), TArray<FString>{TEXT("i1")});
	}

	TEST_F(NotesRequestsTest, AFailedFirstPageChangesNothing)
	{
		StartWithProject();
		FOstraNote Kept;
		Kept.Id = TEXT("kept");
		Subsystem->Notes = {Kept};
		const int32 First = FHostHttp::GetNumRecordedRequests();
		Fetch(TEXT("ENV"));
		// A failed first page stops the chain at once: no further request, a false result and an
		// empty list, with the previous notes left in place and no event.
		Next(TEXT("assets/ENV/notes"), 500, TEXT("{}"));
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 1);
		EXPECT_EQ(Calls, 1);
		EXPECT_FALSE(bResult);
		EXPECT_TRUE(Received.IsEmpty());
		EXPECT_EQ(Ids(Subsystem->Notes), TArray<FString>{TEXT("kept")});
		EXPECT_TRUE(Events.IsEmpty());
	}

	TEST_F(NotesRequestsTest, EmbeddedModelsAreKeptReplacedOrEmptiedByTheEmbedsAnswer)
	{
		struct FCase
		{
			const TCHAR* Name;
			int32 VersionsCode;
			FString Versions;
			int32 EmbedsCode; // 0: no embeds request
			FString Embeds;
			TArray<FString> ExpectedModels;
		};
		const FString OneVersion = Page({VersionJson(TEXT("V1"), 1, TEXT(""))});
		// "no versions" and "versions failed" send no embeds request and keep the old models. A
		// failed embeds answer, or one that is not a JSON array, empties them. A model listed
		// twice is kept once.
		const FCase Cases[] = {
		    {TEXT("no versions"), 200, Page({}), 0, TEXT(""), {TEXT("OLD")}},
		    {TEXT("versions failed"), 500, TEXT("{}"), 0, TEXT(""), {TEXT("OLD")}},
		    {TEXT("embeds failed"), 200, OneVersion, 500, TEXT("{}"), {}},
		    {TEXT("embeds not a list"), 200, OneVersion, 200, TEXT("{\"items\": []}"), {}},
		    {TEXT("same model twice"),
		     200,
		     OneVersion,
		     200,
		     FString::Printf(TEXT("[%s, %s]"), *EmbedJson(TEXT("M1"), 1), *EmbedJson(TEXT("M1"), 1)),
		     {TEXT("M1")}},
		};
		StartWithProject();
		for (const FCase& Case : Cases)
		{
			// Reset every case so that each one starts from the same single model, "OLD".
			Subsystem->EmbeddedModelAssets = {MakeAsset(TEXT("OLD"), TEXT("model"))};
			Calls = 0;
			Fetch(TEXT("ENV"));
			Next(TEXT("assets/ENV/notes"), 200, Page({}));
			Next(TEXT("assets/ENV/versions"), Case.VersionsCode, Case.Versions);
			if (Case.EmbedsCode != 0)
			{
				Next(TEXT("assets/ENV/versions/V1/embeds"), Case.EmbedsCode, Case.Embeds);
			}
			TArray<FString> Models;
			for (const FOstraAsset& Model : Subsystem->EmbeddedModelAssets)
			{
				Models.Add(Model.Id);
			}
			EXPECT_EQ(Models, Case.ExpectedModels) << Case.Name;
			// The models found (if any) are asked for their notes, then the two image assets.
			for (const FString& Model : Models)
			{
				// A model kept from before is not asked for its notes again. Only models taken
				// from this embeds answer are.
				if (Model != TEXT("OLD"))
				{
					Next(FString::Printf(TEXT("assets/%s/notes"), *Model), 200, Page({}));
				}
			}
			Next(TEXT("assets/IMG1/notes"), 200, Page({}));
			Next(TEXT("assets/IMG2/notes"), 200, Page({}));
			EXPECT_EQ(Calls, 1) << Case.Name;
			EXPECT_TRUE(bResult) << Case.Name;
		}
	}

	TEST_F(NotesRequestsTest, AListThatArrivesAfterTheSelectionMovedIsDropped)
	{
		StartWithProject();
		FOstraNote Kept;
		Kept.Id = TEXT("kept");
		Fetch(TEXT("ENV"));
		Next(TEXT("assets/ENV/notes"), 200, Page({NoteJson(TEXT("a"), TEXT("comment"), TEXT("2026"))}));
		Next(TEXT("assets/ENV/versions"), 200, Page({VersionJson(TEXT("V1"), 1, TEXT(""))}));
		// The user picks another asset while the embeds are on their way.
		Subsystem->ActiveAsset = MakeAsset(TEXT("OTHER"), TEXT("environment"));
		Subsystem->EmbeddedModelAssets.Reset();
		Subsystem->Notes = {Kept};
		Events.Reset();
		Next(TEXT("assets/ENV/versions/V1/embeds"), 200, FString::Printf(TEXT("[%s]"), *EmbedJson(TEXT("M1"), 1)));
		// The embeds answer is discarded, yet M1's notes are still requested next, so the chain
		// runs to its end and reports false instead of stopping.
		EXPECT_TRUE(Subsystem->EmbeddedModelAssets.IsEmpty());
		Next(TEXT("assets/M1/notes"), 200, Page({}));
		Next(TEXT("assets/IMG1/notes"), 200, Page({}));
		Next(TEXT("assets/IMG2/notes"), 200, Page({}));
		EXPECT_EQ(Calls, 1);
		EXPECT_FALSE(bResult);
		EXPECT_TRUE(Received.IsEmpty());
		EXPECT_EQ(Ids(Subsystem->Notes), TArray<FString>{TEXT("kept")});
		EXPECT_TRUE(Events.IsEmpty());
	}

	TEST_F(NotesRequestsTest, RepliesAreReadInOrderAndThoseWithoutIdsDropped)
	{
		StartWithProject();
		bool bOk = false;
		TArray<FOstraComment> Replies;
		Subsystem->FetchRepliesAsync(TEXT("N 1"),
		                             [&](bool bInOk, TArray<FOstraComment> In)
		                             {
			                             bOk = bInOk;
			                             Replies = MoveTemp(In);
		                             });
		// The space in the note id is percent-encoded in the path.
		Next(TEXT("notes/N%201/replies"), 200,
		     Page({TEXT("{\"id\": \"r1\", \"body\": \"First\"}"), TEXT("{\"body\": \"no id\"}"),
		           TEXT("{\"id\": \"r2\", \"body\": \"Second\"}")}));
		EXPECT_TRUE(bOk);
		ASSERT_EQ(Replies.Num(), 2);
		EXPECT_EQ(Replies[0].Body, TEXT("First"));
		EXPECT_EQ(Replies[1].Id, TEXT("r2"));

		Subsystem->FetchRepliesAsync(TEXT("N"),
		                             [&](bool bInOk, TArray<FOstraComment> In)
		                             {
			                             bOk = bInOk;
			                             Replies = MoveTemp(In);
		                             });
		// A 404 reports false with an empty list.
		Next(TEXT("notes/N/replies"), 404, TEXT("{}"));
		EXPECT_FALSE(bOk);
		EXPECT_TRUE(Replies.IsEmpty());
	}

	TEST_F(NotesRequestsTest, ChangesAreSentAndRefetchTheNotesOfTheAssetActiveWhenSent)
	{
		struct FCase
		{
			const TCHAR* Status; // null: a reply
			const TCHAR* ExpectedStatus;
			int32 Code;
			bool bAssetActive;
			bool bExpectRefetch;
		};
		// Each case gives the note status sent, the status expected in the body, the reply code,
		// whether an asset is active and whether a refetch should follow. A null status means a
		// reply is sent instead of a toggle. The toggle treats "OPEN" as open and sends
		// "resolved"; anything not "resolved", even an empty or unknown status, goes to "open".
		const FCase Cases[] = {
		    {nullptr, nullptr, 201, true, true},
		    {nullptr, nullptr, 201, false, false},
		    {nullptr, nullptr, 500, true, false},
		    {TEXT("OPEN"), TEXT("resolved"), 200, true, true},
		    {TEXT("resolved"), TEXT("open"), 200, true, true},
		    {TEXT(""), TEXT("open"), 200, true, true},
		    {TEXT("in review"), TEXT("open"), 409, true, false},
		};
		StartWithProject();
		for (const FCase& Case : Cases)
		{
			Subsystem->ActiveAsset = Case.bAssetActive ? MakeAsset(TEXT("ENV"), TEXT("environment")) : FOstraAsset();
			FOstraNote Note;
			Note.Id = TEXT("N");
			Note.Status = Case.Status ? Case.Status : TEXT("open");
			int32 ChangeCalls = 0;
			bool bChanged = false;
			const auto OnDone = [&](bool bOk)
			{
				++ChangeCalls;
				bChanged = bOk;
			};
			const int32 First = FHostHttp::GetNumRecordedRequests();
			if (Case.Status)
			{
				Subsystem->ToggleNoteStatusAsync(Note, OnDone);
			}
			else
			{
				Subsystem->AddReplyAsync(Note, TEXT("Looks \"good\""), OnDone);
			}
			// The change request is the first one recorded after the call. Any refetch can only
			// follow its answer.
			const FHostHttpRecordedRequest Sent = Recorded(First);
			const TSharedPtr<FJsonObject> Body = [&]
			{
				TSharedPtr<FJsonObject> Object;
				FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Sent.GetBodyAsString()), Object);
				return Object;
			}();
			ASSERT_TRUE(Body.IsValid());
			// The body is pretty-printed JSON, with CRLF line breaks and tab indentation.
			EXPECT_TRUE(Sent.GetBodyAsString().Contains(TEXT("\r\n\t\"")));
			if (Case.Status)
			{
				EXPECT_EQ(Sent.Verb, TEXT("PATCH"));
				EXPECT_TRUE(Sent.URL.EndsWith(TEXT("/ostra/notes/N")));
				EXPECT_EQ(Body->Values.Num(), 1);
				EXPECT_EQ(Body->GetStringField(TEXT("status")), FString(Case.ExpectedStatus)) << Case.Status;
			}
			else
			{
				EXPECT_EQ(Sent.Verb, TEXT("POST"));
				EXPECT_TRUE(Sent.URL.EndsWith(TEXT("/ostra/notes/N/replies")));
				EXPECT_EQ(Body->GetStringField(TEXT("body")), TEXT("Looks \"good\""));
				// The reply carries a new id 36 characters long, the length of a hyphenated UUID
				// string.
				EXPECT_EQ(Body->GetStringField(TEXT("id")).Len(), 36);
			}
			Answer(First, Case.Code, TEXT("{}"));
			EXPECT_EQ(ChangeCalls, 1);
			// Codes below 300 count as success, as 200 and 201 do here. 409 and 500 do not.
			EXPECT_EQ(bChanged, Case.Code < 300);
			// A refetch follows only a successful change made while an asset was active.
			EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + (Case.bExpectRefetch ? 2 : 1));
			if (Case.bExpectRefetch)
			{
				EXPECT_TRUE(Recorded(First + 1).URL.Contains(TEXT("/ostra/assets/ENV/notes")));
				// Failing the refetch's first page ends its chain, so the next case starts with
				// nothing in flight.
				Answer(First + 1, 500, TEXT("{}")); // ends the refetch
			}
		}
	}

	TEST_F(NotesRequestsTest, ARefetchForAnAssetNoLongerActiveIsDropped)
	{
		StartWithProject();
		FOstraNote Note;
		Note.Id = TEXT("N");
		Note.Status = TEXT("open");
		bool bChanged = false;
		const int32 First = FHostHttp::GetNumRecordedRequests();
		Subsystem->ToggleNoteStatusAsync(Note, [&](bool bOk) { bChanged = bOk; });
		// The selection moves after sending but before the answer. The refetch still targets ENV,
		// the asset active at send time.
		Subsystem->ActiveAsset = MakeAsset(TEXT("OTHER"), TEXT("environment"));
		Events.Reset();
		Answer(First, 200, TEXT("{}"));
		EXPECT_TRUE(bChanged);
		// The refetch still asks for the asset the change was made on, but its list is not shown.
		Next(TEXT("assets/ENV/notes"), 200, Page({NoteJson(TEXT("a"), TEXT("comment"), TEXT("2026"))}));
		// With no versions, no embeds request follows, and the chain goes straight on to the two
		// image assets.
		Next(TEXT("assets/ENV/versions"), 200, Page({}));
		Next(TEXT("assets/IMG1/notes"), 200, Page({}));
		Next(TEXT("assets/IMG2/notes"), 200, Page({}));
		// Notes stays empty and no event fires, because the finished list belongs to an asset that
		// is no longer active.
		EXPECT_TRUE(Subsystem->Notes.IsEmpty());
		EXPECT_TRUE(Events.IsEmpty());
	}
} // namespace
