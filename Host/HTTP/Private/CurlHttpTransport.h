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
 * here (up to ten hops), with the origin mapping applied to every hop.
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
	void Configure(FTransfer& Transfer);
	void OnDone(CURL* Easy, int Result);
	void Release(CURL* Easy);

	CURLM* Multi = nullptr;
	std::thread Worker;

	std::mutex Mutex;
	std::deque<std::pair<uint64, FHostHttpOutgoing>> Incoming;
	std::vector<uint64> Cancelled;
	bool bStopping = false;

	/** Transfers on the multi handle; touched by the worker thread only. */
	std::map<CURL*, std::unique_ptr<FTransfer>> Transfers;
};
