// Storage downloads of the editor subsystem on the scripted transport: the exchange with its JSON
// redirect, the failures, thumbnails and the files of the versions notes were left on.

#include "NotesTestSupport.h"
#include "Core/OstraPluginRelease.h"
#include "Core/OstraDownloadSink.h"
#include "Host/HostLogCapture.h"

using namespace OstraNotesTest;

namespace
{
	// Fixture for thumbnail downloads. First and Result are shared by every case of a loop, so
	// each case resets both before it starts; otherwise Calls and the request indexes would count
	// the calls and requests of earlier cases.
	class StorageDownloadTest : public NotesTest
	{
	protected:
		/** Starts a thumbnail download of a path; the first request is the storage request. */
		void FetchThumbnail(const FString& Path)
		{
			// Only ThumbnailPath varies between cases. The asset id stays the same, so the storage
			// URL depends on the path alone.
			FOstraAsset Asset = MakeAsset(TEXT("A"));
			Asset.ThumbnailPath = Path;
			Subsystem->FetchThumbnailAsync(Asset, Result.Callback());
		}

		// This is the number of recorded requests just before a fetch. Recorded(First) is then
		// that fetch's storage request, and First + 1 is a request that follows a JSON answer.
		int32 First = 0;
		// Calls counts how often the download callback fired. The tests expect exactly 1 on
		// success and on failure alike, so a callback that fires twice or never is caught.
		FBytesResult Result;
	};

	// The space in the path goes out as %20. The request carries exactly two headers: the session
	// id S1 as Authorization, and the plug-in release header.
	TEST_F(StorageDownloadTest, AFileAnswerGivesItsBytesWithOnlyTheSessionAndReleaseHeaders)
	{
		StartSignedIn();
		First = FHostHttp::GetNumRecordedRequests();
		FetchThumbnail(TEXT("O/P/A/V/thumb one.jpg"));
		// One fetch sends exactly one request to storage before it is answered.
		ASSERT_EQ(FHostHttp::GetNumRecordedRequests(), First + 1);
		const FHostHttpRecordedRequest Sent = Recorded(First);
		EXPECT_EQ(Sent.Verb, TEXT("GET"));
		EXPECT_EQ(Sent.URL, TEXT("https://review.ostra.example/storage/O/P/A/V/thumb%20one.jpg"));
		ASSERT_EQ(Sent.Headers.Num(), 2);
		EXPECT_EQ(Sent.GetHeader(TEXT("Authorization")), TEXT("S1"));
		EXPECT_EQ(Sent.GetHeader(FOstraPluginRelease::HeaderName), FOstraPluginRelease::HeaderValue());

		// The body starts with two non-ASCII bytes. The callback must hand them back unchanged.
		AnswerBytes(First, 200, Bytes("\xFF\xD8jpeg"), TEXT("image/jpeg"));
		EXPECT_EQ(Result.Calls, 1);
		EXPECT_TRUE(Result.bOk);
		EXPECT_EQ(Result.Bytes, Bytes("\xFF\xD8jpeg"));
	}

	// One row of the redirect table. FirstBody is sent as the storage answer with ContentType, and
	// SecondCode and SecondBody answer the request to the URL that body names.
	struct FRedirectCase
	{
		const TCHAR* Name;
		const TCHAR* ContentType;
		const char* FirstBody;
		int32 SecondCode; // 0: no second request is expected
		const char* SecondBody;
		bool bExpectOk;
	};

	TEST_F(StorageDownloadTest, AJsonAnswerIsFollowedOnceToItsUrlWithoutTheSession)
	{
		// A JSON answer is followed only once. In "second answer is JSON again" the JSON bytes
		// themselves are the result. Plain http to another host gets no second request, while
		// loopback http does.
		const FRedirectCase Cases[] = {
		    {TEXT("https redirect"), TEXT("application/json"), "{\"url\": \"https://files.example/t/1\"}", 200, "GLB",
		     true},
		    {TEXT("content type with case and charset"), TEXT("Application/JSON; charset=utf-8"),
		     "{\"url\": \"https://files.example/t/1\"}", 200, "GLB", true},
		    {TEXT("loopback redirect"), TEXT("application/json"), "{\"url\": \"http://127.0.0.1:9/_direct/t\"}", 200,
		     "GLB", true},
		    {TEXT("second answer not found"), TEXT("application/json"), "{\"url\": \"https://files.example/t/1\"}", 404,
		     "", false},
		    {TEXT("second answer empty"), TEXT("application/json"), "{\"url\": \"https://files.example/t/1\"}", 200, "",
		     false},
		    {TEXT("second answer is JSON again"), TEXT("application/json"), "{\"url\": \"https://files.example/t/1\"}",
		     200, "{\"url\": \"https://files.example/t/2\"}", true},
		    {TEXT("empty url"), TEXT("application/json"), "{\"url\": \"\"}", 0, "", false},
		    {TEXT("no url"), TEXT("application/json"), "{\"link\": \"https://files.example/t/1\"}", 0, "", false},
		    {TEXT("not an object"), TEXT("application/json"), "[\"https://files.example/t/1\"]", 0, "", false},
		    {TEXT("plain http elsewhere"), TEXT("application/json"), "{\"url\": \"http://files.example/t/1\"}", 0, "",
		     false},
		};
		StartSignedIn();
		for (const FRedirectCase& Case : Cases)
		{
			// A fresh result and request index for each case, so the checks below see only this
			// case's callback and requests.
			Result = FBytesResult();
			First = FHostHttp::GetNumRecordedRequests();
			FetchThumbnail(TEXT("O/P/A/V/model.glb"));
			// The second row sends "Application/JSON; charset=utf-8" and still expects a redirect,
			// so the content-type test ignores case and parameters.
			AnswerBytes(First, 200, Bytes(Case.FirstBody), Case.ContentType);
			if (Case.SecondCode == 0)
			{
				EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 1) << *FString(Case.Name);
			}
			else
			{
				ASSERT_EQ(FHostHttp::GetNumRecordedRequests(), First + 2) << *FString(Case.Name);
				const FHostHttpRecordedRequest Second = Recorded(First + 1);
				EXPECT_EQ(Second.Verb, TEXT("GET"));
				// The expected body is rebuilt around the URL that was actually sent. This proves
				// the second request goes exactly to the address the JSON named, unchanged.
				EXPECT_TRUE(Case.FirstBody == std::string("{\"url\": \"") + TCHAR_TO_UTF8(*Second.URL) + "\"}")
				    << *FString(Case.Name);
				// The follow-up carries a single header, Origin, so the session's Authorization
				// never goes to the redirect target.
				ASSERT_EQ(Second.Headers.Num(), 1) << *FString(Case.Name);
				EXPECT_EQ(Second.GetHeader(TEXT("Origin")), TEXT("https://review.ostra.example"));
				AnswerBytes(First + 1, Case.SecondCode, Bytes(Case.SecondBody), TEXT("application/json"));
				// Still First + 2 after the second answer: even a JSON second body starts no third
				// request.
				EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 2) << *FString(Case.Name);
			}
			EXPECT_EQ(Result.Calls, 1) << *FString(Case.Name);
			EXPECT_EQ(Result.bOk, Case.bExpectOk) << *FString(Case.Name);
			// On success the bytes are the second body exactly. On failure they are empty, never a
			// partial or first-answer body.
			EXPECT_EQ(Result.Bytes, Case.bExpectOk ? Bytes(Case.SecondBody) : TArray<uint8>()) << *FString(Case.Name);
		}
	}

	TEST_F(StorageDownloadTest, FailedAnswersGiveNothingAndOnlyTheUpgradeReachesTheStatusLine)
	{
		struct FCase
		{
			int32 Code; // 0: no connection
			const char* Body;
			bool bUpgradeMessage;
		};
		// An answer of 200 with an empty body also fails. Of these codes, only 426 produces an
		// event.
		const FCase Cases[] = {
		    {0, "", false}, {401, "", false}, {404, "x", false}, {500, "x", false}, {426, "", true}, {200, "", false},
		};
		StartSignedIn();
		// Events collects the status lines. It is reset for each case, so the upgrade check sees
		// only that case's lines.
		FollowEvents();
		for (const FCase& Case : Cases)
		{
			Result = FBytesResult();
			Events.Reset();
			First = FHostHttp::GetNumRecordedRequests();
			FetchThumbnail(TEXT("O/P/A/V/t.jpg"));
			if (Case.Code == 0)
			{
				AnswerNothing(First);
			}
			else
			{
				AnswerBytes(First, Case.Code, Bytes(Case.Body), TEXT("image/jpeg"));
			}
			EXPECT_EQ(Result.Calls, 1) << Case.Code;
			EXPECT_FALSE(Result.bOk) << Case.Code;
			EXPECT_TRUE(Result.Bytes.IsEmpty()) << Case.Code;
			// A failed answer is not retried; no second request is recorded.
			EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 1) << Case.Code;
			if (Case.bUpgradeMessage)
			{
				// A 426 yields exactly one event, the status line with the upgrade message.
				EXPECT_EQ(Events, TArray<FString>{TEXT("Status: ") + FOstraPluginRelease::UpgradeRequiredMessage()});
			}
			else
			{
				EXPECT_TRUE(Events.IsEmpty()) << Case.Code;
			}
			// Storage never ends the session, not even on 401.
			EXPECT_EQ(Subsystem->GetCredentials().SessionId, TEXT("S1"));
		}
	}

	TEST_F(StorageDownloadTest, NothingIsSentWithoutAPathASessionOrForAPathThatClimbsFolders)
	{
		StartSignedIn();
		// An empty path, a literal "..", and a percent-encoded ".." are each refused before any
		// request. The callback still fires once with a failure.
		for (const TCHAR* Path : {TEXT(""), TEXT("O/P/../../etc/passwd"), TEXT("O/P/A/%2E%2E/x")})
		{
			Result = FBytesResult();
			First = FHostHttp::GetNumRecordedRequests();
			FetchThumbnail(Path);
			EXPECT_EQ(Result.Calls, 1) << *FString(Path);
			EXPECT_FALSE(Result.bOk);
			EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First) << *FString(Path);
		}
		// The editor is shut down and the stored credentials are cleared, so the restarted editor
		// starts with no session.
		FHostEditor::Shutdown();
		FOstraCredentialStore::Clear();

		StartEditor();
		// Without a session, a valid path still sends nothing and fails at once.
		ASSERT_FALSE(Subsystem->IsAuthenticated());
		Result = FBytesResult();
		First = FHostHttp::GetNumRecordedRequests();
		FetchThumbnail(TEXT("O/P/A/V/t.jpg"));
		EXPECT_EQ(Result.Calls, 1);
		EXPECT_FALSE(Result.bOk);
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First);
	}

	/** Answers a scripted request as if it had gone through these redirect hops first. */
	void AnswerThrough(int32 Index, const TArray<FString>& Hops, const TArray<uint8>& Body, const FString& ContentType)
	{
		// The scripted reply always has status 200. Redirects makes the transport report these
		// URLs as hops the request went through before the body.
		FHostHttpScriptedReply Reply = FHostHttpScriptedReply::Bytes(200, Body, ContentType);
		Reply.Redirects = Hops;
		// The completion count is read before replying, so the pump waits for this reply to finish
		// rather than one completed earlier.
		const uint64 Before = FHostHttp::GetNumCompleted();
		ASSERT_TRUE(FHostHttp::Reply(Index, Reply));
		ASSERT_TRUE(FHostHttp::PumpUntilCompleted(Before + 1));
	}

	TEST_F(StorageDownloadTest, BytesAreTakenOnlyWhenEveryRedirectHopIsHttpsOrThisMachine)
	{
		struct FCase
		{
			const TCHAR* Name;
			TArray<FString> FirstHops;  // redirects of the storage request
			const char* JsonUrl;        // null: the storage request answers with the file
			TArray<FString> SecondHops; // redirects of the request to the JSON answer's url
			bool bExpectOk;
		};
		// A plain-http hop to another host fails the download, even when later hops return to
		// https or loopback. Loopback http hops alone are accepted.
		const FCase Cases[] = {
		    {TEXT("https elsewhere"), {TEXT("https://cdn.example/t")}, nullptr, {}, true},
		    {TEXT("plain http elsewhere"), {TEXT("http://cdn.example/t")}, nullptr, {}, false},
		    {TEXT("through plain http back to https"),
		     {TEXT("http://cdn.example/t"), TEXT("https://cdn.example/t")},
		     nullptr,
		     {},
		     false},
		    {TEXT("loopback, then loopback"), {}, "http://127.0.0.1:9/_direct/t", {TEXT("http://localhost:9/t")}, true},
		    {TEXT("loopback, then plain http elsewhere"),
		     {},
		     "http://127.0.0.1:9/_direct/t",
		     {TEXT("http://cdn.example/t")},
		     false},
		    {TEXT("loopback, through plain http, back to loopback"),
		     {},
		     "http://127.0.0.1:9/_direct/t",
		     {TEXT("http://cdn.example/t"), TEXT("http://127.0.0.1:9/t")},
		     false},
		};
		StartSignedIn();
		for (const FCase& Case : Cases)
		{
			Result = FBytesResult();
			First = FHostHttp::GetNumRecordedRequests();
			FetchThumbnail(TEXT("O/P/A/V/t.jpg"));
			// With no JsonUrl, the storage request answers with the file itself, and only its own
			// hops are checked.
			if (!Case.JsonUrl)
			{
				AnswerThrough(First, Case.FirstHops, Bytes("jpeg"), TEXT("image/jpeg"));
			}
			else
			{
				AnswerThrough(First, Case.FirstHops,
				              Bytes((std::string("{\"url\": \"") + Case.JsonUrl + "\"}").c_str()),
				              TEXT("application/json"));
				// The JSON answer must have started the second request before that request's hops
				// can be scripted.
				ASSERT_EQ(FHostHttp::GetNumRecordedRequests(), First + 2) << *FString(Case.Name);
				AnswerThrough(First + 1, Case.SecondHops, Bytes("jpeg"), TEXT("image/jpeg"));
			}
			EXPECT_EQ(Result.Calls, 1) << *FString(Case.Name);
			EXPECT_EQ(Result.bOk, Case.bExpectOk) << *FString(Case.Name);
			EXPECT_EQ(Result.Bytes, Case.bExpectOk ? Bytes("jpeg") : TArray<uint8>()) << *FString(Case.Name);
		}
	}

	TEST_F(StorageDownloadTest, RepliesPastTheirKindsLimitFailWithAClearMessage)
	{
		StartSignedIn();
		FHostLogCapture Log;
		TArray<uint8> TooLarge;
		// This buffer is one byte over the thumbnail limit. Its contents are zeros and do not
		// matter.
		TooLarge.SetNumZeroed(int32(OstraDownloadLimits::Thumbnail) + 1);
		First = FHostHttp::GetNumRecordedRequests();
		FetchThumbnail(TEXT("O/P/A/V/t.jpg"));
		AnswerBytes(First, 200, TooLarge, TEXT("image/jpeg"));
		EXPECT_EQ(Result.Calls, 1);
		EXPECT_FALSE(Result.bOk);
		EXPECT_TRUE(Result.Bytes.IsEmpty());
		// The log names the path and the limit, in bytes, that were exceeded.
		EXPECT_TRUE(Log.HasMessage(
		    FString::Printf(TEXT("Ostra: the download of 'O/P/A/V/t.jpg' is larger than %lld bytes; stopped."),
		                    (long long)OstraDownloadLimits::Thumbnail)));

		// Exactly at the limit is still a thumbnail.
		TooLarge.SetNum(int32(OstraDownloadLimits::Thumbnail));
		Result = FBytesResult();
		First = FHostHttp::GetNumRecordedRequests();
		FetchThumbnail(TEXT("O/P/A/V/t.jpg"));
		AnswerBytes(First, 200, TooLarge, TEXT("image/jpeg"));
		EXPECT_TRUE(Result.bOk);
		// A body exactly at the limit passes, so only sizes strictly above it are refused.
		EXPECT_EQ(Result.Bytes.Num(), TooLarge.Num());

		// The JSON answer that names the file's address is small or refused, without a second request.
		std::string Padded = "{\"url\": \"https://files.example/t/1\", \"pad\": \"" +
		                     std::string(size_t(OstraDownloadLimits::StorageRedirect), 'x') + "\"}";
		// The padding alone is StorageRedirect bytes long, so the whole JSON is larger than that
		// limit. It is refused, and no second request is made.
		Result = FBytesResult();
		First = FHostHttp::GetNumRecordedRequests();
		FetchThumbnail(TEXT("O/P/A/V/t.jpg"));
		AnswerBytes(First, 200, Bytes(Padded.c_str()), TEXT("application/json"));
		EXPECT_FALSE(Result.bOk);
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 1);
	}

	TEST_F(StorageDownloadTest, ADownloadStillRunningPastItsBoundFailsAndTheStatusLogSaysSo)
	{
		// A download is bounded by the most its kind may carry at the floor rate, after a minute for the
		// rest: a thumbnail is at most 16 MiB, 256 s at 64 KiB/s.
		const float Bound = 60.0f + 256.0f;
		const FString Line = TEXT("Status: A download from Ostra storage timed out after 316 s \u2014 check your "
		                          "connection.");
		StartSignedIn();
		FollowEvents();
		// A manual clock lets Advance, not real time, decide when the bound has passed.
		FHostClock::UseManualClock();
		// The storage's own request, and the one to the address that its JSON answer names.
		for (const bool bRedirected : {false, true})
		{
			SCOPED_TRACE(bRedirected);
			Result = FBytesResult();
			Events.Reset();
			First = FHostHttp::GetNumRecordedRequests();
			FetchThumbnail(TEXT("O/P/A/V/t.jpg"));
			if (bRedirected)
			{
				AnswerBytes(First, 200, Bytes("{\"url\": \"https://files.example/t/1\"}"), TEXT("application/json"));
			}
			// Waiting is the request whose timeouts are checked: the storage request, or the
			// follow-up started by the JSON answer.
			const int32 Waiting = bRedirected ? First + 1 : First;
			ASSERT_EQ(FHostHttp::GetNumRecordedRequests(), Waiting + 1);
			// The follow-up gets the same 316 s total bound and a 30 s activity timeout as the
			// storage request.
			EXPECT_EQ(Recorded(Waiting).TotalTimeout, Bound);
			EXPECT_EQ(Recorded(Waiting).ActivityTimeout, 30.0f);

			// At one second before the bound, two pumps must not end the download.
			FHostClock::Advance(Bound - 1.0f);
			FHostLoop::Pump();
			FHostLoop::Pump();
			EXPECT_EQ(Result.Calls, 0) << "not before its bound";
			// 1.5 s more carries the clock past the bound, so the download fails within the pump's
			// 5 s wait.
			FHostClock::Advance(1.5);
			ASSERT_TRUE(FHostLoop::PumpUntil([this] { return Result.Calls > 0; }, 5.0));
			EXPECT_FALSE(Result.bOk);
			EXPECT_TRUE(Result.Bytes.IsEmpty());
			// Each timed-out download gives exactly one status line.
			EXPECT_EQ(Events, TArray<FString>{Line});
		}

		// Downloads that time out together (a panorama's tiles) say so once.
		Events.Reset();
		// Other collects a second thumbnail on a different asset and path. Both downloads start at
		// the same clock time, so they pass their bound together.
		FBytesResult Other;
		Result = FBytesResult();
		FetchThumbnail(TEXT("O/P/A/V/t.jpg"));
		FOstraAsset Second = MakeAsset(TEXT("B"));
		Second.ThumbnailPath = TEXT("O/P/B/V/t.jpg");
		Subsystem->FetchThumbnailAsync(Second, Other.Callback());
		FHostClock::Advance(Bound + 1.0f);
		ASSERT_TRUE(FHostLoop::PumpUntil([&] { return Result.Calls > 0 && Other.Calls > 0; }, 5.0));
		EXPECT_FALSE(Result.bOk || Other.bOk);
		// Two timeouts together still leave a single status line.
		EXPECT_EQ(Events, TArray<FString>{Line});
	}

	// Fixture for the files of notes, fetched through the versions list of the note's asset.
	class NoteFileTest : public StorageDownloadTest
	{
	protected:
		// The note id is always "N", which the expected log messages name.
		static FOstraNote MakeNote(const FString& AssetId, int32 Version)
		{
			FOstraNote Note;
			Note.Id = TEXT("N");
			Note.AssetId = AssetId;
			Note.AssetVersion = Version;
			return Note;
		}

		/** Answers the versions request of the note's asset, and returns the storage URL then asked for. */
		FString AnswerVersions(const FString& Reply)
		{
			// An empty string is returned when no storage request followed the versions answer.
			// The URL comparison then fails instead of reading a request that does not exist.
			Answer(First, 200, Reply);
			if (FHostHttp::GetNumRecordedRequests() != First + 2)
			{
				return FString();
			}
			return Recorded(First + 1).URL;
		}
	};

	TEST_F(NoteFileTest, ImageAndGlbComeFromTheNotesVersionElseTheLatest)
	{
		StartSignedIn();
		Subsystem->Assets = {MakeAsset(TEXT("IMG")), MakeAsset(TEXT("Other"))};
		Subsystem->EmbeddedModelAssets = {MakeAsset(TEXT("MDL"), TEXT("model"))};
		// The versions are out of order: 1, 3, 2. A note on an unknown version, 9, gets V3, the
		// highest version number, not the last entry in the list.
		const FString Versions =
		    Page({VersionJson(TEXT("V1"), 1, TEXT("one.jpg")), VersionJson(TEXT("V3"), 3, TEXT("three.jpg")),
		          VersionJson(TEXT("V2"), 2, TEXT("two.jpg"))});
		struct FCase
		{
			bool bModel;
			const TCHAR* AssetId;
			int32 Version;
			const TCHAR* ExpectedUrl;
		};
		// "img" finds the asset "IMG", so the asset lookup ignores case. A model note on "Other",
		// which is in Assets and not EmbeddedModelAssets, is still resolved.
		const FCase Cases[] = {
		    {false, TEXT("img"), 2, TEXT("https://review.ostra.example/storage/O/P/A/V2/two.jpg")},
		    {false, TEXT("IMG"), 9, TEXT("https://review.ostra.example/storage/O/P/A/V3/three.jpg")},
		    {true, TEXT("MDL"), 1, TEXT("https://review.ostra.example/storage/O/P/A/V1/one.jpg")},
		    {true, TEXT("Other"), 3, TEXT("https://review.ostra.example/storage/O/P/A/V3/three.jpg")},
		};
		for (const FCase& Case : Cases)
		{
			Result = FBytesResult();
			First = FHostHttp::GetNumRecordedRequests();
			const FOstraNote Note = MakeNote(Case.AssetId, Case.Version);
			if (Case.bModel)
			{
				Subsystem->FetchModelNoteGlbAsync(Note, Result.Callback());
			}
			else
			{
				Subsystem->FetchNoteImageAsync(Note, Result.Callback());
			}
			ASSERT_EQ(FHostHttp::GetNumRecordedRequests(), First + 1);
			// The versions request path contains the asset id; this check ignores case.
			EXPECT_TRUE(Recorded(First).URL.Contains(FString(TEXT("/ostra/assets/")) + Case.AssetId + TEXT("/versions"),
			                                         ESearchCase::IgnoreCase));
			EXPECT_EQ(AnswerVersions(Versions), FString(Case.ExpectedUrl)) << Case.AssetId;
			AnswerBytes(First + 1, 200, Bytes("file"), TEXT("application/octet-stream"));
			EXPECT_EQ(Result.Calls, 1);
			EXPECT_TRUE(Result.bOk) << Case.AssetId;
			EXPECT_EQ(Result.Bytes, Bytes("file"));
		}
	}

	TEST_F(NoteFileTest, NotesOnUnknownAssetsOrUnresolvableVersionsAreLoggedAndFail)
	{
		StartSignedIn();
		Subsystem->Assets = {MakeAsset(TEXT("IMG"))};
		Subsystem->EmbeddedModelAssets = {MakeAsset(TEXT("MDL"), TEXT("model"))};
		FHostLogCapture Log;

		// An image note is looked for in the project's assets only.
		First = FHostHttp::GetNumRecordedRequests();
		// An image note on MDL fails without any request. MDL is only in EmbeddedModelAssets, and
		// image notes are looked up in Assets alone.
		Subsystem->FetchNoteImageAsync(MakeNote(TEXT("MDL"), 1), Result.Callback());
		EXPECT_EQ(Result.Calls, 1);
		EXPECT_FALSE(Result.bOk);
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First);
		EXPECT_TRUE(Log.HasMessage(TEXT("OstraImageNote: note 'N' is on an asset not in this project (asset='MDL').")));

		Result = FBytesResult();
		// "Gone" is in neither list, so the model note fails and logs its own prefix.
		Subsystem->FetchModelNoteGlbAsync(MakeNote(TEXT("Gone"), 1), Result.Callback());
		EXPECT_EQ(Result.Calls, 1);
		EXPECT_FALSE(Result.bOk);
		EXPECT_TRUE(Log.HasMessage(TEXT("OstraModelGlb: note 'N' is on an asset not in this project (asset='Gone').")));

		// No versions, or a failed versions request: nothing to download.
		struct FCase
		{
			bool bModel;
			int32 Code;
			FString Reply;
			const TCHAR* Message;
		};
		// An empty page, a failed versions request, and a version with an empty file name each
		// leave no path to download.
		const FCase Cases[] = {
		    {false, 200, Page({}), TEXT("OstraImageNote: no resolvable image path for note 'N' (asset='IMG').")},
		    {true, 500, TEXT("{}"), TEXT("OstraModelGlb: no resolvable GLB path for note 'N' (asset='MDL').")},
		    {false, 200, Page({VersionJson(TEXT("V1"), 1, TEXT(""))}),
		     TEXT("OstraImageNote: no resolvable image path for note 'N' (asset='IMG').")},
		};
		for (const FCase& Case : Cases)
		{
			Log.Clear();
			Result = FBytesResult();
			First = FHostHttp::GetNumRecordedRequests();
			if (Case.bModel)
			{
				Subsystem->FetchModelNoteGlbAsync(MakeNote(TEXT("MDL"), 1), Result.Callback());
			}
			else
			{
				Subsystem->FetchNoteImageAsync(MakeNote(TEXT("IMG"), 1), Result.Callback());
			}
			// The only request is the versions one; no storage request follows its answer.
			Answer(First, Case.Code, Case.Reply);
			EXPECT_EQ(Result.Calls, 1) << Case.Message;
			EXPECT_FALSE(Result.bOk);
			EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 1) << Case.Message;
			// Exactly one warning per case, the message checked next.
			EXPECT_EQ(Log.Count(TEXT("LogTemp"), ELogVerbosity::Warning), 1) << Case.Message;
			EXPECT_TRUE(Log.HasMessage(Case.Message)) << Case.Message;
		}
	}
} // namespace
