#pragma once

#include "Host/HostHttp.h"
#include "Host/HostLoop.h"
#include "HttpModule.h"

#include <memory>

/** What a request's completion reported. */
struct FHttpOutcome
{
	int32 Calls = 0;
	bool bConnected = false;
	bool bOnGameThread = false;
	FHttpResponsePtr Response;
	/** The request's status and failure reason as its completion saw them. */
	EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
	EHttpFailureReason Reason = EHttpFailureReason::None;
	/** Position among all completions of the test, from 0. */
	int32 Order = -1;
};

/** Binds a completion that fills Outcome; Counter numbers completions across requests. */
inline void BindOutcome(const FHttpRequestRef& Request, const std::shared_ptr<FHttpOutcome>& Outcome,
                        std::shared_ptr<int32> Counter = nullptr)
{
	Request->OnProcessRequestComplete().BindLambda(
	    [Outcome, Counter](FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnected)
	    {
		    ++Outcome->Calls;
		    Outcome->bConnected = bConnected;
		    Outcome->Response = Response;
		    Outcome->Status = Request->GetStatus();
		    Outcome->Reason = Request->GetFailureReason();
		    Outcome->bOnGameThread = FHostLoop::IsGameThread();
		    if (Counter)
		    {
			    Outcome->Order = (*Counter)++;
		    }
	    });
}

/** A started request with its outcome. */
inline std::shared_ptr<FHttpOutcome> SendRequest(const FString& Verb, const FString& Url,
                                                 const FString& Body = FString(),
                                                 std::shared_ptr<int32> Counter = nullptr)
{
	FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(Verb);
	Request->SetURL(Url);
	if (!Body.IsEmpty())
	{
		Request->SetContentAsString(Body);
	}
	auto Outcome = std::make_shared<FHttpOutcome>();
	BindOutcome(Request, Outcome, Counter);
	Request->ProcessRequest();
	return Outcome;
}

/** Pumps until the outcome has arrived. */
inline bool WaitFor(const std::shared_ptr<FHttpOutcome>& Outcome, double TimeoutSeconds = 10.0)
{
	return FHostLoop::PumpUntil([&Outcome] { return Outcome->Calls > 0; }, TimeoutSeconds);
}
