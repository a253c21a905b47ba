/*
 * Reads a whole file only after its reported size passes the cap, then checks the loaded result
 * against the cap again. CheckSize is shared by LoadText and LoadBytes and settles Missing or
 * TooLarge before any byte is read. Describe turns a result other than Read into a clause for a
 * status line.
 */
#include "Core/OstraLocalFiles.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"

namespace
{
	FOstraLocalFiles::EResult CheckSize(const FString& Path, int64 MaxBytes)
	{
		// A negative size is reported as Missing; a size equal to the cap still passes.
		const int64 Size = IFileManager::Get().FileSize(*Path);
		if (Size < 0)
		{
			return FOstraLocalFiles::EResult::Missing;
		}
		return Size > MaxBytes ? FOstraLocalFiles::EResult::TooLarge : FOstraLocalFiles::EResult::Read;
	}
} // namespace

FOstraLocalFiles::EResult FOstraLocalFiles::LoadText(const FString& Path, int64 MaxBytes, FString& OutText)
{
	const EResult Sized = CheckSize(Path, MaxBytes);
	if (Sized != EResult::Read)
	{
		return Sized;
	}
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Path))
	{
		return EResult::Unreadable;
	}
	// A file that grew between the size check and the read: decoding never gives more characters than
	// there were bytes, so more characters than the cap means more bytes too.
	if (Text.Len() > MaxBytes)
	{
		return EResult::TooLarge;
	}
	OutText = MoveTemp(Text);
	return EResult::Read;
}

FOstraLocalFiles::EResult FOstraLocalFiles::LoadBytes(const FString& Path, int64 MaxBytes, TArray<uint8>& OutBytes)
{
	const EResult Sized = CheckSize(Path, MaxBytes);
	if (Sized != EResult::Read)
	{
		return Sized;
	}
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *Path))
	{
		return EResult::Unreadable;
	}
	// The same check for a file that grew, here counted directly in bytes.
	if (Bytes.Num() > MaxBytes)
	{
		return EResult::TooLarge;
	}
	// OutBytes changes only on Read.
	OutBytes = MoveTemp(Bytes);
	return EResult::Read;
}

FString FOstraLocalFiles::Describe(EResult Result, const FString& Path, int64 MaxBytes)
{
	switch (Result)
	{
	case EResult::Missing:
		return FString::Printf(TEXT("there is no file '%s'"), *Path);
	case EResult::TooLarge:
		// A cap of whole mebibytes is shown in MiB, e.g. 4 << 20 as 4 MiB; any other cap,
		// including zero, is shown in bytes.
		return (MaxBytes > 0 && MaxBytes % (1 << 20) == 0)
		           ? FString::Printf(TEXT("'%s' is larger than %lld MiB, so it was not read"), *Path,
		                             (long long)(MaxBytes >> 20))
		           : FString::Printf(TEXT("'%s' is larger than %lld bytes, so it was not read"), *Path,
		                             (long long)MaxBytes);
	case EResult::Unreadable:
		return FString::Printf(TEXT("'%s' could not be read"), *Path);
	// Read yields an empty clause.
	default:
		return FString();
	}
}
