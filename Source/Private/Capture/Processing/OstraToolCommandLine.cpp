#include "Capture/Processing/OstraToolCommandLine.h"

namespace
{
	/** Characters that never need quotes: options and plain words stay as they are written. */
	bool IsPlainCharacter(TCHAR Character)
	{
		return (Character >= TEXT('a') && Character <= TEXT('z')) ||
		       (Character >= TEXT('A') && Character <= TEXT('Z')) ||
		       (Character >= TEXT('0') && Character <= TEXT('9')) || Character == TEXT('-') || Character == TEXT('_') ||
		       Character == TEXT('.') || Character == TEXT('=');
	}
} // namespace

bool FOstraToolCommandLine::Join(const TArray<FString>& Arguments, FString& OutParams)
{
	FString Params;
	for (const FString& Argument : Arguments)
	{
		bool bPlain = !Argument.IsEmpty();
		for (const TCHAR Character : Argument)
		{
			// A quote would end the group early, and a control character could split the line: neither can be
			// passed through the platform's splitting of the parameter text.
			if (Character == TEXT('"') || Character < TEXT(' ') || Character == TCHAR(0x7F))
			{
				return false;
			}
			bPlain = bPlain && IsPlainCharacter(Character);
		}
		// Backslashes before a closing quote escape it on Windows.
		if (!bPlain && Argument.EndsWith(TEXT("\\")))
		{
			return false;
		}
		if (!Params.IsEmpty())
		{
			Params += TEXT(' ');
		}
		Params += bPlain ? Argument : FString::Printf(TEXT("\"%s\""), *Argument);
	}
	OutParams = MoveTemp(Params);
	return true;
}
