#include "OstraUrlEncoding.h"
#include "ServiceTestSupport.h"

using OstraServiceTest::SameText;

namespace
{
	TEST(OstraUrlEncoding, EncodesEverythingButUnreservedBytes)
	{
		EXPECT_TRUE(SameText(FOstraUrlEncoding::Encode(TEXT("Az09-_.~")), TEXT("Az09-_.~")));
		EXPECT_TRUE(
		    SameText(FOstraUrlEncoding::Encode(TEXT("a b+c/d?e&f=g%h#")), TEXT("a%20b%2Bc%2Fd%3Fe%26f%3Dg%25h%23")));
		EXPECT_TRUE(SameText(FOstraUrlEncoding::Encode(TEXT("caf\u00e9")), TEXT("caf%C3%A9")));
	}

	TEST(OstraUrlEncoding, DecodesPercentSequencesAndPlus)
	{
		struct FCase
		{
			const TCHAR* Encoded;
			const TCHAR* Decoded;
		};
		const FCase Cases[] = {
		    {TEXT("a%2Bb+c%2fd"), TEXT("a+b c/d")},
		    {TEXT("caf%C3%A9"), TEXT("caf\u00e9")},
		    {TEXT("100%"), TEXT("100%")},
		    {TEXT("%zz%4"), TEXT("%zz%4")},
		    {TEXT(""), TEXT("")},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_TRUE(SameText(FOstraUrlEncoding::Decode(Case.Encoded), Case.Decoded));
		}
		const FString Text = TEXT("s&t=u/\u00e9 +%");
		EXPECT_TRUE(SameText(FOstraUrlEncoding::Decode(FOstraUrlEncoding::Encode(Text)), Text));
	}
} // namespace
