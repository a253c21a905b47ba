// The files whose format the plug-in owns are UTF-8 without a byte order mark, whatever text they hold:
// the engine's default text encoding would write UTF-16 as soon as a name is not plain ASCII.

#pragma once

#include "CoreMinimal.h"
#include "Misc/FileHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace OstraTest
{
	/** Whether the file's bytes are UTF-8 without a byte order mark and hold each of the texts in UTF-8. */
	inline testing::AssertionResult IsUtf8WithoutBom(const FString& Path, std::initializer_list<FString> Texts)
	{
		TArray<uint8> Bytes;
		if (!FFileHelper::LoadFileToArray(Bytes, *Path))
		{
			return testing::AssertionFailure() << "cannot read " << TCHAR_TO_UTF8(*Path);
		}
		const std::string File(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num()));
		for (const char* Mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
		{
			if (File.rfind(Mark, 0) == 0)
			{
				return testing::AssertionFailure() << TCHAR_TO_UTF8(*Path) << " starts with a byte order mark";
			}
		}
		if (File.find('\0') != std::string::npos)
		{
			return testing::AssertionFailure() << TCHAR_TO_UTF8(*Path) << " holds a NUL byte (UTF-16?)";
		}
		for (const FString& Text : Texts)
		{
			const std::string Utf8 = TCHAR_TO_UTF8(*Text);
			if (File.find(Utf8) == std::string::npos)
			{
				return testing::AssertionFailure()
				       << TCHAR_TO_UTF8(*Path) << " does not hold '" << Utf8 << "' in UTF-8";
			}
		}
		return testing::AssertionSuccess();
	}
} // namespace OstraTest
