// The version upload protocol on a scripted transport: the decision table, the plan and grant readers,
// and the request sequences of a fresh upload, retries, renewals, resumes and failures.

#include "Core/OstraUploadGrant.h"
#include "Core/OstraVersionUpload.h"
#include "Dom/JsonObject.h"
#include "FakeUploadService.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

using namespace OstraPublishingTest;

namespace
{
	TSharedPtr<FJsonObject> Parse(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		return Object;
	}

	class VersionUploadTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Each test gets its own temporary folder under the build's Testing folder, which the
			// fake service and the upload share as their staging root.
			Root =
			    FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")), TEXT("Upload"));
			IFileManager::Get().MakeDirectory(*Root, true);
			Service = MakeUnique<FFakeUploadService>(Root);
		}

		// Removes the folder and everything in it, whatever the test left.
		void TearDown() override { IFileManager::Get().DeleteDirectory(*Root, false, true); }

		/** A staged reply with a grant valid at the fake clock's noon. */
		static FAnswer Staged()
		{
			// Wraps the shared grant in a 201 staging reply with an empty version object.
			return FAnswer{201, FString::Printf(TEXT("{\"version\": {}, \"upload\": %s}"), *GrantJson())};
		}

		// Starts an environment upload of h_environment.json from '/files' for asset "a"; progress
		// is logged as "done/total name", e.g. "1/2 a_environment.json", and done calls are
		// counted so tests can check the callback fires exactly once.
		void Run(const FString& VersionId = TEXT("v1"))
		{
			FOstraVersionFiles Files;
			Files.Kind = EOstraLibVersionKind::Environment;
			Files.File = TEXT("h_environment.json");
			FOstraVersionUpload::Start(
			    Service->Transport(), Service->Bodies(), TEXT("a"), VersionId, TEXT("/files"), Root, Files,
			    [this](int32 Done, int32 Total, FString Name)
			    { Outcome.Progress.Add(FString::Printf(TEXT("%d/%d %s"), Done, Total, *Name)); },
			    [this](bool bOk, FString Error, FOstraVersion Version)
			    {
				    ++Outcome.DoneCalls;
				    Outcome.bOk = bOk;
				    Outcome.Error = Error;
				    Outcome.Version = Version;
			    });
		}

		/** Files and folders left below the staging root. */
		int32 LeftOnDisk() const
		{
			TArray<FString> Found;
			// Counts files and folders alike; 0 means the upload removed its staging folder as
			// well as the body files.
			IFileManager::Get().FindFilesRecursive(Found, *Root, TEXT("*"), true, true);
			return Found.Num();
		}

		FString Root;
		TUniquePtr<FFakeUploadService> Service;
		FUploadOutcome Outcome;
	};

	// Cases follow the table's order: any 2xx ends the file, even under an expired grant at
	// attempt 3 (299 is Done, 300 a retry); next, attempt 3 gives up, even for a 403 under an
	// expired grant; only then does a 403 under an expired grant renew, and every other status,
	// including 0 for no reply, retries.
	TEST(VersionUploadDecide, FollowsTheTableInOrder)
	{
		struct FCase
		{
			int32 Status;
			bool bExpired;
			int32 Attempt;
			EOstraUploadStep Expected;
		};
		const FCase Cases[] = {
		    {204, false, 1, EOstraUploadStep::Done},      {204, true, 3, EOstraUploadStep::Done},
		    {403, true, 1, EOstraUploadStep::RenewGrant}, {403, false, 1, EOstraUploadStep::Retry},
		    {503, false, 2, EOstraUploadStep::Retry},     {0, false, 1, EOstraUploadStep::Retry},
		    {503, false, 3, EOstraUploadStep::GiveUp},    {403, true, 3, EOstraUploadStep::GiveUp},
		    {299, false, 1, EOstraUploadStep::Done},      {300, false, 1, EOstraUploadStep::Retry},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(FOstraVersionUpload::Decide(Case.Status, Case.bExpired, Case.Attempt), Case.Expected)
			    << Case.Status << " " << Case.bExpired << " " << Case.Attempt;
		}
		// Three attempts are the limit at which the table gives up.
		EXPECT_EQ(FOstraVersionUpload::MaxAttempts, 3);
	}

	TEST(VersionUploadParsePlan, ReadsNamesInOrderAndRefusesNonPlans)
	{
		// Names holds a stale entry to prove the reader clears its output first.
		TArray<FString> Names = {TEXT("stale")};
		ASSERT_TRUE(FOstraUploadBodies::ParsePlan(
		    TEXT("{\"files\": [{\"name\": \"a_environment.json\", \"size\": 10}, 7, {\"size\": 1}, {\"name\": \"\"},")
		        TEXT(" {\"name\": \"grid_0/0_0_0/512/h_0_0.ktx2\", \"size\": 5}], \"total_bytes\": 15}"),
		    Names));
		// Only objects with a non-empty name are kept, in order: the number 7, the entry without a
		// name and the one with an empty name are skipped, and total_bytes is not needed.
		EXPECT_EQ(Names, (TArray<FString>{TEXT("a_environment.json"), TEXT("grid_0/0_0_0/512/h_0_0.ktx2")}));
		EXPECT_TRUE(FOstraUploadBodies::ParsePlan(TEXT("{\"files\": []}"), Names));
		EXPECT_TRUE(Names.IsEmpty());
		// Text that is not an object with a files array is refused, and the output is still
		// cleared.
		for (const TCHAR* NotAPlan : {TEXT("[]"), TEXT("{}"), TEXT("{\"files\": {}}"), TEXT("not json")})
		{
			Names = {TEXT("stale")};
			EXPECT_FALSE(FOstraUploadBodies::ParsePlan(NotAPlan, Names)) << NotAPlan;
			EXPECT_TRUE(Names.IsEmpty()) << NotAPlan;
		}
	}

	TEST(VersionUploadGrant, ParsesExpiryAndKeepsTheWholeObject)
	{
		FOstraUploadGrant Grant;
		ASSERT_TRUE(FOstraUploadGrant::Parse(Parse(GrantJson()), Grant));
		EXPECT_EQ(Grant.Url, TEXT("https://storage.example/bucket"));
		// The shared grant is live at noon on the fake clock's day and expired two hours later.
		EXPECT_FALSE(Grant.HasExpired(FDateTime(2026, 11, 11, 12, 0, 0)));
		EXPECT_TRUE(Grant.HasExpired(FDateTime(2026, 11, 11, 14, 0, 0)));
		// At the expiry instant itself the grant already counts as expired.
		EXPECT_TRUE(Grant.HasExpired(FDateTime(2026, 11, 11, 13, 0, 0))) << "no safety margin";
		// The raw grant text is kept whole, placeholder and byte cap included.
		EXPECT_TRUE(Grant.Grant.Contains(TEXT("${filename}")));
		EXPECT_TRUE(Grant.Grant.Contains(TEXT("max_bytes")));

		// An unreadable expiry still gives a grant, but one that counts as expired at any time.
		ASSERT_TRUE(FOstraUploadGrant::Parse(Parse(GrantJson(TEXT("https://s"), TEXT("not a date"))), Grant));
		EXPECT_TRUE(Grant.HasExpired(FDateTime(2000, 1, 1)));

		const FOstraUploadGrant Before = Grant;
		// A grant needs a non-empty url; refused input, a null object included, leaves the earlier
		// result untouched.
		EXPECT_FALSE(FOstraUploadGrant::Parse(Parse(TEXT("{\"url\": \"\"}")), Grant));
		EXPECT_FALSE(FOstraUploadGrant::Parse(Parse(TEXT("{\"fields\": {}}")), Grant));
		EXPECT_FALSE(FOstraUploadGrant::Parse(nullptr, Grant));
		EXPECT_EQ(Grant.Url, Before.Url) << "a refused grant leaves the output alone";
	}

	TEST_F(VersionUploadTest, TwoFilesUploadThenComplete)
	{
		Service->StageAnswers = {Staged()};
		Service->PostStatuses = {204, 204};
		Service->CompleteAnswers = {{200, VersionJson(TEXT("complete"), 3)}};
		Run();
		ASSERT_EQ(Outcome.DoneCalls, 1);
		EXPECT_TRUE(Outcome.bOk) << *Outcome.Error;
		EXPECT_EQ(Outcome.Version.Number, 3);
		// The order is stage, then for each planned file a form and its post, then one completion;
		// body files are named by file index and attempt, so 0_1 is the first file's first
		// attempt.
		EXPECT_EQ(Service->Calls, (TArray<FString>{TEXT("Stage"), TEXT("Form a_environment.json"),
		                                           TEXT("Post https://storage.example/bucket 0_1.body"),
		                                           TEXT("Form grid_0/0_0_0/512/h_0_0.ktx2"),
		                                           TEXT("Post https://storage.example/bucket 1_1.body"),
		                                           TEXT("Complete files:h_environment.json")}));
		// One progress line per file, counting up to the plan size of 2.
		EXPECT_EQ(Outcome.Progress,
		          (TArray<FString>{TEXT("1/2 a_environment.json"), TEXT("2/2 grid_0/0_0_0/512/h_0_0.ktx2")}));
		// Each body file existed when its post was made.
		EXPECT_EQ(Service->BodyExisted, (TArray<bool>{true, true}));
		EXPECT_EQ(LeftOnDisk(), 0) << "the staging folder and its body files are gone";
	}

	TEST_F(VersionUploadTest, LostPostsAreRetriedAfterGrowingWaits)
	{
		Service->StageAnswers = {Staged()};
		// The first file fails with 500, then gets no answer (0), then succeeds, so its third body
		// is 0_3; the second file succeeds at once.
		Service->PostStatuses = {500, 0, 204, 204};
		Service->CompleteAnswers = {{200, VersionJson(TEXT("complete"), 1)}};
		Run();
		EXPECT_TRUE(Outcome.bOk) << *Outcome.Error;
		EXPECT_EQ(Service->Count(TEXT("Post")), 4);
		// Waits double between attempts: 2 before the second, 4 before the third.
		EXPECT_EQ(Service->Calls.FilterByPredicate([](const FString& C) { return C.StartsWith(TEXT("Delay")); }),
		          (TArray<FString>{TEXT("Delay 2"), TEXT("Delay 4")}));
		EXPECT_TRUE(Service->Calls.Contains(TEXT("Post https://storage.example/bucket 0_3.body")));
		EXPECT_EQ(Service->Count(TEXT("Complete")), 1);
	}

	TEST_F(VersionUploadTest, ARefusalUnderAnExpiredGrantRenewsWithoutWaiting)
	{
		// The clock is past the grant's expiry, so the first 403 is read as an expired grant.
		Service->Now = FDateTime(2026, 11, 11, 14, 0, 0);
		Service->StageAnswers = {Staged()};
		Service->RenewAnswers = {{200, GrantJson(TEXT("https://storage.example/fresh"), TEXT("2026-11-11T15:00:00Z"))}};
		Service->PostStatuses = {403, 204, 204};
		Service->CompleteAnswers = {{200, VersionJson(TEXT("complete"), 1)}};
		Run();
		EXPECT_TRUE(Outcome.bOk) << *Outcome.Error;
		EXPECT_EQ(Service->Count(TEXT("Renew")), 1);
		EXPECT_EQ(Service->Count(TEXT("Delay")), 0);
		// The renewed grant's url is used for the retry, and no wait is taken before it.
		EXPECT_TRUE(Service->Calls.Contains(TEXT("Post https://storage.example/fresh 0_2.body")))
		    << "the same file again, on its second attempt, with the new grant";
	}

	TEST_F(VersionUploadTest, ThreeRefusalsUnderALiveGrantGiveUp)
	{
		Service->StageAnswers = {Staged()};
		// Under a live grant each 403 is a plain retry until the third attempt gives up.
		Service->PostStatuses = {403, 403, 403};
		Run();
		ASSERT_EQ(Outcome.DoneCalls, 1);
		EXPECT_FALSE(Outcome.bOk);
		EXPECT_EQ(Outcome.Error, TEXT("Uploading a_environment.json failed after 3 attempts (HTTP 403)."));
		EXPECT_EQ(Service->Count(TEXT("Post")), 3);
		EXPECT_EQ(Service->Count(TEXT("Renew")), 0);
		EXPECT_EQ(Service->Count(TEXT("Complete")), 0);
		// On failure the reported version stays empty.
		EXPECT_TRUE(Outcome.Version.Id.IsEmpty());
		EXPECT_EQ(LeftOnDisk(), 0);
	}

	TEST_F(VersionUploadTest, ResumingAStagedVersionRenewsAndPostsEveryFile)
	{
		// A 409 on staging means the version already exists, so it is read; the read says staged,
		// so the grant is renewed and every planned file is posted before completing.
		Service->StageAnswers = {{409, TEXT("{}")}};
		Service->ReadAnswers = {{200, VersionJson(TEXT("staged"), 0)}};
		Service->RenewAnswers = {{200, GrantJson()}};
		Service->PostStatuses = {204, 204};
		Service->CompleteAnswers = {{200, VersionJson(TEXT("complete"), 4)}};
		Run();
		EXPECT_TRUE(Outcome.bOk) << *Outcome.Error;
		EXPECT_EQ(Service->Count(TEXT("Read")), 1);
		EXPECT_EQ(Service->Count(TEXT("Renew")), 1);
		EXPECT_EQ(Service->Count(TEXT("Post")), 2);
		EXPECT_EQ(Service->Count(TEXT("Complete")), 1);
	}

	TEST_F(VersionUploadTest, ACompleteVersionIsTheResultOfAResumeOrALostCompletion)
	{
		struct FCase
		{
			const TCHAR* Name;
			TArray<FAnswer> Stage;
			TArray<int32> Posts;
			TArray<FAnswer> Complete;
			int32 ExpectedPosts;
			int32 ExpectedCompletes;
		};
		// A 409 on staging or on completion leads to a read; when that shows the version complete,
		// the upload succeeds with the read's number 2, posting nothing in the first case and both
		// files in the second.
		const FCase Cases[] = {
		    {TEXT("resume of a complete version"), {{409, TEXT("")}}, {}, {}, 0, 0},
		    {TEXT("completion answered 409"), {Staged()}, {204, 204}, {{409, TEXT("done")}}, 2, 1},
		};
		for (const FCase& Case : Cases)
		{
			// Each run spends the fake's queues and counters, so every case starts with a new
			// service and outcome.
			Service = MakeUnique<FFakeUploadService>(Root);
			Outcome = FUploadOutcome();
			Service->StageAnswers = Case.Stage;
			Service->PostStatuses = Case.Posts;
			Service->CompleteAnswers = Case.Complete;
			Service->ReadAnswers = {{200, VersionJson(TEXT("complete"), 2)}};
			Run();
			EXPECT_TRUE(Outcome.bOk) << Case.Name << ": " << *Outcome.Error;
			EXPECT_EQ(Outcome.Version.Number, 2) << Case.Name;
			EXPECT_EQ(Service->Count(TEXT("Post")), Case.ExpectedPosts) << Case.Name;
			EXPECT_EQ(Service->Count(TEXT("Complete")), Case.ExpectedCompletes) << Case.Name;
		}
	}

	TEST_F(VersionUploadTest, FailuresEndWithTheirTexts)
	{
		// A body of 301 characters is left out of the failure text, while a short body such as
		// "not allowed" follows the status after a colon.
		const FString LongBody = FString::ChrN(301, TEXT('x'));
		struct FCase
		{
			const TCHAR* Name;
			TFunction<void(FFakeUploadService&)> Script;
			FString Expected;
			int32 ExpectedPosts;
		};
		const FCase Cases[] = {
		    {TEXT("stage refused"),
		     [](FFakeUploadService& S) {
			     S.StageAnswers = {{403, TEXT("not allowed")}};
		     },
		     TEXT("Staging a version failed (HTTP 403): not allowed"), 0},
		    {TEXT("stage refused with a long page"),
		     [LongBody](FFakeUploadService& S) {
			     S.StageAnswers = {{500, LongBody}};
		     },
		     TEXT("Staging a version failed (HTTP 500)."), 0},
		    {TEXT("stage without a grant"),
		     [](FFakeUploadService& S) {
			     S.StageAnswers = {{201, TEXT("{\"version\": {}}")}};
		     },
		     TEXT("The staged version could not be read."), 0},
		    {TEXT("grant without url"),
		     [](FFakeUploadService& S) {
			     S.StageAnswers = {{201, TEXT("{\"upload\": {\"fields\": {}}}")}};
		     },
		     TEXT("The server's upload grant could not be read."), 0},
		    {TEXT("grant to a plain http address"),
		     [](FFakeUploadService& S) {
			     // A grant to a plain-http address is refused before any file is posted.
			     S.StageAnswers = {
			         {201, FString::Printf(TEXT("{\"upload\": %s}"), *GrantJson(TEXT("http://storage.example/b")))}};
		     },
		     TEXT("The server's upload grant names an address that files are not sent to: http://storage.example/b"),
		     0},
		    {TEXT("read refused"),
		     [](FFakeUploadService& S)
		     {
			     // Staging answered 409 leads to a read; here the read itself fails.
			     S.StageAnswers = {{409, TEXT("")}};
			     S.ReadAnswers = {{0, TEXT("Network error — check your connection.")}};
		     },
		     TEXT("Reading the version failed (HTTP 0): Network error — check your connection."), 0},
		    {TEXT("renewal refused"),
		     [](FFakeUploadService& S)
		     {
			     S.StageAnswers = {{409, TEXT("")}};
			     S.ReadAnswers = {{200, VersionJson(TEXT("staged"), 0)}};
			     S.RenewAnswers = {{404, TEXT("")}};
		     },
		     TEXT("Renewing the upload grant failed (HTTP 404)."), 0},
		    {TEXT("no plan"),
		     [](FFakeUploadService& S)
		     {
			     S.StageAnswers = {Staged()};
			     // The fake's plan step fails, and its own reason follows the colon.
			     S.bPlanFails = true;
		     },
		     TEXT("Could not list the files to upload: no folder"), 0},
		    {TEXT("empty plan"),
		     [](FFakeUploadService& S)
		     {
			     S.StageAnswers = {Staged()};
			     // An empty plan fails and names the source folder.
			     S.PlanNames.Empty();
		     },
		     TEXT("There are no files to upload in '/files'."), 0},
		    {TEXT("completion refused"),
		     [](FFakeUploadService& S)
		     {
			     S.StageAnswers = {Staged()};
			     S.PostStatuses = {204, 204};
			     S.CompleteAnswers = {{400, TEXT("bad")}};
		     },
		     TEXT("Completing the version failed (HTTP 400): bad"), 2},
		    {TEXT("completion 409 but the version is still staged"),
		     [](FFakeUploadService& S)
		     {
			     S.StageAnswers = {Staged()};
			     S.PostStatuses = {204, 204};
			     S.CompleteAnswers = {{409, TEXT("conflict")}};
			     // A 409 on completion counts as success only when the read then shows the version
			     // complete; here it is still staged, so the completion's own failure text is
			     // reported.
			     S.ReadAnswers = {{200, VersionJson(TEXT("staged"), 0)}};
		     },
		     TEXT("Completing the version failed (HTTP 409): conflict"), 2},
		    {TEXT("completion unreadable"),
		     [](FFakeUploadService& S)
		     {
			     S.StageAnswers = {Staged()};
			     S.PostStatuses = {204, 204};
			     // A 200 completion whose version is still staged cannot be read as a completed
			     // version.
			     S.CompleteAnswers = {{200, VersionJson(TEXT("staged"), 0)}};
		     },
		     TEXT("The completed version could not be read."), 2},
		};
		for (const FCase& Case : Cases)
		{
			Service = MakeUnique<FFakeUploadService>(Root);
			Outcome = FUploadOutcome();
			Case.Script(*Service);
			Run();
			ASSERT_EQ(Outcome.DoneCalls, 1) << Case.Name;
			EXPECT_FALSE(Outcome.bOk) << Case.Name;
			EXPECT_EQ(Outcome.Error, Case.Expected) << Case.Name;
			EXPECT_EQ(Service->Count(TEXT("Post")), Case.ExpectedPosts) << Case.Name;
			// Every failure still removes what the upload put on disk.
			EXPECT_EQ(LeftOnDisk(), 0) << Case.Name;
		}
	}

	TEST_F(VersionUploadTest, AVersionIdThatIsNoPlainIdNamesNoFolder)
	{
		// Ids refused before any call: empty, parent references, separators, a space and an
		// underscore.
		for (const TCHAR* Id : {TEXT(""), TEXT(".."), TEXT("../x"), TEXT("a/b"), TEXT("v 1"), TEXT("v_1")})
		{
			Service = MakeUnique<FFakeUploadService>(Root);
			Outcome = FUploadOutcome();
			Run(Id);
			ASSERT_EQ(Outcome.DoneCalls, 1) << Id;
			EXPECT_FALSE(Outcome.bOk);
			EXPECT_EQ(Outcome.Error, FString::Printf(TEXT("The version id '%s' is not valid."), Id));
			// A refused id makes no request and leaves no staging folder.
			EXPECT_TRUE(Service->Calls.IsEmpty()) << Id;
		}
		EXPECT_EQ(LeftOnDisk(), 0);
	}
} // namespace
