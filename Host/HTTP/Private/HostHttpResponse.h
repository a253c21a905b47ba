#pragma once

#include "Interfaces/IHttpResponse.h"

/** A response as either transport builds it; immutable once handed to the game thread. */
class FHostHttpResponse : public IHttpResponse
{
public:
	FHostHttpResponse(FString InURL, FString InEffectiveURL, int32 InCode, TArray<TPair<FString, FString>> InHeaders,
	                  TArray<uint8> InContent);

	FString GetURL() const override { return URL; }
	const FString& GetEffectiveURL() const override { return EffectiveURL; }
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	uint64 GetContentLength() const override { return (uint64)Content.Num(); }
	const TArray<uint8>& GetContent() const override { return Content; }
	/** A response reaches its caller only from a request that connected and got an answer. */
	EHttpFailureReason GetFailureReason() const override { return EHttpFailureReason::None; }
	int32 GetResponseCode() const override { return Code; }
	FString GetContentAsString() const override;

private:
	FString URL;
	FString EffectiveURL;
	int32 Code = 0;
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Content;
};
