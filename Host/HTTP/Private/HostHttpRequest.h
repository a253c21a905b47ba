#pragma once

#include "Interfaces/IHttpRequest.h"

/** The request object that FHttpModule hands out; it is sent by whichever transport Host has chosen. */
class FHostHttpRequest : public IHttpRequest, public TSharedFromThis<FHostHttpRequest, ESPMode::ThreadSafe>
{
public:
	FString GetURL() const override { return URL; }
	const FString& GetEffectiveURL() const override { return EffectiveURL.IsEmpty() ? URL : EffectiveURL; }
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	uint64 GetContentLength() const override;
	const TArray<uint8>& GetContent() const override { return Content; }
	EHttpFailureReason GetFailureReason() const override { return FailureReason; }

	FString GetVerb() const override { return Verb; }
	void SetVerb(const FString& InVerb) override;
	void SetURL(const FString& InURL) override { URL = InURL; }
	bool SetResponseBodyReceiveStream(TSharedRef<FArchive> Stream) override;
	void SetContent(const TArray<uint8>& ContentPayload) override;
	void SetContent(TArray<uint8>&& ContentPayload) override;
	void SetContentAsString(const FString& ContentString) override;
	bool SetContentAsStreamedFile(const FString& Filename) override;
	void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
	void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) override;
	void SetTimeout(float InTimeoutSecs) override { Timeout = InTimeoutSecs; }
	TOptional<float> GetTimeout() const override { return Timeout; }
	void ClearTimeout() override { Timeout.Reset(); }
	void SetActivityTimeout(float InTimeoutSecs) override { ActivityTimeout = InTimeoutSecs; }
	bool ProcessRequest() override;
	void CancelRequest() override;
	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
	FHttpRequestStatusCodeReceivedDelegate& OnStatusCodeReceived() override { return StatusCodeDelegate; }
	EHttpRequestStatus::Type GetStatus() const override { return Status; }
	const FHttpResponsePtr GetResponse() const override { return Response; }

	/** One hop's status line arrived: records its URL and tells the delegate (called by FHostHttpState). */
	void ReceiveStatus(const FString& HopURL, int32 Code);
	/** Ends the request on the game thread and runs its completion (called by FHostHttpState). */
	void Finish(FHttpResponsePtr InResponse, bool bConnected, EHttpFailureReason Reason);

private:
	FString Verb = TEXT("GET");
	FString URL;
	/** The URL of the latest hop that answered; empty until one did. */
	FString EffectiveURL;
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Content;
	FString StreamedFile;
	TSharedPtr<FArchive> ResponseStream;
	FHttpRequestCompleteDelegate CompleteDelegate;
	FHttpRequestStatusCodeReceivedDelegate StatusCodeDelegate;
	EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
	EHttpFailureReason FailureReason = EHttpFailureReason::None;
	FHttpResponsePtr Response;
	/** The request's own time-outs, as set; unset leaves the module's in force. */
	TOptional<float> Timeout;
	TOptional<float> ActivityTimeout;
	/** The id under which the request is in flight; 0 when it is not. */
	uint64 InFlightId = 0;
};
