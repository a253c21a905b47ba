#include "Core/OstraAuthFlow.h"

#include "Containers/StringConv.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "Misc/Base64.h"

// OpenSSL declares a type UI, a name the engine's object macros already hold: renamed while its headers are read.
#define UI UI_ST
THIRD_PARTY_INCLUDES_START
#include <openssl/crypto.h>
#include <openssl/evp.h>
THIRD_PARTY_INCLUDES_END
#undef UI

namespace
{
	const TCHAR* const PageStyle =
	    TEXT("<style>body{font:16px -apple-system,Segoe UI,Roboto,sans-serif;color:#222;display:grid;"
	         "place-content:center;height:100vh;margin:0}p{max-width:24rem;text-align:center}</style>");

	FString MakePage(const TCHAR* Title, const TCHAR* Paragraph)
	{
		return FString(TEXT("<!doctype html><meta charset=\"utf-8\">")) + Title + PageStyle + Paragraph;
	}

	/** Equal texts, compared without an early exit so the time taken says nothing about the secret. */
	bool SecretsEqual(const FString& A, const FString& B)
	{
		const FTCHARToUTF8 Utf8A(*A, A.Len());
		const FTCHARToUTF8 Utf8B(*B, B.Len());
		if (Utf8A.Length() != Utf8B.Length())
		{
			return false;
		}
		return CRYPTO_memcmp(Utf8A.Get(), Utf8B.Get(), size_t(Utf8A.Length())) == 0;
	}
} // namespace

FString FOstraAuthFlow::Base64Url(const TArray<uint8>& Bytes)
{
	if (Bytes.Num() == 0)
	{
		return FString();
	}
	FString Text = FBase64::Encode(Bytes, EBase64Mode::Standard);
	Text.ReplaceCharInline(TEXT('+'), TEXT('-'), ESearchCase::CaseSensitive);
	Text.ReplaceCharInline(TEXT('/'), TEXT('_'), ESearchCase::CaseSensitive);
	return Text.Replace(TEXT("="), TEXT(""), ESearchCase::CaseSensitive);
}

void FOstraAuthFlow::Sha256(const TArray<uint8>& Bytes, uint8 OutDigest[32])
{
	// The platform's vetted digest rather than a hand-written one.
	unsigned int Length = 0;
	static const uint8 Nothing = 0;
	const bool bOk = EVP_Digest(Bytes.Num() > 0 ? Bytes.GetData() : &Nothing, size_t(Bytes.Num()), OutDigest, &Length,
	                            EVP_sha256(), nullptr) == 1;
	check(bOk && Length == 32);
}

FString FOstraAuthFlow::ChallengeFor(const FString& Verifier)
{
	const FTCHARToUTF8 Utf8(*Verifier, Verifier.Len());
	TArray<uint8> Bytes;
	Bytes.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	uint8 Digest[32] = {};
	Sha256(Bytes, Digest);
	TArray<uint8> DigestBytes;
	DigestBytes.Append(Digest, 32);
	return Base64Url(DigestBytes);
}

FString FOstraAuthFlow::BuildLoginUrl(const FString& ServerUrl, int32 Port, const FString& Challenge,
                                      const FString& State)
{
	FString Base = ServerUrl;
	while (Base.EndsWith(TEXT("/"), ESearchCase::CaseSensitive))
	{
		Base.LeftChopInline(1);
	}
	return FString::Printf(TEXT("%s/ostra/auth/plugin_login?port=%d&challenge=%s&state=%s"), *Base, Port,
	                       *FGenericPlatformHttp::UrlEncode(Challenge), *FGenericPlatformHttp::UrlEncode(State));
}

FOstraLoopbackRequest FOstraAuthFlow::ParseLoopbackBytes(const uint8* Bytes, int32 Count, const FString& ExpectedState)
{
	// The request line of a redirect is ASCII: any other byte becomes a character that fails to parse.
	FString Line;
	Line.Reserve(Bytes && Count > 0 ? Count : 0);
	for (int32 Index = 0; Bytes && Index < Count; ++Index)
	{
		Line.AppendChar(TCHAR(Bytes[Index]));
	}
	// The line ends at the first CR, or at the first LF when there is no CR.
	int32 End = INDEX_NONE;
	if (!Line.FindChar(TEXT('\r'), End))
	{
		Line.FindChar(TEXT('\n'), End);
	}
	if (End != INDEX_NONE)
	{
		Line.LeftInline(End);
	}
	return ParseLoopbackRequest(Line, ExpectedState);
}

FOstraLoopbackRequest FOstraAuthFlow::ParseLoopbackRequest(const FString& RequestLine, const FString& ExpectedState)
{
	FOstraLoopbackRequest Request;

	TArray<FString> Pieces;
	RequestLine.TrimStartAndEnd().ParseIntoArray(Pieces, TEXT(" "), true);
	if (Pieces.Num() < 2 || !Pieces[0].Equals(TEXT("GET"), ESearchCase::IgnoreCase))
	{
		return Request;
	}
	FString Query;
	if (!Pieces[1].Split(TEXT("?"), nullptr, &Query))
	{
		return Request;
	}

	FString Code;
	FString State;
	FString Error;
	TArray<FString> Parameters;
	Query.ParseIntoArray(Parameters, TEXT("&"), true);
	for (const FString& Parameter : Parameters)
	{
		FString Key;
		FString Value;
		if (!Parameter.Split(TEXT("="), &Key, &Value))
		{
			continue;
		}
		if (Key.Equals(TEXT("code"), ESearchCase::IgnoreCase))
		{
			Code = FGenericPlatformHttp::UrlDecode(Value);
		}
		else if (Key.Equals(TEXT("state"), ESearchCase::IgnoreCase))
		{
			State = FGenericPlatformHttp::UrlDecode(Value);
		}
		else if (Key.Equals(TEXT("error"), ESearchCase::IgnoreCase))
		{
			Error = FGenericPlatformHttp::UrlDecode(Value);
		}
	}

	// The state proves the redirect answers this sign-in: it must be exactly the one sent.
	if (ExpectedState.IsEmpty() || !SecretsEqual(State, ExpectedState))
	{
		return Request;
	}
	if (!Error.IsEmpty())
	{
		Request.Result = uint8(EOstraLoopbackResult::Error);
		Request.Error = Error;
	}
	else if (!Code.IsEmpty())
	{
		Request.Result = uint8(EOstraLoopbackResult::Code);
		Request.Code = Code;
	}
	else
	{
		Request.Result = uint8(EOstraLoopbackResult::Error);
		Request.Error = TEXT("no_code");
	}
	return Request;
}

FString FOstraAuthFlow::BuildHttpResponse(int32 StatusCode, const FString& Body)
{
	const FTCHARToUTF8 Utf8(*Body, Body.Len());
	return FString::Printf(TEXT("HTTP/1.1 %d %s\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
	                            "%d\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\n\r\n%s"),
	                       StatusCode, StatusCode == 200 ? TEXT("OK") : TEXT("Bad Request"), Utf8.Length(), *Body);
}

FString FOstraAuthFlow::SuccessPageHtml()
{
	return MakePage(TEXT("<title>Signed in to Ostra</title>"),
	                TEXT("<p><strong>You're signed in.</strong><br>You can close this tab and go back to Unreal.</p>"));
}

FString FOstraAuthFlow::FailurePageHtml()
{
	return MakePage(
	    TEXT("<title>Sign-in failed</title>"),
	    TEXT("<p><strong>Sign-in didn't complete.</strong><br>You can close this tab and try again from Unreal.</p>"));
}
