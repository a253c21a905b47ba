#pragma once

// Forward declarations and pointer types of the HTTP module.

#include "Templates/SharedPointer.h"

#ifndef HTTP_API
#define HTTP_API
#endif

class IHttpBase;
class IHttpRequest;
class IHttpResponse;

/** Shared pointers to requests and responses, as the completion delegate passes them. */
using FHttpRequestPtr = TSharedPtr<IHttpRequest, ESPMode::ThreadSafe>;
using FHttpRequestRef = TSharedRef<IHttpRequest, ESPMode::ThreadSafe>;
using FHttpResponsePtr = TSharedPtr<IHttpResponse, ESPMode::ThreadSafe>;
using FHttpResponseRef = TSharedRef<IHttpResponse, ESPMode::ThreadSafe>;
