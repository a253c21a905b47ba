#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"

/** The HTTP module: the factory of web requests. */
class HTTP_API FHttpModule
{
public:
	/** The module. */
	static FHttpModule& Get();
	/** A new request, not started. */
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> CreateRequest();
};
