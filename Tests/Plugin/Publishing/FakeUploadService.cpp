#include "FakeUploadService.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace OstraPublishingTest
{
	namespace
	{
		FAnswer Pop(TArray<FAnswer>& Queue)
		{
			if (Queue.IsEmpty())
			{
				return FAnswer{599, TEXT("unscripted")};
			}
			FAnswer Answer = Queue[0];
			Queue.RemoveAt(0);
			return Answer;
		}
	} // namespace

	FString GrantJson(const FString& Url, const FString& ExpiresAt)
	{
		return FString::Printf(TEXT("{\"url\": \"%s\", \"fields\": {\"key\": \"o/p/a/v/${filename}\"}, ")
		                           TEXT("\"prefix\": \"o/p/a/v/\", \"expires_at\": \"%s\", \"max_bytes\": 1000}"),
		                       *Url, *ExpiresAt);
	}

	FString VersionJson(const FString& State, int32 Number)
	{
		return FString::Printf(TEXT("{\"id\": \"v1\", \"state\": \"%s\", \"organisation_id\": \"o\", ")
		                           TEXT("\"asset_id\": \"a\", \"number\": %s, \"files\": {\"kind\": \"environment\"}}"),
		                       *State, Number > 0 ? *FString::FromInt(Number) : TEXT("null"));
	}

	FOstraUploadTransport FFakeUploadService::Transport()
	{
		FOstraUploadTransport T;
		T.Stage = [this](const FString&, const FString&, FOstraUploadTransport::FReply OnReply)
		{
			Calls.Add(TEXT("Stage"));
			const FAnswer A = Pop(StageAnswers);
			OnReply(A.Status, A.Body);
		};
		T.Read = [this](const FString&, const FString&, FOstraUploadTransport::FReply OnReply)
		{
			Calls.Add(TEXT("Read"));
			const FAnswer A = Pop(ReadAnswers);
			OnReply(A.Status, A.Body);
		};
		T.Renew = [this](const FString&, const FString&, FOstraUploadTransport::FReply OnReply)
		{
			Calls.Add(TEXT("Renew"));
			const FAnswer A = Pop(RenewAnswers);
			OnReply(A.Status, A.Body);
		};
		T.Complete = [this](const FString&, const FString&, const FString& Body, FOstraUploadTransport::FReply OnReply)
		{
			Calls.Add(TEXT("Complete ") + Body);
			const FAnswer A = Pop(CompleteAnswers);
			OnReply(A.Status, A.Body);
		};
		T.UploadFile = [this](const FString& Url, const FString& BodyPath, const FString&,
		                      TFunction<void(int32, FString)> OnStatus)
		{
			Calls.Add(FString::Printf(TEXT("Post %s %s"), *Url, *FPaths::GetCleanFilename(BodyPath)));
			BodyExisted.Add(FPaths::FileExists(BodyPath));
			int32 Status = 599;
			if (!PostStatuses.IsEmpty())
			{
				Status = PostStatuses[0];
				PostStatuses.RemoveAt(0);
			}
			OnStatus(Status, FString());
		};
		T.Delay = [this](float Seconds, TFunction<void()> Then)
		{
			Calls.Add(FString::Printf(TEXT("Delay %g"), Seconds));
			Then();
		};
		T.Now = [this] { return Now; };
		return T;
	}

	FOstraUploadBodies FFakeUploadService::Bodies()
	{
		FOstraUploadBodies B;
		B.BuildPlan = [this](const FString&, TArray<FString>& Out, FString& Error)
		{
			if (bPlanFails)
			{
				Error = TEXT("no folder");
				return false;
			}
			Out = PlanNames;
			return true;
		};
		B.BuildForm = [this](const FString& Grant, const FString& Name, const FString&, const FString& BodyPath,
		                     FString& ContentType, FString&)
		{
			Calls.Add(TEXT("Form ") + Name);
			ContentType = TEXT("multipart/form-data; boundary=b");
			return FFileHelper::SaveStringToFile(Grant, *BodyPath);
		};
		B.BuildVersionFiles = [](const FOstraVersionFiles& Files, FString& Body, FString&)
		{
			Body = TEXT("files:") + Files.File;
			return true;
		};
		return B;
	}

	int32 FFakeUploadService::Count(const FString& Prefix) const
	{
		return Calls.FilterByPredicate([&Prefix](const FString& Call) { return Call.StartsWith(Prefix); }).Num();
	}
} // namespace OstraPublishingTest
