#include "Core/OstraPrivateFile.h"

#include "Core/OstraLocalFiles.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include "Windows/AllowWindowsPlatformTypes.h"
#include <dpapi.h>
#include "Windows/HideWindowsPlatformTypes.h"

namespace
{
	// Optional entropy bound to every protected file: the same 19 bytes for writing and reading,
	// so a blob protected by another program for this user does not open here.
	constexpr char ProtectionEntropy[] = "OstraPluginSession1";
	static_assert(sizeof(ProtectionEntropy) - 1 == 19, "the entropy is 19 bytes without terminator");

	DATA_BLOB EntropyBlob()
	{
		DATA_BLOB Blob;
		Blob.cbData = static_cast<DWORD>(sizeof(ProtectionEntropy) - 1);
		Blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(ProtectionEntropy));
		return Blob;
	}
} // namespace

bool FOstraPrivateFile::WriteBytes(const FString& Path, const TArray<uint8>& Bytes)
{
	if (!IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), /*Tree=*/true))
	{
		return false;
	}

	DATA_BLOB In;
	In.cbData = static_cast<DWORD>(Bytes.Num());
	In.pbData = const_cast<BYTE*>(Bytes.GetData());
	DATA_BLOB Entropy = EntropyBlob();
	DATA_BLOB Out = {0, nullptr};
	if (!CryptProtectData(&In, nullptr, &Entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out))
	{
		return false;
	}

	TArray<uint8> Protected;
	Protected.Append(Out.pbData, static_cast<int32>(Out.cbData));
	LocalFree(Out.pbData);
	return FFileHelper::SaveArrayToFile(Protected, *Path);
}

bool FOstraPrivateFile::ReadBytes(const FString& Path, TArray<uint8>& OutBytes)
{
	OutBytes.Empty();
	if (!FPaths::FileExists(Path))
	{
		return false;
	}

	// A sealed record is a few hundred bytes: a file far larger is not one, and is not read into memory.
	TArray<uint8> Protected;
	const FOstraLocalFiles::EResult Read =
	    FOstraLocalFiles::LoadBytes(Path, OstraLocalFileLimits::StateFile, Protected);
	if (Read == FOstraLocalFiles::EResult::TooLarge)
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: %s; it is not a file this plug-in sealed."),
		       *FOstraLocalFiles::Describe(Read, Path, OstraLocalFileLimits::StateFile));
	}
	if (Read != FOstraLocalFiles::EResult::Read)
	{
		return false;
	}

	DATA_BLOB In;
	In.cbData = static_cast<DWORD>(Protected.Num());
	In.pbData = Protected.GetData();
	DATA_BLOB Entropy = EntropyBlob();
	DATA_BLOB Out = {0, nullptr};
	if (!CryptUnprotectData(&In, nullptr, &Entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out))
	{
		if (GetLastError() == NTE_BAD_KEY_STATE)
		{
			// The key that sealed this file can no longer be trusted to keep it secret (or cannot be used at
			// all): the file protects nothing now, so it goes and the user signs in again.
			UE_LOG(LogTemp, Warning, TEXT("Ostra: %s was sealed with a key that is no longer private; deleted it."),
			       *Path);
			IFileManager::Get().Delete(*Path, false, true, true);
		}
		return false;
	}

	OutBytes.Append(Out.pbData, static_cast<int32>(Out.cbData));
	LocalFree(Out.pbData);
	return true;
}

bool FOstraPrivateFile::Delete(const FString& Path)
{
	if (!FPaths::FileExists(Path))
	{
		return true;
	}
	return IFileManager::Get().Delete(*Path, /*RequireExists=*/false, /*EvenReadOnly=*/true, /*Quiet=*/true);
}
