#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"

/**
 * The HTTP module: the factory of web requests. Its time-outs come from the engine's settings file,
 * section [HTTP] (HttpConnectionTimeout, HttpActivityTimeout, in seconds; 30 each when unset), read
 * when the module starts and again by UpdateConfigs. A request that cannot connect within the
 * connection time-out, or that sends and receives nothing for the activity time-out once connected,
 * fails, not connected.
 */
class HTTP_API FHttpModule
{
public:
	/** The module. */
	static FHttpModule& Get();
	/** A new request, not started. */
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> CreateRequest();
	/** Reads the module's settings again. */
	void UpdateConfigs();
	/** Seconds a request may take to connect. */
	float GetHttpConnectionTimeout() const { return HttpConnectionTimeout; }
	/** Seconds a connected request may go without sending or receiving anything. */
	float GetHttpActivityTimeout() const { return HttpActivityTimeout; }

private:
	FHttpModule();

	float HttpConnectionTimeout = 30.0f;
	float HttpActivityTimeout = 30.0f;
};
