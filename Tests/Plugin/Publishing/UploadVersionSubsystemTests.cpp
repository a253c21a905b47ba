// The subsystem's publishing entry on the scripted HTTP transport with the real companion library:
// staging folders, what a storage post carries, the raised latest version numbers, and a 401 while staging.

#include "Core/OstraVersionFiles.h"
#include "Host/HostPlugins.h"
#include "Misc/FileHelper.h"
#include "SubsystemTestSupport.h"

using namespace OstraSubsystemTest;

namespace
{
	// Reply for the staging call: version id v-3, matching the id the tests publish, and a grant
	// whose key field holds a ${filename} placeholder under the prefix o/p/a/v-3/, with an expiry
	// far in the future and a byte cap.
	const TCHAR* StagedReply = TEXT(
	    "{\"version\": {\"id\": \"v-3\", \"state\": \"staged\"}, \"upload\": {\"url\": \"https://storage.example/u\",")
	    TEXT(" \"fields\": {\"key\": \"o/p/a/v-3/${filename}\"}, \"prefix\": \"o/p/a/v-3/\",")
	        TEXT(" \"expires_at\": \"2999-01-01T00:00:00Z\", \"max_bytes\": 100000}}");
	// Reply for the completion call; its number 3 is what both the done callback's version and the
	// raised latest versions are checked against.
	const TCHAR* CompleteReply =
	    TEXT("{\"id\": \"v-3\", \"organisation_id\": \"o\", \"asset_id\": \"a\", \"number\": 3}");

	// Fixture that adds builders for the publish inputs: a source folder, the version-files
	// description and asset entries.
	class UploadVersionSubsystemTest : public SubsystemTest
	{
	protected:
		// Mounts the plugin staged at OSTRA_PLUGIN_STAGE_DIR once for the whole suite rather than
		// once per test; a failed mount is reported as a fatal assertion.
		static void SetUpTestSuite() { ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR))); }
		// Unmounts after the last test so that suites run later in the same process start without
		// the plugin.
		static void TearDownTestSuite() { FHostPlugins::UnmountAll(); }

		/** A folder of two files to publish. */
		FString FilesDir() const
		{
			// Writes a.jpg at the top and b.jpg in the subfolder sub, so the publish has two files
			// and must walk nested folders; each call rewrites the same two files under Root, so
			// calling it once per case adds no files.
			const FString Dir = Root / TEXT("Files");
			FFileHelper::SaveStringToFile(TEXT("one"), *(Dir / TEXT("a.jpg")));
			FFileHelper::SaveStringToFile(TEXT("two"), *(Dir / TEXT("sub/b.jpg")));
			return Dir;
		}

		// Both the file and the thumbnail name a.jpg, which FilesDir writes, so the description
		// points at a file that exists in the folder.
		static FOstraVersionFiles ImageFiles()
		{
			FOstraVersionFiles Files;
			Files.Kind = EOstraLibVersionKind::Image;
			Files.File = TEXT("a.jpg");
			Files.Thumbnail = TEXT("a.jpg");
			return Files;
		}

		// Only the id and the latest version are set, the two fields the publish tests read back.
		static FOstraAsset Asset(const TCHAR* Id, int32 Latest)
		{
			FOstraAsset Out;
			Out.Id = Id;
			Out.LatestVersion = Latest;
			return Out;
		}
	};

	TEST_F(UploadVersionSubsystemTest, VersionDirsAreEmptiedAndNamedOnlyByPlainIds)
	{
		// The first call creates the folder for v-1.
		const FString First = UOstraEditorSubsystem::MakeVersionDir(TEXT("v-1"));
		// A leftover file proves that asking for the same id again empties the folder.
		FFileHelper::SaveStringToFile(TEXT("stale"), *(First / TEXT("old.jpg")));
		// A second call gives the same absolute path under Saved/OstraUploads, still present but
		// without old.jpg.
		const FString Again = UOstraEditorSubsystem::MakeVersionDir(TEXT("v-1"));
		EXPECT_EQ(Again, First);
		EXPECT_TRUE(FPaths::IsRelative(Again) == false);
		EXPECT_TRUE(Again.EndsWith(TEXT("Saved/OstraUploads/v-1")));
		EXPECT_TRUE(IFileManager::Get().DirectoryExists(*Again));
		EXPECT_FALSE(FPaths::FileExists(Again / TEXT("old.jpg")));

		// Refused ids give an empty path: empty, parent references, a path with a separator, and
		// _scratch, the folder name the next test checks for leftovers.
		for (const TCHAR* Bad : {TEXT(""), TEXT(".."), TEXT("../Project"), TEXT("_scratch")})
		{
			EXPECT_TRUE(UOstraEditorSubsystem::MakeVersionDir(Bad).IsEmpty()) << Bad;
		}
		// A refused id is turned down before anything is deleted, so v-1's folder is still there.
		EXPECT_TRUE(IFileManager::Get().DirectoryExists(*Again)) << "a refused id deletes nothing";
	}

	TEST_F(UploadVersionSubsystemTest, ASuccessRaisesEveryMatchingAssetBeforeTheCallerHearsOfIt)
	{
		StartSignedIn();
		// The ids differ in case on purpose, and one "A" already has a number above the one being
		// published.
		Subsystem->Assets = {Asset(TEXT("A"), 1), Asset(TEXT("a"), 2), Asset(TEXT("b"), 1), Asset(TEXT("A"), 5)};
		// The active asset has the same id, so the callback can read the raised number from it.
		Subsystem->ActiveAsset = Asset(TEXT("a"), 2);
		int32 AssetEvents = 0;
		// Counts change broadcasts; a single one is expected although several entries change.
		Subsystem->OnAssetsChanged.AddLambda([&AssetEvents] { ++AssetEvents; });
		// Staging gets 201 and completion 200; every other request, the storage posts, gets an
		// empty 204. Returning true means the reply is sent.
		FHostHttp::SetScript(
		    [](const FHostHttpRecordedRequest& Request, FHostHttpScriptedReply& Reply)
		    {
			    if (Request.URL.EndsWith(TEXT("/versions")))
			    {
				    Reply = FHostHttpScriptedReply::Json(201, StagedReply);
			    }
			    else if (Request.URL.EndsWith(TEXT("/complete")))
			    {
				    Reply = FHostHttpScriptedReply::Json(200, CompleteReply);
			    }
			    else
			    {
				    Reply = FHostHttpScriptedReply::Text(204, FString());
			    }
			    return true;
		    });
		// Only requests recorded from here on belong to this upload.
		const int32 Before = FHostHttp::GetNumRecordedRequests();
		int32 Done = 0;
		int32 LatestWhenDone = 0;
		FString Error;
		Subsystem->UploadVersionAsync(TEXT("a"), TEXT("v-3"), FilesDir(), ImageFiles(), nullptr,
		                              [&](bool bOk, FString InError, FOstraVersion Version)
		                              {
			                              ++Done;
			                              Error = bOk ? FString() : InError;
			                              // Read inside the callback, so the check proves the
			                              // raise happens before the caller is told.
			                              LatestWhenDone = Subsystem->ActiveAsset.LatestVersion;
			                              EXPECT_EQ(Version.Number, 3);
		                              });
		// Pumps the host loop until the callback runs, failing after 10 seconds.
		ASSERT_TRUE(FHostLoop::PumpUntil([&] { return Done > 0; }, 10.0));
		EXPECT_TRUE(Error.IsEmpty()) << *Error;
		EXPECT_EQ(LatestWhenDone, 3);
		EXPECT_EQ(AssetEvents, 1);
		TArray<int32> Latest;
		for (const FOstraAsset& Entry : Subsystem->Assets)
		{
			Latest.Add(Entry.LatestVersion);
		}
		// Worked: entries were A=1, a=2, b=1, A=5; the completed number 3 raises the first two,
		// which match "a" without regard to case, leaves b at 1 and leaves the later A at 5, since
		// 5 is already above 3.
		EXPECT_EQ(Latest, (TArray<int32>{3, 3, 1, 5}));

		const TArray<FHostHttpRecordedRequest> Requests = FHostHttp::GetRecordedRequests();
		int32 Posts = 0;
		for (int32 Index = Before; Index < Requests.Num(); ++Index)
		{
			const FHostHttpRecordedRequest& Post = Requests[Index];
			// Only posts to the grant's storage address are checked; staging and completion go to
			// other addresses.
			if (!Post.URL.StartsWith(TEXT("https://storage.example/")))
			{
				continue;
			}
			++Posts;
			// Exactly one header: no header other than the form's content type reaches storage.
			ASSERT_EQ(Post.Headers.Num(), 1) << "only the form's content type goes to storage";
			EXPECT_TRUE(Post.GetHeader(TEXT("Content-Type")).StartsWith(TEXT("multipart/form-data; boundary=")));
			// A non-empty StreamedFile means the transport reads the body from a file on disk.
			EXPECT_FALSE(Post.StreamedFile.IsEmpty()) << "the body is streamed from its file";
			// The form carries the object key under the grant's prefix.
			EXPECT_TRUE(Post.GetBodyAsString().Contains(TEXT("o/p/a/v-3/")));
		}
		// Two posts, one for each file that FilesDir writes.
		EXPECT_EQ(Posts, 2);
		TArray<FString> Left;
		// The scratch folder below the project's upload folder must hold nothing once the publish
		// has ended.
		IFileManager::Get().FindFilesRecursive(Left, *(Root / TEXT("Project/Saved/OstraUploads/_scratch")), TEXT("*"),
		                                       true, true);
		EXPECT_TRUE(Left.IsEmpty()) << "no plan, version-files or body file is left behind";
	}

	TEST_F(UploadVersionSubsystemTest, AFilePostIsRefusedWhenStorageSendsItOnOrAnswersAtLength)
	{
		StartSignedIn();
		// Each case sets what the storage reply does: a chain of redirect targets with its code, a
		// zeroed body of ReplyBytes bytes, the posts expected and the exact failure text.
		struct FCase
		{
			const TCHAR* Name;
			TArray<FString> Redirects;
			int32 RedirectCode;
			int32 ReplyBytes;
			int32 Posts;
			const TCHAR* Error;
		};
		// A 307 or 308 fails the file on its first post whatever the target; a 302 to a plain-http
		// address fails with a text naming it; the last case has no redirect but a body of 4 << 20
		// = 4 194 304 bytes, which is read as a lost answer (HTTP 0) and so uses all three
		// attempts.
		const FCase Cases[] = {
		    {TEXT("307 elsewhere"),
		     {TEXT("http://10.9.8.7/steal")},
		     307,
		     0,
		     1,
		     TEXT("Uploading a.jpg failed: the storage service redirected it (HTTP 307); files are not sent on.")},
		    {TEXT("308 to loopback"),
		     {TEXT("http://127.0.0.1:9/u")},
		     308,
		     0,
		     1,
		     TEXT("Uploading a.jpg failed: the storage service redirected it (HTTP 308); files are not sent on.")},
		    {TEXT("302 to plain http"),
		     {TEXT("http://10.9.8.7/steal")},
		     302,
		     0,
		     1,
		     TEXT("Uploading a.jpg failed: the storage service sent it on to an address that files are not sent "
		          "to: http://10.9.8.7/steal")},
		    {TEXT("long answer"), {}, 302, 4 << 20, 3, TEXT("Uploading a.jpg failed after 3 attempts (HTTP 0).")},
		};
		// Each case runs a whole publish with fresh counters; FilesDir only rewrites the same two
		// files.
		for (const FCase& Case : Cases)
		{
			int32 Posts = 0;
			int32 Completes = 0;
			FHostHttp::SetScript(
			    [&](const FHostHttpRecordedRequest& Request, FHostHttpScriptedReply& Reply)
			    {
				    if (Request.URL.EndsWith(TEXT("/versions")))
				    {
					    Reply = FHostHttpScriptedReply::Json(201, StagedReply);
				    }
				    else if (Request.URL.EndsWith(TEXT("/complete")))
				    {
					    ++Completes;
					    Reply = FHostHttpScriptedReply::Json(200, CompleteReply);
				    }
				    else
				    {
					    ++Posts;
					    TArray<uint8> Body;
					    Body.SetNumZeroed(Case.ReplyBytes);
					    Reply = FHostHttpScriptedReply::Bytes(204, Body);
					    Reply.Redirects = Case.Redirects;
					    Reply.RedirectCode = Case.RedirectCode;
				    }
				    return true;
			    });
			bool bDone = false, bOk = true;
			FString Error;
			Subsystem->UploadVersionAsync(TEXT("a"), TEXT("v-3"), FilesDir(), ImageFiles(), nullptr,
			                              [&](bool bInOk, FString InError, FOstraVersion)
			                              {
				                              bDone = true;
				                              bOk = bInOk;
				                              Error = InError;
			                              });
			ASSERT_TRUE(FHostLoop::PumpUntil([&] { return bDone; }, 30.0)) << Case.Name;
			EXPECT_FALSE(bOk) << Case.Name;
			EXPECT_EQ(Error, Case.Error) << Case.Name;
			EXPECT_EQ(Posts, Case.Posts) << Case.Name;
			// No case gets as far as completion, since the first file already fails.
			EXPECT_EQ(Completes, 0) << Case.Name;
		}
		// The script captures this test's locals by reference, so it is cleared before they go out
		// of scope.
		FHostHttp::SetScript(nullptr);
	}

	TEST_F(UploadVersionSubsystemTest, ASessionThatEndedWhileStagingFailsTheUpload)
	{
		StartSignedIn();
		// One asset at latest 1, so a failure that raised it would show.
		Subsystem->Assets = {Asset(TEXT("a"), 1)};
		int32 Done = 0;
		FString Error;
		Subsystem->UploadVersionAsync(TEXT("a"), TEXT("v-4"), FilesDir(), ImageFiles(), nullptr,
		                              [&](bool bOk, FString InError, FOstraVersion)
		                              {
			                              ++Done;
			                              EXPECT_FALSE(bOk);
			                              Error = InError;
		                              });
		// Waits until two requests are recorded, leaving both unanswered.
		ASSERT_TRUE(FHostHttp::PumpUntilRecorded(2));
		// Answers the request at index 1 with 401 while the staging call is pending.
		Answer(1, 401, TEXT("{}"));
		// Checked straight after Answer with no pumping, so the failure has been delivered by the
		// time Answer returns.
		EXPECT_EQ(Done, 1);
		EXPECT_EQ(Error, TEXT("Staging a version failed (HTTP 401): Your Ostra session ended. Please sign in again."));
		// The 401 also ends the session.
		EXPECT_FALSE(Subsystem->IsAuthenticated());
		// A failed publish leaves the latest version as it was.
		EXPECT_EQ(Subsystem->Assets[0].LatestVersion, 1);
	}

	TEST_F(UploadVersionSubsystemTest, AFilePostStillRunningPastItsBoundIsRetriedAndTheStatusLogSaysSo)
	{
		StartSignedIn();
		FollowEvents();
		// With the manual clock, timeouts fire only when the test advances it.
		FHostClock::UseManualClock();
		int32 Posts = 0;
		FHostHttp::SetScript(
		    [&Posts](const FHostHttpRecordedRequest& Request, FHostHttpScriptedReply& Reply)
		    {
			    if (Request.URL.EndsWith(TEXT("/versions")))
			    {
				    Reply = FHostHttpScriptedReply::Json(201, StagedReply);
			    }
			    else if (Request.URL.EndsWith(TEXT("/complete")))
			    {
				    Reply = FHostHttpScriptedReply::Json(200, CompleteReply);
			    }
			    else if (++Posts == 1)
			    {
				    return false; // storage takes the first post and never finishes answering it
			    }
			    else
			    {
				    Reply = FHostHttpScriptedReply::Text(204, FString());
			    }
			    return true;
		    });
		const int32 Before = FHostHttp::GetNumRecordedRequests();
		bool bDone = false;
		bool bOk = false;
		FString Error;
		Subsystem->UploadVersionAsync(TEXT("a"), TEXT("v-3"), FilesDir(), ImageFiles(), nullptr,
		                              [&](bool bInOk, FString InError, FOstraVersion)
		                              {
			                              bDone = true;
			                              bOk = bInOk;
			                              Error = InError;
		                              });
		// Waits until the first storage post has been sent and left hanging.
		ASSERT_TRUE(FHostLoop::PumpUntil([&Posts] { return Posts == 1; }, 10.0));
		// The first request of this upload is the staging call.
		const FHostHttpRecordedRequest Stage = Recorded(Before);
		const FHostHttpRecordedRequest Post = FHostHttp::GetRecordedRequests().Last();
		EXPECT_EQ(Stage.TotalTimeout, 60.0f) << "staging is a REST call";
		ASSERT_TRUE(Post.URL.StartsWith(TEXT("https://storage.example/")));
		// The total bound is 60 s plus one second per whole 64 KiB of body, by integer division: a
		// 200 000-byte body gets 60 + 3 = 63 s.
		EXPECT_EQ(Post.TotalTimeout, 60.0f + (float)(Post.Body.Num() / (64 * 1024))) << "a file post, by its size";
		// The activity bound stays at 30 s whatever the size.
		EXPECT_EQ(Post.ActivityTimeout, 30.0f);

		// Moves the clock past the post's bound so the hanging post times out.
		FHostClock::Advance(Post.TotalTimeout + 1.0f);
		// The retry waits out its delay on the same clock.
		ASSERT_TRUE(FHostLoop::PumpUntil(
		    [&]
		    {
			    // Each poll moves the clock half a second so the retry's wait can end.
			    FHostClock::Advance(0.5);
			    return bDone;
		    },
		    20.0));
		EXPECT_TRUE(bOk) << *Error;
		// Three posts: the one that timed out, its retry and the second file.
		EXPECT_EQ(Posts, 3) << "the post that timed out went again, then the second file";
		EXPECT_TRUE(Events.Contains(
		    TEXT("Status: A file upload to Ostra storage timed out after 60 s \u2014 check your connection.")))
		    << *FString::Join(Events, TEXT(" | "));
		// Cleared because the script captures Posts by reference.
		FHostHttp::SetScript(nullptr);
	}
} // namespace
