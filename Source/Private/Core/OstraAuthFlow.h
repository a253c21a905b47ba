// The pure pieces of the browser sign-in: PKCE, the login URL, the loopback request and its answer.

#pragma once

#include "CoreMinimal.h"

/** What the browser's redirect to the loopback listener carried. */
enum class EOstraLoopbackResult : uint8
{
	/** Nothing usable: not a GET with a query, a wrong or missing state, or nothing received. */
	None = 0,
	/** A sign-in code together with the expected state. */
	Code = 1,
	/** The expected state with an error, or with neither error nor code ("no_code"). */
	Error = 2,
};

/** The parsed redirect request of the browser. */
struct OSTRAPLUGIN_API FOstraLoopbackRequest
{
	/** An EOstraLoopbackResult value. */
	uint8 Result = uint8(EOstraLoopbackResult::None);
	/** The percent-decoded sign-in code; set only with a Code result. */
	FString Code;
	/** The percent-decoded error text, or "no_code"; set only with an Error result. */
	FString Error;
};

/** Stateless helpers of the sign-in exchange (OAuth authorisation code with PKCE S256 and a loopback redirect). */
class OSTRAPLUGIN_API FOstraAuthFlow
{
public:
	FOstraAuthFlow() = delete;

	/** Unpadded base64url (RFC 4648 section 5) of the bytes. */
	static FString Base64Url(const TArray<uint8>& Bytes);

	/** The S256 code challenge of a verifier: base64url of the SHA-256 of its UTF-8 bytes (43 characters). */
	static FString ChallengeFor(const FString& Verifier);

	/** The service's sign-in page with the listener's port, the challenge and the state. */
	static FString BuildLoginUrl(const FString& ServerUrl, int32 Port, const FString& Challenge, const FString& State);

	/** Parses the request line of the browser's redirect; the state must match ExpectedState exactly. */
	static FOstraLoopbackRequest ParseLoopbackRequest(const FString& RequestLine, const FString& ExpectedState);

	/** Parses what a loopback connection sent: one character per byte, up to the first CR (else LF). */
	static FOstraLoopbackRequest ParseLoopbackBytes(const uint8* Bytes, int32 Count, const FString& ExpectedState);

	/** A complete HTTP/1.1 answer with an HTML body; "OK" for 200, "Bad Request" otherwise. */
	static FString BuildHttpResponse(int32 StatusCode, const FString& Body);

	/** The fixed page shown after a successful sign-in. */
	static FString SuccessPageHtml();

	/** The fixed page shown after a failed sign-in. */
	static FString FailurePageHtml();

private:
	/** SHA-256 of the bytes into a 32-byte buffer. */
	static void Sha256(const TArray<uint8>& Bytes, uint8 OutDigest[32]);
};
