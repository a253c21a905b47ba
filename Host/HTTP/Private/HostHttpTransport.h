#pragma once

#include "CoreMinimal.h"
#include "HostHttpResponse.h"
#include "Serialization/Archive.h"

/** What a started request asks a transport to send; a copy, so the caller may change the request. */
struct FHostHttpOutgoing
{
	FString Verb;
	FString URL;
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Body;
	/** Non-empty when the content streams from this file instead of Body. */
	FString StreamedFile;
	/** Where the final response's body goes as it arrives; null keeps it in the response. */
	TSharedPtr<FArchive> ResponseStream;
	/** Seconds to connect, and seconds a connected exchange may go without sending or receiving (0: none). */
	float ConnectionTimeout = 0.0f;
	float ActivityTimeout = 0.0f;
};

/**
 * Sends requests somewhere. Start and Cancel are called on the game thread; the transport reports each
 * outcome once through FHostHttpState::PostCompletion, from any thread.
 */
class IHostHttpTransport
{
public:
	virtual ~IHostHttpTransport() = default;
	/** Starts sending the request with that id. */
	virtual void Start(uint64 Id, FHostHttpOutgoing&& Outgoing) = 0;
	/** Drops the request with that id; its completion has already been posted. */
	virtual void Cancel(uint64 Id) = 0;
};
