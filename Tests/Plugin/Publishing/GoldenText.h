// Golden texts of the documents the publisher writes: kept with LF line ends in the repository,
// compared with the CR LF text the JSON writer produces.

#pragma once

#include "CoreMinimal.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

namespace OstraPublishingTest
{
	/** Compares Text with Golden/<Name>: every line ended by CR LF except the last, which has no end. */
	inline void ExpectGolden(const FString& Text, const TCHAR* Name)
	{
		const FString Path = FPaths::Combine(TEXT(OSTRA_SOURCE_DIR), TEXT("Tests/Plugin/Publishing/Golden"), Name);
		FString Golden;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Golden, *Path)) << *Path;
		Golden.TrimEndInline();
		EXPECT_FALSE(Text.Replace(TEXT("\r\n"), TEXT("")).Contains(TEXT("\n"))) << "every line ends with CR LF";
		EXPECT_FALSE(Text.EndsWith(TEXT("\n"))) << "no line end after the last line";
		EXPECT_EQ(Text.Replace(TEXT("\r\n"), TEXT("\n")), Golden) << "golden " << *Path << " differs; the text is:\n"
		                                                          << *Text.Replace(TEXT("\r\n"), TEXT("\n"));
	}
} // namespace OstraPublishingTest
