#include "Core/OstraAuthFlow.h"
#include "ServiceTestSupport.h"

using OstraServiceTest::SameText;

namespace
{
	const TCHAR* const Expected = TEXT("s7Ate-Q/x_9");

	FString Line(const FString& Target, const TCHAR* Method = TEXT("GET"))
	{
		return FString(Method) + TEXT(" ") + Target + TEXT(" HTTP/1.1");
	}

	TEST(OstraAuthFlow, Base64UrlHasNoPaddingAndTheUrlAlphabet)
	{
		struct FCase
		{
			TArray<uint8> Bytes;
			const TCHAR* Expected;
		};
		const FCase Cases[] = {
		    {{}, TEXT("")},
		    {{0xfb}, TEXT("-w")},
		    {{0xfb, 0xff}, TEXT("-_8")},
		    {{0xfb, 0xff, 0xbf}, TEXT("-_-_")},
		    {{'a', 'b', 'c', 'd'}, TEXT("YWJjZA")},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_TRUE(SameText(FOstraAuthFlow::Base64Url(Case.Bytes), Case.Expected));
		}
		TArray<uint8> ThirtyTwo;
		ThirtyTwo.Init(0xff, 32);
		EXPECT_EQ(FOstraAuthFlow::Base64Url(ThirtyTwo).Len(), 43);
	}

	TEST(OstraAuthFlow, ChallengeIsTheBase64UrlOfTheSha256)
	{
		struct FCase
		{
			FString Verifier;
			const TCHAR* Challenge;
		};
		const FCase Cases[] = {
		    // RFC 7636, appendix B.
		    {TEXT("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), TEXT("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM")},
		    // SHA-256 of no bytes.
		    {TEXT(""), TEXT("47DEQpj8HBSa-_TImW-5JCeuQeRkm5NMpJWZG3hSuFU")},
		    {TEXT("abc"), TEXT("ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0")},
		    // 55 bytes fit one padded block; 56 and 64 need a second one.
		    {FString::ChrN(55, TEXT('a')), TEXT("n0OQ-NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg")},
		    {TEXT("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
		     TEXT("JI1qYdIGOLjlwCaTDD5gOaM85Flk_yFn9uzt1BnbBsE")},
		    {FString::ChrN(56, TEXT('a')), TEXT("s1Q5pKxvCUi21vnjxq8PX1kM4g8b3nCQ73lwaG7Gc4o")},
		    {FString::ChrN(64, TEXT('a')), TEXT("_-BU_nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs")},
		    // The verifier is hashed as UTF-8.
		    {FString(TEXT("\u00e9")), TEXT("SplVfkAzw1Od4utlRyAXytX5VX96BiWgnxw_biumnEw")},
		};
		for (const FCase& Case : Cases)
		{
			const FString Challenge = FOstraAuthFlow::ChallengeFor(Case.Verifier);
			EXPECT_TRUE(SameText(Challenge, Case.Challenge)) << FTCHARToUTF8(*Case.Verifier).Get();
			EXPECT_EQ(Challenge.Len(), 43);
		}
	}

	TEST(OstraAuthFlow, LoginUrlTrimsSlashesAndEncodesChallengeAndState)
	{
		const FString Url =
		    TEXT("https://review.ostra.example/ostra/auth/plugin_login?port=49152&challenge=abc&state=xyz");
		EXPECT_TRUE(SameText(
		    FOstraAuthFlow::BuildLoginUrl(TEXT("https://review.ostra.example"), 49152, TEXT("abc"), TEXT("xyz")), Url));
		EXPECT_TRUE(SameText(
		    FOstraAuthFlow::BuildLoginUrl(TEXT("https://review.ostra.example///"), 49152, TEXT("abc"), TEXT("xyz")),
		    Url));
		EXPECT_TRUE(SameText(
		    FOstraAuthFlow::BuildLoginUrl(TEXT("https://review.ostra.example"), 8080, TEXT("a+b/c="), TEXT("s&t=u")),
		    TEXT("https://review.ostra.example/ostra/auth/plugin_login?port=8080"
		         "&challenge=a%2Bb%2Fc%3D&state=s%26t%3Du")));
	}

	TEST(OstraAuthFlow, LoopbackRequestNeedsTheExactState)
	{
		struct FCase
		{
			FString Line;
			FString ExpectedState;
			EOstraLoopbackResult Result;
			const TCHAR* Code;
			const TCHAR* Error;
		};
		const FString State = TEXT("s7Ate-Q%2Fx_9");
		const FCase Cases[] = {
		    {Line(TEXT("/callback?code=c0de&state=") + State), Expected, EOstraLoopbackResult::Code, TEXT("c0de"),
		     TEXT("")},
		    {TEXT("  get   /?state=") + State + TEXT("&code=a%2Bb+c   HTTP/1.1\r\n"), Expected,
		     EOstraLoopbackResult::Code, TEXT("a+b c"), TEXT("")},
		    {Line(TEXT("/?CODE=first&state=") + State + TEXT("&code=second")), Expected, EOstraLoopbackResult::Code,
		     TEXT("second"), TEXT("")},
		    {Line(TEXT("/?error=access_denied&state=") + State), Expected, EOstraLoopbackResult::Error, TEXT(""),
		     TEXT("access_denied")},
		    {Line(TEXT("/?code=c0de&error=server%20error&state=") + State), Expected, EOstraLoopbackResult::Error,
		     TEXT(""), TEXT("server error")},
		    {Line(TEXT("/?code=&state=") + State), Expected, EOstraLoopbackResult::Error, TEXT(""), TEXT("no_code")},
		    {Line(TEXT("/?state=") + State + TEXT("&flag&=x&other=1")), Expected, EOstraLoopbackResult::Error, TEXT(""),
		     TEXT("no_code")},
		    // The state is a secret of this sign-in: anything but the same text is refused.
		    {Line(TEXT("/?code=c0de&state=S7ATE-q%2FX_9")), Expected, EOstraLoopbackResult::None, TEXT(""), TEXT("")},
		    {Line(TEXT("/?code=c0de&state=s7Ate-Q%2Fx_")), Expected, EOstraLoopbackResult::None, TEXT(""), TEXT("")},
		    {Line(TEXT("/?code=c0de&state=") + State + TEXT("0")), Expected, EOstraLoopbackResult::None, TEXT(""),
		     TEXT("")},
		    {Line(TEXT("/?code=c0de")), Expected, EOstraLoopbackResult::None, TEXT(""), TEXT("")},
		    {Line(TEXT("/?error=access_denied")), Expected, EOstraLoopbackResult::None, TEXT(""), TEXT("")},
		    {Line(TEXT("/?code=c0de&state=")), TEXT(""), EOstraLoopbackResult::None, TEXT(""), TEXT("")},
		    {Line(TEXT("/?code=c0de&state=") + State), TEXT(""), EOstraLoopbackResult::None, TEXT(""), TEXT("")},
		    // Not a redirect with a query.
		    {Line(TEXT("/favicon.ico")), Expected, EOstraLoopbackResult::None, TEXT(""), TEXT("")},
		    {Line(TEXT("/?code=c0de&state=") + State, TEXT("POST")), Expected, EOstraLoopbackResult::None, TEXT(""),
		     TEXT("")},
		    {TEXT("GET"), Expected, EOstraLoopbackResult::None, TEXT(""), TEXT("")},
		    {TEXT(""), Expected, EOstraLoopbackResult::None, TEXT(""), TEXT("")},
		};
		for (const FCase& Case : Cases)
		{
			const FOstraLoopbackRequest Request = FOstraAuthFlow::ParseLoopbackRequest(Case.Line, Case.ExpectedState);
			EXPECT_EQ(Request.Result, uint8(Case.Result)) << FTCHARToUTF8(*Case.Line).Get();
			EXPECT_TRUE(SameText(Request.Code, Case.Code)) << FTCHARToUTF8(*Case.Line).Get();
			EXPECT_TRUE(SameText(Request.Error, Case.Error)) << FTCHARToUTF8(*Case.Line).Get();
		}
	}

	TEST(OstraAuthFlow, HttpResponseCountsBodyBytes)
	{
		struct FCase
		{
			int32 Status;
			FString Body;
			const TCHAR* StatusLine;
		};
		const FCase Cases[] = {
		    {200, FOstraAuthFlow::SuccessPageHtml(), TEXT("HTTP/1.1 200 OK\r\n")},
		    {200, FOstraAuthFlow::FailurePageHtml(), TEXT("HTTP/1.1 200 OK\r\n")},
		    {400, FOstraAuthFlow::FailurePageHtml(), TEXT("HTTP/1.1 400 Bad Request\r\n")},
		    {400, FString(TEXT("caf\u00e9")), TEXT("HTTP/1.1 400 Bad Request\r\n")},
		};
		for (const FCase& Case : Cases)
		{
			const FString Response = FOstraAuthFlow::BuildHttpResponse(Case.Status, Case.Body);
			EXPECT_TRUE(Response.StartsWith(Case.StatusLine, ESearchCase::CaseSensitive));
			FString Head;
			FString Body;
			ASSERT_TRUE(Response.Split(TEXT("\r\n\r\n"), &Head, &Body));
			EXPECT_TRUE(SameText(Body, Case.Body));
			EXPECT_TRUE(SameText(Head, FString(Case.StatusLine) +
			                               FString::Printf(TEXT("Content-Type: text/html; charset=utf-8\r\n"
			                                                    "Content-Length: %d\r\n"
			                                                    "Referrer-Policy: no-referrer\r\nConnection: close"),
			                                               FTCHARToUTF8(*Case.Body).Length())));
		}
	}

	TEST(OstraAuthFlow, PagesAreFixedAsciiTexts)
	{
		const FString Success = FOstraAuthFlow::SuccessPageHtml();
		const FString Failure = FOstraAuthFlow::FailurePageHtml();
		EXPECT_EQ(FTCHARToUTF8(*Success).Length(), 334);
		EXPECT_EQ(FTCHARToUTF8(*Failure).Length(), 341);
		EXPECT_TRUE(Success.StartsWith(TEXT("<!doctype html><meta charset=\"utf-8\"><title>Signed in to Ostra</title>"
		                                    "<style>body{"),
		                               ESearchCase::CaseSensitive));
		EXPECT_TRUE(Success.EndsWith(
		    TEXT("</style><p><strong>You're signed in.</strong><br>You can close this tab and go back to Unreal.</p>"),
		    ESearchCase::CaseSensitive));
		EXPECT_TRUE(Failure.Contains(TEXT("<title>Sign-in failed</title>"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Failure.EndsWith(TEXT("<p><strong>Sign-in didn't complete.</strong><br>You can close this tab and "
		                                  "try again from Unreal.</p>"),
		                             ESearchCase::CaseSensitive));
	}
} // namespace
