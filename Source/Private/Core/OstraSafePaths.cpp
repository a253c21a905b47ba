#include "Core/OstraSafePaths.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"

#include "Windows/AllowWindowsPlatformTypes.h"
#include "Windows/WindowsHWrapper.h"
#include "Windows/HideWindowsPlatformTypes.h"

namespace
{
	constexpr int32 MaxIdLength = 128;

	bool IsMadeOf(const FString& Text, bool bUnderscore)
	{
		if (Text.IsEmpty() || Text.Len() > MaxIdLength)
		{
			return false;
		}
		for (const TCHAR C : Text)
		{
			const bool bAsciiLetter = (C >= TEXT('a') && C <= TEXT('z')) || (C >= TEXT('A') && C <= TEXT('Z'));
			const bool bDigit = C >= TEXT('0') && C <= TEXT('9');
			if (!bAsciiLetter && !bDigit && C != TEXT('-') && !(bUnderscore && C == TEXT('_')))
			{
				return false;
			}
		}
		return true;
	}

	bool IsDigits(const FString& Text)
	{
		if (Text.IsEmpty())
		{
			return false;
		}
		for (const TCHAR C : Text)
		{
			if (C < TEXT('0') || C > TEXT('9'))
			{
				return false;
			}
		}
		return true;
	}

	TArray<FString> Components(const FString& Path)
	{
		TArray<FString> Parts;
		Path.ParseIntoArray(Parts, TEXT("/"), true);
		return Parts;
	}
} // namespace

FString FOstraSafePaths::FinalPath(const FString& Absolute)
{
	HANDLE Handle = CreateFileW(*Absolute, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
	                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	if (Handle == INVALID_HANDLE_VALUE)
	{
		return FString();
	}
	const DWORD Needed = GetFinalPathNameByHandleW(Handle, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
	TArray<TCHAR> Buffer;
	Buffer.SetNumZeroed(int32(Needed) + 1);
	const DWORD Written = GetFinalPathNameByHandleW(Handle, Buffer.GetData(), DWORD(Buffer.Num()),
	                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
	CloseHandle(Handle);
	if (Written == 0 || Written >= DWORD(Buffer.Num()))
	{
		return FString();
	}
	FString Final(Buffer.GetData());
	if (Final.StartsWith(TEXT("\\\\?\\UNC\\"), ESearchCase::IgnoreCase))
	{
		// A share keeps its two leading backslashes.
		Final = TEXT("\\\\") + Final.Mid(8);
	}
	else if (Final.StartsWith(TEXT("\\\\?\\"), ESearchCase::IgnoreCase))
	{
		Final = Final.Mid(4);
	}
	return Final;
}

bool FOstraSafePaths::IsStrictId(const FString& Id)
{
	return IsMadeOf(Id, false);
}

bool FOstraSafePaths::IsPlainFolderName(const FString& Name)
{
	return IsMadeOf(Name, true);
}

bool FOstraSafePaths::IsSeparatorFreeTileHash(const FString& TileHash)
{
	int32 Index = INDEX_NONE;
	return !TileHash.FindChar(TEXT('/'), Index) && !TileHash.FindChar(TEXT('\\'), Index);
}

bool FOstraSafePaths::IsEmptyOrPlainTileHash(const FString& TileHash)
{
	return TileHash.IsEmpty() || IsPlainFolderName(TileHash);
}

bool FOstraSafePaths::IsAllowedUploadUrl(const FString& Url)
{
	if (Url.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase))
	{
		return Url.Len() > 8;
	}
	if (!Url.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase))
	{
		return false;
	}
	// The authority ends at the first "/", "?" or "#"; user info ("a@b") is never accepted.
	FString Authority = Url.Mid(7);
	int32 End = INDEX_NONE;
	for (int32 Index = 0; Index < Authority.Len(); ++Index)
	{
		const TCHAR C = Authority[Index];
		if (C == TEXT('/') || C == TEXT('?') || C == TEXT('#'))
		{
			End = Index;
			break;
		}
	}
	if (End != INDEX_NONE)
	{
		Authority.LeftInline(End);
	}
	if (Authority.Contains(TEXT("@")) || Authority.Contains(TEXT("\\")))
	{
		return false;
	}
	if (Authority.StartsWith(TEXT("[::1]")))
	{
		const FString Port = Authority.Mid(5);
		return Port.IsEmpty() || (Port.StartsWith(TEXT(":")) && Port.Len() > 1 && IsDigits(Port.Mid(1)));
	}
	FString Host = Authority;
	FString Port;
	Authority.Split(TEXT(":"), &Host, &Port);
	if (Authority.Contains(TEXT(":")) && (Port.IsEmpty() || !IsDigits(Port)))
	{
		return false;
	}
	TArray<FString> Octets;
	Host.ParseIntoArray(Octets, TEXT("."), false);
	if (Octets.Num() != 4 || Octets[0] != TEXT("127"))
	{
		return false;
	}
	for (const FString& Octet : Octets)
	{
		if (Octet.IsEmpty() || Octet.Len() > 3 || !IsDigits(Octet) || FCString::Atoi(*Octet) > 255)
		{
			return false;
		}
	}
	return true;
}

FString FOstraSafePaths::FullPath(const FString& Path)
{
	FString Full = FPaths::ConvertRelativePathToFull(Path);
	FPaths::NormalizeFilename(Full);
	return Full;
}

FString FOstraSafePaths::Canonical(const FString& Path)
{
	if (Path.IsEmpty())
	{
		return FString();
	}
	FString Absolute = FullPath(Path);
	if (!FPaths::CollapseRelativeDirectories(Absolute))
	{
		return FString();
	}
	// Resolve the longest part that exists, so that a link anywhere on the way is followed; the rest
	// (not created yet) cannot hold a link.
	FString Existing = Absolute;
	FString Rest;
	while (!Existing.IsEmpty())
	{
		FString Final = FinalPath(Existing);
		if (!Final.IsEmpty())
		{
			FPaths::NormalizeFilename(Final);
			FString Out = Rest.IsEmpty() ? Final : FPaths::Combine(Final, Rest);
			FPaths::NormalizeFilename(Out);
			return Out;
		}
		int32 Slash = INDEX_NONE;
		if (!Existing.FindLastChar(TEXT('/'), Slash) || Slash <= 0)
		{
			break;
		}
		const FString Leaf = Existing.Mid(Slash + 1);
		Rest = Rest.IsEmpty() ? Leaf : FPaths::Combine(Leaf, Rest);
		Existing.LeftInline(Slash);
	}
	return Absolute;
}

bool FOstraSafePaths::IsStrictlyBelow(const FString& Root, const FString& Path)
{
	const FString CanonicalRoot = Canonical(Root);
	const FString CanonicalPath = Canonical(Path);
	if (CanonicalRoot.IsEmpty() || CanonicalPath.IsEmpty())
	{
		return false;
	}
	const TArray<FString> RootParts = Components(CanonicalRoot);
	const TArray<FString> PathParts = Components(CanonicalPath);
	if (RootParts.IsEmpty() || PathParts.Num() <= RootParts.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < RootParts.Num(); ++Index)
	{
		// Both are final paths, so each component is spelled as the file system holds it.
		if (!RootParts[Index].Equals(PathParts[Index], ESearchCase::CaseSensitive))
		{
			return false;
		}
	}
	return true;
}

bool FOstraSafePaths::DeleteTreeUnder(const FString& Root, const FString& Path)
{
	if (!IsStrictlyBelow(Root, Path))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: not deleting '%s', it does not lie below '%s'"), *Path, *Root);
		return false;
	}
	const FString Target = Canonical(Path);
	IFileManager& Files = IFileManager::Get();
	if (Files.DirectoryExists(*Target))
	{
		Files.DeleteDirectory(*Target, false, true);
	}
	return !Files.DirectoryExists(*Target);
}

FString FOstraSafePaths::SafePathComponent(const FString& Name)
{
	FString Out;
	Out.Reserve(Name.Len());
	bool bOnlyDots = true;
	for (const TCHAR C : Name)
	{
		const bool bUnsafe = C < 0x20 || C == 0x7f || C == TEXT('/') || C == TEXT('\\') || C == TEXT(':') ||
		                     C == TEXT('*') || C == TEXT('?') || C == TEXT('"') || C == TEXT('<') || C == TEXT('>') ||
		                     C == TEXT('|');
		Out.AppendChar(bUnsafe ? TEXT('_') : C);
		bOnlyDots = bOnlyDots && C == TEXT('.');
	}
	if (Out.IsEmpty())
	{
		return TEXT("_");
	}
	if (bOnlyDots)
	{
		// "." and ".." name the folder itself and its parent.
		return FString::ChrN(Out.Len(), TEXT('_'));
	}
	return Out;
}

bool FOstraSafePaths::DeleteFileUnder(const FString& Root, const FString& Path)
{
	if (!IsStrictlyBelow(Root, Path))
	{
		return false;
	}
	IFileManager& FileManager = IFileManager::Get();
	FileManager.Delete(*Path, false, true, true);
	return !FileManager.FileExists(*Path);
}

bool FOstraSafePaths::MoveFileUnder(const FString& Root, const FString& To, const FString& From)
{
	if (!IsStrictlyBelow(Root, From) || !IsStrictlyBelow(Root, To))
	{
		return false;
	}
	return IFileManager::Get().Move(*To, *From, true, true);
}
