// The request and response interfaces keep the engine's return types and parameters.

#include "HttpModule.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

// The engine hands the response back as a const pointer, the URLs as a copy and a const reference, and
// takes the body stream as a shared reference to a plain archive; a request's time-outs are floats, its
// whole-request bound read back as an optional.
TEST(HttpInterfaces, ReturnAndParameterTypesAreTheEnginesOwn)
{
	static_assert(std::is_same_v<decltype(std::declval<const IHttpRequest&>().GetResponse()), const FHttpResponsePtr>);
	static_assert(std::is_same_v<decltype(std::declval<const IHttpBase&>().GetURL()), FString>);
	static_assert(std::is_same_v<decltype(std::declval<const IHttpBase&>().GetEffectiveURL()), const FString&>);
	static_assert(std::is_same_v<decltype(std::declval<const IHttpBase&>().GetContent()), const TArray<uint8>&>);
	static_assert(std::is_same_v<decltype(&IHttpRequest::SetResponseBodyReceiveStream),
	                             bool (IHttpRequest::*)(TSharedRef<FArchive>)>);
	static_assert(std::is_same_v<decltype(&IHttpRequest::OnProcessRequestComplete),
	                             FHttpRequestCompleteDelegate& (IHttpRequest::*)()>);
	static_assert(std::is_same_v<decltype(&IHttpRequest::SetTimeout), void (IHttpRequest::*)(float)>);
	static_assert(std::is_same_v<decltype(&IHttpRequest::SetActivityTimeout), void (IHttpRequest::*)(float)>);
	static_assert(std::is_same_v<decltype(&IHttpRequest::GetTimeout), TOptional<float> (IHttpRequest::*)() const>);
	static_assert(std::is_same_v<decltype(&IHttpBase::GetFailureReason), EHttpFailureReason (IHttpBase::*)() const>);
	static_assert(
	    std::is_same_v<decltype(FHttpModule::Get().CreateRequest()), TSharedRef<IHttpRequest, ESPMode::ThreadSafe>>);
	SUCCEED();
}
