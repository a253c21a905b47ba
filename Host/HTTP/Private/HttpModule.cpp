#include "HttpModule.h"

#include "HostHttpRequest.h"

FHttpModule& FHttpModule::Get()
{
	static FHttpModule Module;
	return Module;
}

TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpModule::CreateRequest()
{
	return MakeShared<FHostHttpRequest, ESPMode::ThreadSafe>();
}
