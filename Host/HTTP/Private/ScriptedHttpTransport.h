#pragma once

#include "Host/HostHttp.h"
#include "HostHttpTransport.h"

#include <map>

/**
 * The scripted transport: records each request and answers only from the script or from Reply.
 * Lives on the game thread.
 */
class FScriptedHttpTransport : public IHostHttpTransport
{
public:
	void Start(uint64 Id, FHostHttpOutgoing&& Outgoing) override;
	void Cancel(uint64 Id) override;

	/** Forgets recordings, waiting requests and the script. */
	void Clear();
	/** Ends, as TimedOut, every waiting request past its whole-request time-out by FHostClock's time. */
	void ExpireOverdue();
	/** Answers the waiting request with that index; false when none waits under it. */
	bool Reply(int32 Index, const FHostHttpScriptedReply& Reply);
	void SetScript(TFunction<bool(const FHostHttpRecordedRequest&, FHostHttpScriptedReply&)> InScript);

	const TArray<FHostHttpRecordedRequest>& GetRecorded() const { return Recorded; }
	TArray<int32> GetPending() const;

private:
	struct FWaiting
	{
		uint64 Id = 0;
		TSharedPtr<FArchive> ResponseStream;
		float TotalTimeout = 0.0f;
		double StartSeconds = 0.0;
	};

	void Deliver(const FWaiting& Waiting, const FString& URL, const FHostHttpScriptedReply& Reply);

	TArray<FHostHttpRecordedRequest> Recorded;
	/** Waiting requests by recorded index. */
	std::map<int32, FWaiting> Pending;
	TFunction<bool(const FHostHttpRecordedRequest&, FHostHttpScriptedReply&)> Script;
};
