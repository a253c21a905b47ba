#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"

/**
 * The HTTP module: the factory of web requests. Its time-outs come from the engine's settings file,
 * section [HTTP], in seconds, read when the module starts and again by UpdateConfigs:
 * HttpConnectionTimeout and HttpActivityTimeout (30 each when unset; a value that is not a positive
 * number, such as 0, -5, nan, inf or text, reads as the default, so neither can be turned off), and
 * HttpTotalTimeout (HttpTimeout when that is unset; 0, the default, is no whole-request bound, and
 * so is a value that is not a positive number). A request that cannot connect within the connection
 * time-out, or that sends and receives nothing for the activity time-out once connected, fails, not
 * connected; one still running after the total time-out fails, not connected, as TimedOut.
 * A request's own SetTimeout and SetActivityTimeout override the last two.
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
	/** Seconds a whole request may take, for requests without their own; 0 is no bound. */
	float GetHttpTotalTimeout() const { return HttpTotalTimeout; }

private:
	FHttpModule();

	float HttpConnectionTimeout = 30.0f;
	float HttpActivityTimeout = 30.0f;
	float HttpTotalTimeout = 0.0f;
};
