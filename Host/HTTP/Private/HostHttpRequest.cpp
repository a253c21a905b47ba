/*
 * Implements the request object the game code drives: it collects verb, URL, headers and either an
 * in-memory body or a file to stream, and ProcessRequest copies them into an outgoing description
 * handed to FHostHttpState. Status moves to Processing there and to Succeeded or Failed in Finish,
 * which the state calls on the game thread; ReceiveStatus reports each hop's code on the way.
 * InFlightId is nonzero only while the request is registered with the state, which is what
 * CancelRequest relies on.
 */
#include "HostHttpRequest.h"

#include "HostHttpHeaders.h"
#include "HostHttpState.h"
#include "Host/HostClock.h"
#include "HttpModule.h"
#include "Logging/LogMacros.h"

#include <filesystem>
#include <fstream>

DEFINE_LOG_CATEGORY_STATIC(LogHttp, Log, All);

const TCHAR* LexToString(EHttpFailureReason Reason)
{
	switch (Reason)
	{
	case EHttpFailureReason::None:
		return TEXT("None");
	case EHttpFailureReason::ConnectionError:
		return TEXT("ConnectionError");
	case EHttpFailureReason::Cancelled:
		return TEXT("Cancelled");
	case EHttpFailureReason::TimedOut:
		return TEXT("TimedOut");
	case EHttpFailureReason::Other:
		// Other, and any value outside the listed cases, yields "Other".
		break;
	}
	return TEXT("Other");
}

FString FHostHttpRequest::GetHeader(const FString& HeaderName) const
{
	const int32 Index = HostHttpHeaders::Find(Headers, HeaderName);
	return Index == INDEX_NONE ? FString() : Headers[Index].Value;
}

TArray<FString> FHostHttpRequest::GetAllHeaders() const
{
	return HostHttpHeaders::ToLines(Headers);
}

uint64 FHostHttpRequest::GetContentLength() const
{
	// With a streamed file the length is the file's size on disk at the time of the call, or 0
	// when it cannot be read.
	if (StreamedFile.IsEmpty())
	{
		return (uint64)Content.Num();
	}
	std::error_code Error;
	const std::uintmax_t Size = std::filesystem::file_size(std::filesystem::path(*StreamedFile), Error);
	return Error ? 0 : (uint64)Size;
}

void FHostHttpRequest::SetVerb(const FString& InVerb)
{
	// Verbs are case-sensitive on the wire and always upper case there.
	Verb = InVerb.ToUpper();
}

void FHostHttpRequest::SetContent(const TArray<uint8>& ContentPayload)
{
	Content = ContentPayload;
	// An in-memory body and a streamed file are exclusive: setting either clears the other.
	StreamedFile.Empty();
}

void FHostHttpRequest::SetContent(TArray<uint8>&& ContentPayload)
{
	Content = MoveTemp(ContentPayload);
	StreamedFile.Empty();
}

void FHostHttpRequest::SetContentAsString(const FString& ContentString)
{
	Content = HostHttpHeaders::StringToUtf8(ContentString);
	StreamedFile.Empty();
}

bool FHostHttpRequest::SetContentAsStreamedFile(const FString& Filename)
{
	// Only a regular file that opens for reading can stream; anything else leaves the content as it was.
	std::error_code Error;
	const std::filesystem::path Path(*Filename);
	if (Filename.IsEmpty() || !std::filesystem::is_regular_file(Path, Error))
	{
		return false;
	}
	std::ifstream Probe(Path, std::ios::binary);
	if (!Probe)
	{
		return false;
	}
	StreamedFile = Filename;
	Content.Empty();
	return true;
}

void FHostHttpRequest::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
	const int32 Index = HostHttpHeaders::Find(Headers, HeaderName);
	if (Index == INDEX_NONE)
	{
		Headers.Add(TPair<FString, FString>(HeaderName, HeaderValue));
	}
	else
	{
		Headers[Index].Value = HeaderValue;
	}
}

void FHostHttpRequest::AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue)
{
	const int32 Index = HostHttpHeaders::Find(Headers, HeaderName);
	// A present value gains the new one after a comma, so "gzip" plus "br" gives "gzip, br"; an
	// empty value is replaced instead.
	if (Index == INDEX_NONE || Headers[Index].Value.IsEmpty())
	{
		SetHeader(HeaderName, AdditionalHeaderValue);
	}
	else
	{
		Headers[Index].Value += TEXT(", ") + AdditionalHeaderValue;
	}
}

bool FHostHttpRequest::SetResponseBodyReceiveStream(TSharedRef<FArchive> Stream)
{
	// ProcessRequest has already copied the stream into the outgoing request, so a change now
	// would not reach the transport.
	if (Status == EHttpRequestStatus::Processing)
	{
		return false;
	}
	ResponseStream = Stream;
	return true;
}

bool FHostHttpRequest::ProcessRequest()
{
	if (Status == EHttpRequestStatus::Processing)
	{
		UE_LOG(LogHttp, Warning, TEXT("ProcessRequest: the request to '%s' is already in flight."), *URL);
		return false;
	}
	// Results of a previous run are cleared first, so a request can be processed again once it has
	// finished.
	Response.Reset();
	EffectiveURL.Empty();
	FailureReason = EHttpFailureReason::None;
	Status = EHttpRequestStatus::Processing;
	if (!URL.Contains(TEXT("://")))
	{
		// The caller still hears back, later, exactly as from a request that could not connect.
		UE_LOG(LogHttp, Warning, TEXT("ProcessRequest: '%s' is not a URL."), *URL);
		// Returns false yet still registers, so the id lets CancelRequest work and the completion
		// delegate runs later with a connection error.
		InFlightId = FHostHttpState::StartFailed(SharedThis(this));
		return false;
	}
	FHostHttpOutgoing Outgoing;
	Outgoing.Verb = Verb;
	Outgoing.URL = URL;
	Outgoing.Headers = Headers;
	Outgoing.Body = Content;
	Outgoing.StreamedFile = StreamedFile;
	Outgoing.ResponseStream = ResponseStream;
	const FHttpModule& Module = FHttpModule::Get();
	Outgoing.ConnectionTimeout = Module.GetHttpConnectionTimeout();
	Outgoing.ActivityTimeout = UsableTimeoutOr(ActivityTimeout, Module.GetHttpActivityTimeout());
	Outgoing.TotalTimeout = UsableTimeoutOr(Timeout, Module.GetHttpTotalTimeout());
	// The whole-request bound counts from here: a request waiting for a free connection is not exempt.
	Outgoing.StartSeconds = FHostClock::Seconds();
	InFlightId = FHostHttpState::Start(SharedThis(this), MoveTemp(Outgoing));
	return true;
}

void FHostHttpRequest::CancelRequest()
{
	// Does nothing unless in flight; the Cancelled completion still arrives later through Finish,
	// not during this call.
	if (Status == EHttpRequestStatus::Processing && InFlightId != 0)
	{
		FHostHttpState::Cancel(InFlightId);
	}
}

void FHostHttpRequest::ReceiveStatus(const FString& HopURL, int32 Code)
{
	// Updated for each hop, so during a redirect chain it names the hop whose status is being
	// reported.
	EffectiveURL = HopURL;
	TSharedRef<FHostHttpRequest, ESPMode::ThreadSafe> KeepAlive = SharedThis(this);
	StatusCodeDelegate.ExecuteIfBound(FHttpRequestPtr(KeepAlive), Code);
}

void FHostHttpRequest::Finish(FHttpResponsePtr InResponse, bool bConnected, EHttpFailureReason Reason)
{
	if (InResponse)
	{
		EffectiveURL = InResponse->GetEffectiveURL();
	}
	InFlightId = 0;
	// A response delivered without a connection is discarded, so a request that failed to connect
	// ends with no response and a reason of at least ConnectionError.
	Response = bConnected ? InResponse : nullptr;
	Status = Response ? EHttpRequestStatus::Succeeded : EHttpRequestStatus::Failed;
	FailureReason = Response ? EHttpFailureReason::None
	                         : (Reason == EHttpFailureReason::None ? EHttpFailureReason::ConnectionError : Reason);
	// The caller may drop its last reference to this request inside the completion.
	TSharedRef<FHostHttpRequest, ESPMode::ThreadSafe> KeepAlive = SharedThis(this);
	// The last argument is true only when the request connected and a response was kept.
	CompleteDelegate.ExecuteIfBound(FHttpRequestPtr(KeepAlive), Response, bConnected && Response.IsValid());
}
