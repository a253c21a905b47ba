// A scripted stand-in for the upload protocol's transport and body builders: every call is recorded,
// every answer comes from a queue the test fills, waits run at once and the clock is the test's.

#pragma once

#include "Core/OstraTypes.h"
#include "Core/OstraUploadBodies.h"
#include "Core/OstraUploadTransport.h"
#include "Core/OstraVersionFiles.h"
#include "CoreMinimal.h"

namespace OstraPublishingTest
{
	struct FAnswer
	{
		int32 Status = 0;
		FString Body;
	};

	/** A grant reply object as the service sends it, valid until the given ISO time. */
	FString GrantJson(const FString& Url = TEXT("https://storage.example/bucket"),
	                  const FString& ExpiresAt = TEXT("2026-11-11T13:00:00Z"));

	/** A version object with the given state ("complete" or "staged") and number. */
	FString VersionJson(const FString& State, int32 Number);

	class FFakeUploadService
	{
	public:
		explicit FFakeUploadService(const FString& InStagingRoot) : StagingRoot(InStagingRoot) {}

		/** Answers, in order, per operation; an empty queue answers 599. */
		TArray<FAnswer> StageAnswers, ReadAnswers, RenewAnswers, CompleteAnswers;
		TArray<int32> PostStatuses;

		/** What the plan builder returns. */
		TArray<FString> PlanNames = {TEXT("a_environment.json"), TEXT("grid_0/0_0_0/512/h_0_0.ktx2")};
		bool bPlanFails = false;

		/** The clock the protocol reads. */
		FDateTime Now = FDateTime(2026, 11, 11, 12, 0, 0);

		/** Every call in order: "Stage", "Read", "Renew", "Complete <body>", "Post <url> <body file name>",
		 * "Delay <seconds>", "Form <name>". */
		TArray<FString> Calls;
		/** Whether each posted body file existed when it was posted. */
		TArray<bool> BodyExisted;
		/** Body files that still existed when the upload finished. */
		FString StagingRoot;

		FOstraUploadTransport Transport();
		FOstraUploadBodies Bodies();

		int32 Count(const FString& Prefix) const;
	};

	/** What OnDone and OnProgress received. */
	struct FUploadOutcome
	{
		int32 DoneCalls = 0;
		bool bOk = false;
		FString Error;
		FOstraVersion Version;
		TArray<FString> Progress;
	};
} // namespace OstraPublishingTest
