#pragma once

#include "HostHttpTransport.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef void CURLM;
typedef void CURL;

/**
 * The real transport: one worker thread drives every transfer on a libcurl multi handle, so any number
 * of requests are in flight together; outcomes are posted to the game thread. Redirects are followed
 * here, hop by hop (a few at most, never from https to plain http, credentials only to the request's
 * own origin), with the origin mapping applied to every hop. Connections per server are capped and
 * idle ones are closed, as the engine's HTTP manager does.
 */
class FCurlHttpTransport : public IHostHttpTransport
{
public:
	FCurlHttpTransport();
	~FCurlHttpTransport() override;

	void Start(uint64 Id, FHostHttpOutgoing&& Outgoing) override;
	void Cancel(uint64 Id) override;

private:
	struct FTransfer;

	void Run();
	/** Makes the multi handle with the connection limits; under Mutex. */
	void CreateMulti();
	void Configure(FTransfer& Transfer);
	void OnDone(CURL* Easy, int Result);
	void Release(CURL* Easy);
	/** The next hop's URL (before mapping) when a redirect may be followed; empty when it may not. */
	FString NextHopUrl(const FTransfer& Transfer, const char* Location) const;

	/** Replaced (under Mutex) after a quiet spell, which closes every idle connection at once. */
	CURLM* Multi = nullptr;
	std::thread Worker;

	std::mutex Mutex;
	std::deque<std::pair<uint64, FHostHttpOutgoing>> Incoming;
	std::vector<uint64> Cancelled;
	bool bStopping = false;

	/** Transfers on the multi handle; touched by the worker thread only. */
	std::map<CURL*, std::unique_ptr<FTransfer>> Transfers;
};
