#include "Core/OstraHttpTimeouts.h"

float FOstraHttpTimeouts::SecondsAtFloorRate(int64 Bytes)
{
	// Whole seconds only, so that a small body leaves a round bound and the status line reads plainly.
	return (float)(FMath::Max<int64>(Bytes, 0) / FloorBytesPerSecond);
}

void FOstraHttpTimeouts::ForRest(IHttpRequest& Request, int64 BodyBytes)
{
	// An activity time-out restarts with every byte, so a peer that trickles would hold the call for ever:
	// only a bound on the whole request ends it. Both are set here rather than left to the engine's
	// [HTTP] settings, which a user may have turned off.
	Request.SetTimeout(RestSeconds + SecondsAtFloorRate(BodyBytes));
	Request.SetActivityTimeout(ActivitySeconds);
}

void FOstraHttpTimeouts::ForTransfer(IHttpRequest& Request, int64 Bytes)
{
	// Sized from the floor rate, a large file on a slow link still completes, while a peer slower than
	// the floor is cut off in a time that grows only with what the transfer may carry.
	Request.SetTimeout(TransferBaseSeconds + SecondsAtFloorRate(Bytes));
	Request.SetActivityTimeout(ActivitySeconds);
}

bool FOstraHttpTimeouts::HasTimedOut(const FHttpRequestPtr& Request)
{
	return Request.IsValid() && Request->GetStatus() == EHttpRequestStatus::Failed &&
	       Request->GetFailureReason() == EHttpFailureReason::TimedOut;
}

FString FOstraHttpTimeouts::TimedOutStatus(const FString& What, const FHttpRequestPtr& Request)
{
	const TOptional<float> Bound = Request.IsValid() ? Request->GetTimeout() : TOptional<float>();
	return FString::Printf(TEXT("%s timed out after %.0f s \u2014 check your connection."), *What,
	                       Bound.IsSet() ? Bound.GetValue() : 0.0f);
}
