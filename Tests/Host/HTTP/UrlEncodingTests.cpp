// Percent-encoding of URL parts.

#include "GenericPlatform/GenericPlatformHttp.h"

#include <gtest/gtest.h>

// Every case is checked both ways, so the decoder must undo the encoder exactly; characters beyond
// ASCII go out as their UTF-8 bytes, é as %C3%A9 and the emoji as four escapes.
TEST(UrlEncodingTest, EncodesAllButUnreservedCharactersAsUtf8WithUpperCaseHex)
{
	struct FCase
	{
		const TCHAR* Plain;
		const TCHAR* Encoded;
	};
	const FCase Cases[] = {
	    {TEXT(""), TEXT("")},
	    {TEXT("AZaz09-_.~"), TEXT("AZaz09-_.~")},
	    {TEXT("a+b/c="), TEXT("a%2Bb%2Fc%3D")},
	    {TEXT("x y&z?#%"), TEXT("x%20y%26z%3F%23%25")},
	    {TEXT("\u00e9"), TEXT("%C3%A9")},
	    {TEXT("\u20ac\U0001F600"), TEXT("%E2%82%AC%F0%9F%98%80")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FGenericPlatformHttp::UrlEncode(Case.Plain), FString(Case.Encoded)) << Case.Plain;
		EXPECT_EQ(FGenericPlatformHttp::UrlDecode(Case.Encoded), FString(Case.Plain)) << Case.Encoded;
	}
}

// Decoding is laxer than encoding: lower-case hex and '+' for space are read, and a '%' without
// two hex digits after it is kept as text.
TEST(UrlEncodingTest, DecodesLowerCaseHexPlusAsSpaceAndKeepsBrokenEscapes)
{
	struct FCase
	{
		const TCHAR* Encoded;
		const TCHAR* Decoded;
	};
	const FCase Cases[] = {
	    {TEXT("a%2bb%2fc"), TEXT("a+b/c")},     {TEXT("a+b"), TEXT("a b")},
	    {TEXT("100%"), TEXT("100%")},           {TEXT("%zz%4"), TEXT("%zz%4")},
	    {TEXT("caf\u00e9"), TEXT("caf\u00e9")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FGenericPlatformHttp::UrlDecode(Case.Encoded), FString(Case.Decoded)) << Case.Encoded;
	}
}
