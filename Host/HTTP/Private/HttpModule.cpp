#include "HttpModule.h"

#include "HostHttpRequest.h"
#include "HostHttpTransport.h"
#include "Misc/ConfigCacheIni.h"

namespace
{
	constexpr float DefaultConnectionTimeout = 30.0f;
	constexpr float DefaultActivityTimeout = 30.0f;
	/** The engine documents 0 as "no whole-request bound" for HttpTotalTimeout, and it is the default. */
	constexpr float NoTotalTimeout = 0.0f;

	/** The key's value as the engine's reader takes it (text reads as 0); unset when the key is absent. */
	TOptional<float> ReadSeconds(const TCHAR* Key)
	{
		float Value = 0.0f;
		if (GConfig && GConfig->GetFloat(TEXT("HTTP"), Key, Value, GEngineIni))
		{
			return Value;
		}
		return TOptional<float>();
	}
} // namespace

FHttpModule::FHttpModule()
{
	UpdateConfigs();
}

FHttpModule& FHttpModule::Get()
{
	static FHttpModule Module;
	return Module;
}

TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpModule::CreateRequest()
{
	return MakeShared<FHostHttpRequest, ESPMode::ThreadSafe>();
}

void FHttpModule::UpdateConfigs()
{
	// A hand-edited settings file must never switch a time-out off by accident: a value that is not a
	// positive number of seconds (0, negative, nan, inf, text) reads as the default.
	HttpConnectionTimeout = UsableTimeoutOr(ReadSeconds(TEXT("HttpConnectionTimeout")), DefaultConnectionTimeout);
	HttpActivityTimeout = UsableTimeoutOr(ReadSeconds(TEXT("HttpActivityTimeout")), DefaultActivityTimeout);
	// Settings files written for earlier engine releases name the whole-request bound HttpTimeout.
	TOptional<float> Total = ReadSeconds(TEXT("HttpTotalTimeout"));
	if (!Total.IsSet())
	{
		Total = ReadSeconds(TEXT("HttpTimeout"));
	}
	HttpTotalTimeout = UsableTimeoutOr(Total, NoTotalTimeout);
}
