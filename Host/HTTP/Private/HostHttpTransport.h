#pragma once

#include "CoreMinimal.h"
#include "HostHttpResponse.h"
#include "Serialization/Archive.h"

#include <cmath>

/** Whether a time-out setting is a usable number of seconds: positive and finite. */
inline bool IsUsableTimeout(float Seconds)
{
	return std::isfinite(Seconds) && Seconds > 0.0f;
}

/** Seconds when set and usable, else Fallback: no value can switch a time-out off by accident. */
inline float UsableTimeoutOr(const TOptional<float>& Seconds, float Fallback)
{
	return Seconds.IsSet() && IsUsableTimeout(Seconds.GetValue()) ? Seconds.GetValue() : Fallback;
}

/** Whether a whole-request time-out (0: none) of a request started at StartSeconds has passed at Now. */
inline bool IsPastTotalTimeout(float TotalTimeout, double StartSeconds, double Now)
{
	return TotalTimeout > 0.0f && Now - StartSeconds >= TotalTimeout;
}

/** What a started request asks a transport to send; a copy, so the caller may change the request. */
struct FHostHttpOutgoing
{
	FString Verb;
	FString URL;
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Body;
	/** Non-empty when the content streams from this file instead of Body. */
	FString StreamedFile;
	/** Where the final response's body goes as it arrives; null keeps it in the response. */
	TSharedPtr<FArchive> ResponseStream;
	/** Seconds to connect, and seconds a connected exchange may go without sending or receiving (0: none). */
	float ConnectionTimeout = 0.0f;
	float ActivityTimeout = 0.0f;
	/** Seconds the whole request may take from StartSeconds (0: no bound). */
	float TotalTimeout = 0.0f;
	/** FHostClock's time when the request started processing. */
	double StartSeconds = 0.0;

	/** Whether the whole-request time-out has passed at the clock's time Now. */
	bool IsPastTotalTimeout(double Now) const { return ::IsPastTotalTimeout(TotalTimeout, StartSeconds, Now); }
};

/**
 * Sends requests somewhere. Start and Cancel are called on the game thread; the transport reports each
 * outcome once through FHostHttpState::PostCompletion, from any thread, and ends a request still
 * running past its whole-request time-out itself, as TimedOut.
 */
class IHostHttpTransport
{
public:
	virtual ~IHostHttpTransport() = default;
	/** Starts sending the request with that id. */
	virtual void Start(uint64 Id, FHostHttpOutgoing&& Outgoing) = 0;
	/** Drops the request with that id; its completion has already been posted. */
	virtual void Cancel(uint64 Id) = 0;
};
