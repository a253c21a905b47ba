#include "Video/Types/OstraVideoOutputNaming.h"

#include "Misc/DateTime.h"

FString FOstraVideoOutputNaming::FormatOutputName(const FString& Template, const FString& SequenceName, int32 CutNumber,
                                                  int32 Version, const FDateTime& Date)
{
	FString Result = Template;
	Result.ReplaceInline(TEXT("{seq}"), *SequenceName, ESearchCase::IgnoreCase);
	Result.ReplaceInline(TEXT("{cut}"), *FString::Printf(TEXT("Cut%d"), CutNumber), ESearchCase::IgnoreCase);
	Result.ReplaceInline(TEXT("{version}"), *FString::Printf(TEXT("%d"), Version), ESearchCase::IgnoreCase);
	Result.ReplaceInline(TEXT("{date}"), *Date.ToString(TEXT("%Y%m%d")), ESearchCase::IgnoreCase);
	// The template and the sequence name are the user's: the name must stay one file in the output folder.
	return MakeSafeFileName(Result);
}

FString FOstraVideoOutputNaming::MakeSafeFileName(const FString& Name)
{
	FString Safe;
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		const TCHAR C = Name[Index];
		const bool bReserved = C < 32 || C == 127 || C == TEXT('/') || C == TEXT('\\') || C == TEXT(':') ||
		                       C == TEXT('<') || C == TEXT('>') || C == TEXT('"') || C == TEXT('|') || C == TEXT('?') ||
		                       C == TEXT('*');
		Safe += bReserved ? TEXT('_') : C;
	}
	while (Safe.Contains(TEXT("..")))
	{
		Safe.ReplaceInline(TEXT(".."), TEXT("_"));
	}
	return Safe;
}
