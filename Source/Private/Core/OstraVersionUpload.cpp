// The upload state machine. Every step hands the shared state to the next through the transport's
// callbacks; exactly one request or timer of an upload is outstanding at a time.

#include "Core/OstraVersionUpload.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraSafePaths.h"
#include "Core/OstraUploadGrant.h"

namespace
{
	struct FUploadState
	{
		FOstraUploadTransport Transport;
		FOstraUploadBodies Bodies;
		FString AssetId;
		FString VersionId;
		FString FilesDir;
		FString StagingRoot;
		FString StagingDir;
		FOstraVersionFiles Files;
		TFunction<void(int32, int32, FString)> OnProgress;
		TFunction<void(bool, FString, FOstraVersion)> OnDone;
		FOstraUploadGrant Grant;
		TArray<FString> Plan;
	};
	using FStateRef = TSharedRef<FUploadState, ESPMode::ThreadSafe>;
	using FContinue = TFunction<void(const FStateRef&)>;

	/** A reply body quoted in a failure text is kept short: a long one is an error page, not a reason. */
	constexpr int32 MaxQuotedBody = 300;

	FString HttpFailure(const TCHAR* Action, int32 Status, const FString& Body)
	{
		if (Body.IsEmpty() || Body.Len() > MaxQuotedBody)
		{
			return FString::Printf(TEXT("%s failed (HTTP %d)."), Action, Status);
		}
		return FString::Printf(TEXT("%s failed (HTTP %d): %s"), Action, Status, *Body);
	}

	bool IsSuccess(int32 Status)
	{
		return Status >= 200 && Status <= 299;
	}

	void Finish(const FStateRef& State, bool bOk, const FString& Error, const FOstraVersion& Version)
	{
		// The staging folder holds only this upload's body files; it is removed only when it really lies
		// below the staging root.
		FOstraSafePaths::DeleteTreeUnder(State->StagingRoot, State->StagingDir);
		// Moved out first: the callback may start another upload that outlives this state.
		TFunction<void(bool, FString, FOstraVersion)> OnDone = MoveTemp(State->OnDone);
		State->OnDone = nullptr;
		if (OnDone)
		{
			OnDone(bOk, bOk ? FString() : Error, bOk ? Version : FOstraVersion());
		}
	}

	void Fail(const FStateRef& State, const FString& Error)
	{
		Finish(State, false, Error, FOstraVersion());
	}

	void ApplyGrant(const FStateRef& State, const TSharedPtr<FJsonObject>& Object, const FContinue& Then)
	{
		FOstraUploadGrant Grant;
		if (!FOstraUploadGrant::Parse(Object, Grant))
		{
			Fail(State, TEXT("The server's upload grant could not be read."));
			return;
		}
		// Files go only to an https address or to this computer: never in clear across a network.
		if (!FOstraSafePaths::IsAllowedUploadUrl(Grant.Url))
		{
			Fail(State,
			     FString::Printf(TEXT("The server's upload grant names an address that files are not sent to: %s"),
			                     *Grant.Url));
			return;
		}
		State->Grant = MoveTemp(Grant);
		Then(State);
	}

	void Renew(const FStateRef& State, FContinue Then)
	{
		State->Transport.Renew(State->AssetId, State->VersionId,
		                       [State, Then = MoveTemp(Then)](int32 Status, FString Body)
		                       {
			                       if (!IsSuccess(Status))
			                       {
				                       Fail(State, HttpFailure(TEXT("Renewing the upload grant"), Status, Body));
				                       return;
			                       }
			                       ApplyGrant(State, FOstraApiJson::ReadObject(Body), Then);
		                       });
	}

	/** A version that exists already: a complete one is the result, a staged one runs Then. */
	void CheckExisting(const FStateRef& State, FContinue Then)
	{
		State->Transport.Read(State->AssetId, State->VersionId,
		                      [State, Then = MoveTemp(Then)](int32 Status, FString Body)
		                      {
			                      if (!IsSuccess(Status))
			                      {
				                      Fail(State, HttpFailure(TEXT("Reading the version"), Status, Body));
				                      return;
			                      }
			                      FOstraVersion Version;
			                      if (FOstraApiJson::ParseVersion(FOstraApiJson::ReadObject(Body), Version))
			                      {
				                      Finish(State, true, FString(), Version);
				                      return;
			                      }
			                      Then(State);
		                      });
	}

	void PostFile(const FStateRef& State, int32 Index, int32 Attempt);

	void CompleteVersion(const FStateRef& State)
	{
		FString Body;
		FString Error;
		if (!State->Bodies.BuildVersionFiles(State->Files, Body, Error))
		{
			Fail(State, FString::Printf(TEXT("Could not name the version's files: %s"), *Error));
			return;
		}
		State->Transport.Complete(
		    State->AssetId, State->VersionId, Body,
		    [State](int32 Status, FString Reply)
		    {
			    if (IsSuccess(Status))
			    {
				    FOstraVersion Version;
				    if (FOstraApiJson::ParseVersion(FOstraApiJson::ReadObject(Reply), Version))
				    {
					    Finish(State, true, FString(), Version);
				    }
				    else
				    {
					    Fail(State, TEXT("The completed version could not be read."));
				    }
				    return;
			    }
			    if (Status == 409)
			    {
				    // Completed by an earlier attempt whose answer was lost: the version read back decides.
				    CheckExisting(State, [Reply](const FStateRef& Staged)
				                  { Fail(Staged, HttpFailure(TEXT("Completing the version"), 409, Reply)); });
				    return;
			    }
			    Fail(State, HttpFailure(TEXT("Completing the version"), Status, Reply));
		    });
	}

	void OnFileReply(const FStateRef& State, int32 Index, int32 Attempt, const FString& Name, const FString& BodyPath,
	                 int32 Status, const FString& Refused)
	{
		IFileManager::Get().Delete(*BodyPath, false, true, true);
		if (!Refused.IsEmpty())
		{
			Fail(State, FString::Printf(TEXT("Uploading %s failed: %s"), *Name, *Refused));
			return;
		}
		const bool bExpired = State->Grant.HasExpired(State->Transport.Now());
		switch (FOstraVersionUpload::Decide(Status, bExpired, Attempt))
		{
		case EOstraUploadStep::Done:
			if (State->OnProgress)
			{
				State->OnProgress(Index + 1, State->Plan.Num(), Name);
			}
			PostFile(State, Index + 1, 1);
			break;
		case EOstraUploadStep::GiveUp:
			Fail(State, FString::Printf(TEXT("Uploading %s failed after %d attempts (HTTP %d)."), *Name,
			                            FOstraVersionUpload::MaxAttempts, Status));
			break;
		case EOstraUploadStep::RenewGrant:
			Renew(State, [Index, Attempt](const FStateRef& Renewed) { PostFile(Renewed, Index, Attempt + 1); });
			break;
		case EOstraUploadStep::Retry:
			UE_LOG(LogTemp, Warning, TEXT("Ostra: uploading %s failed (HTTP %d, attempt %d/%d), retrying"), *Name,
			       Status, Attempt, FOstraVersionUpload::MaxAttempts);
			State->Transport.Delay(FOstraVersionUpload::RetryDelaySeconds(Attempt),
			                       [State, Index, Attempt] { PostFile(State, Index, Attempt + 1); });
			break;
		}
	}

	void PostFile(const FStateRef& State, int32 Index, int32 Attempt)
	{
		if (Index >= State->Plan.Num())
		{
			CompleteVersion(State);
			return;
		}
		const FString Name = State->Plan[Index];
		const FString BodyPath =
		    FPaths::Combine(State->StagingDir, FString::Printf(TEXT("%d_%d.body"), Index, Attempt));
		const FString SourcePath = FPaths::Combine(State->FilesDir, Name);
		FString ContentType;
		FString Error;
		if (!State->Bodies.BuildForm(State->Grant.Grant, Name, SourcePath, BodyPath, ContentType, Error))
		{
			Fail(State, FString::Printf(TEXT("Could not build the upload of %s: %s"), *Name, *Error));
			return;
		}
		State->Transport.UploadFile(State->Grant.Url, BodyPath, ContentType,
		                            [State, Index, Attempt, Name, BodyPath](int32 Status, FString Refused)
		                            { OnFileReply(State, Index, Attempt, Name, BodyPath, Status, Refused); });
	}

	void RunPlan(const FStateRef& State)
	{
		FString Error;
		TArray<FString> Names;
		if (!State->Bodies.BuildPlan(State->FilesDir, Names, Error))
		{
			Fail(State, FString::Printf(TEXT("Could not list the files to upload: %s"), *Error));
			return;
		}
		if (Names.IsEmpty())
		{
			Fail(State, FString::Printf(TEXT("There are no files to upload in '%s'."), *State->FilesDir));
			return;
		}
		State->Plan = MoveTemp(Names);
		PostFile(State, 0, 1);
	}

	void OnStageReply(const FStateRef& State, int32 Status, const FString& Body)
	{
		if (IsSuccess(Status))
		{
			const TSharedPtr<FJsonObject> Reply = FOstraApiJson::ReadObject(Body);
			const TSharedPtr<FJsonObject>* Upload = nullptr;
			if (!Reply.IsValid() || !Reply->TryGetObjectField(TEXT("upload"), Upload) || Upload == nullptr)
			{
				Fail(State, TEXT("The staged version could not be read."));
				return;
			}
			ApplyGrant(State, *Upload, &RunPlan);
			return;
		}
		if (Status == 409)
		{
			// Staged (or completed) by an earlier run: resume it under a fresh grant.
			CheckExisting(State, [](const FStateRef& Staged) { Renew(Staged, &RunPlan); });
			return;
		}
		Fail(State, HttpFailure(TEXT("Staging a version"), Status, Body));
	}
} // namespace

void FOstraVersionUpload::Start(FOstraUploadTransport Transport, FOstraUploadBodies Bodies, const FString& AssetId,
                                const FString& VersionId, const FString& FilesDir, const FString& StagingRoot,
                                const FOstraVersionFiles& Files, TFunction<void(int32, int32, FString)> OnProgress,
                                TFunction<void(bool, FString, FOstraVersion)> OnDone)
{
	// The version id names the staging folder: anything but a plain id could point it elsewhere.
	if (!FOstraSafePaths::IsStrictId(VersionId))
	{
		OnDone(false, FString::Printf(TEXT("The version id '%s' is not valid."), *VersionId), FOstraVersion());
		return;
	}
	const FStateRef State = MakeShared<FUploadState, ESPMode::ThreadSafe>();
	State->Transport = MoveTemp(Transport);
	State->Bodies = MoveTemp(Bodies);
	State->AssetId = AssetId;
	State->VersionId = VersionId;
	State->FilesDir = FilesDir;
	State->StagingRoot = StagingRoot;
	State->StagingDir = FPaths::Combine(StagingRoot, VersionId);
	State->Files = Files;
	State->OnProgress = MoveTemp(OnProgress);
	State->OnDone = MoveTemp(OnDone);
	IFileManager::Get().MakeDirectory(*State->StagingDir, true);
	State->Transport.Stage(State->AssetId, State->VersionId,
	                       [State](int32 Status, FString Body) { OnStageReply(State, Status, Body); });
}

EOstraUploadStep FOstraVersionUpload::Decide(int32 Status, bool bGrantExpired, int32 Attempt)
{
	if (IsSuccess(Status))
	{
		return EOstraUploadStep::Done;
	}
	if (Attempt >= MaxAttempts)
	{
		return EOstraUploadStep::GiveUp;
	}
	if (Status == 403 && bGrantExpired)
	{
		return EOstraUploadStep::RenewGrant;
	}
	return EOstraUploadStep::Retry;
}
