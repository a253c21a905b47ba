#include "HttpModule.h"

#include "HostHttpRequest.h"
#include "Misc/ConfigCacheIni.h"

namespace
{
	constexpr float DefaultConnectionTimeout = 30.0f;
	constexpr float DefaultActivityTimeout = 30.0f;

	float ReadSeconds(const TCHAR* Key, float Default)
	{
		float Value = Default;
		if (GConfig)
		{
			GConfig->GetFloat(TEXT("HTTP"), Key, Value, GEngineIni);
		}
		return Value;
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
	HttpConnectionTimeout = ReadSeconds(TEXT("HttpConnectionTimeout"), DefaultConnectionTimeout);
	HttpActivityTimeout = ReadSeconds(TEXT("HttpActivityTimeout"), DefaultActivityTimeout);
}
