/*
 * Maps long package names such as "/Game/Maps/Level" to files on disk and back, using mount points
 * that pair a root prefix with a content folder. AllMounts rebuilds the list on every call: the
 * project and engine roots first, then the registered roots, copied under GMountMutex so callers
 * can iterate without holding the lock. The validation in IsValidLongPackageName runs before any
 * conversion to a file name, and the existence check builds on that conversion. Object-path
 * helpers split "Package.Object:Sub" text using only string searches.
 */
#include "Misc/PackageName.h"

#include "Misc/Paths.h"

#include <mutex>
#include <vector>

namespace
{
	// Root is a package prefix ending in "/"; Folder is the disk folder it maps to, stored exactly
	// as it was passed in.
	struct FMountPoint
	{
		FString Root;
		FString Folder;
	};

	// Guards only the registered list; the built-in roots are rebuilt without it.
	std::mutex GMountMutex;

	/** Registered roots; the project's and the engine's are added on each look-up (their folders move in tests). */
	std::vector<FMountPoint>& RegisteredMounts()
	{
		static std::vector<FMountPoint> Mounts;
		return Mounts;
	}

	// Order decides look-ups: "/Game/", then "/Engine/", then registered roots in the order they
	// were added. Every caller takes the first root that matches, so a registered root equal to a
	// built-in one is never reached.
	std::vector<FMountPoint> AllMounts()
	{
		std::vector<FMountPoint> Mounts;
		Mounts.push_back({TEXT("/Game/"), FPaths::ProjectContentDir()});
		Mounts.push_back({TEXT("/Engine/"), FPaths::EngineDir() / TEXT("Content/")});
		std::lock_guard<std::mutex> Lock(GMountMutex);
		for (const FMountPoint& Mount : RegisteredMounts())
		{
			Mounts.push_back(Mount);
		}
		return Mounts;
	}

	FString WithTrailingSlash(FString Path)
	{
		FPaths::NormalizeDirectoryName(Path);
		// Whatever the normalization leaves at the end, the result ends with "/", so a root and
		// its remainder join without a missing separator.
		return Path.EndsWith(TEXT("/")) ? Path : Path + TEXT("/");
	}

	bool IsForbiddenCharacter(TCHAR C)
	{
		// Rejects control characters below 32, DEL, and every character in the listed set. Space
		// and '.' are in that set, so both "/Game/My Map" and "/Game/A.B" fail. '/' is not in the
		// set; the caller skips it.
		return C < 32 || C == 127 || FString(TEXT("\\:*?\"<>|', .&!~@#")).Contains(FString::Chr(C));
	}
} // namespace

const FString& FPackageName::GetAssetPackageExtension()
{
	static const FString Extension(TEXT(".uasset"));
	return Extension;
}

const FString& FPackageName::GetMapPackageExtension()
{
	static const FString Extension(TEXT(".umap"));
	return Extension;
}

void FPackageName::QueryRootContentPaths(TArray<FString>& OutRootContentPaths)
{
	// The caller's array is cleared first, so it holds only the current roots.
	OutRootContentPaths.Reset();
	for (const FMountPoint& Mount : AllMounts())
	{
		OutRootContentPaths.Add(Mount.Root);
	}
}

FString FPackageName::GetPackageMountPoint(const FString& LongPackageName)
{
	for (const FMountPoint& Mount : AllMounts())
	{
		// The length test needs something after the root: "/Game/" on its own gives an empty
		// result. The match ignores case, so "/game/X" maps to "/Game/".
		if (LongPackageName.StartsWith(Mount.Root, ESearchCase::IgnoreCase) && LongPackageName.Len() > Mount.Root.Len())
		{
			return Mount.Root;
		}
	}
	return FString();
}

bool FPackageName::IsValidLongPackageName(const FString& Name, bool bIncludeReadOnlyRoots, FText* OutReason)
{
	// Fills OutReason only when the caller asked for one, and returns false in every case, so each
	// check can end with return Fail(...).
	auto Fail = [OutReason](const TCHAR* Reason)
	{
		if (OutReason)
		{
			*OutReason = FText::FromString(Reason);
		}
		return false;
	};
	// Examples: "Game/X" has no leading slash, "/Game/X/" ends with one and "/Game//X" has an
	// empty part, so all three fail here.
	if (!Name.StartsWith(TEXT("/")) || Name.EndsWith(TEXT("/")) || Name.Contains(TEXT("//")))
	{
		return Fail(TEXT("A package name starts with a root, has no empty parts and does not end with \"/\"."));
	}
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		if (Name[Index] != TEXT('/') && IsForbiddenCharacter(Name[Index]))
		{
			return Fail(TEXT("The package name holds a character that package names cannot hold."));
		}
	}
	// "/Script/" names have no mount. They pass only when bIncludeReadOnlyRoots is set.
	const bool bScript = Name.StartsWith(TEXT("/Script/"), ESearchCase::IgnoreCase);
	if (GetPackageMountPoint(Name).IsEmpty() && !(bIncludeReadOnlyRoots && bScript))
	{
		return Fail(TEXT("The package name is not under a mounted root."));
	}
	return true;
}

bool FPackageName::IsValidObjectPath(const FString& Path, FText* OutReason)
{
	const FString PackageName = ObjectPathToPackageName(Path);
	const FString ObjectName = ObjectPathToObjectName(Path);
	// Catches a missing dot and a dot at the very end. "/Game/A.B": 7 + 1 = 8 < 9, so it passes.
	// "/Game/A.": 7 + 1 = 8 >= 8, so it fails.
	if (PackageName.Len() + 1 >= Path.Len() || ObjectName.IsEmpty())
	{
		if (OutReason)
		{
			*OutReason = FText::FromString(TEXT("An object path is a package name, a dot and an object name."));
		}
		return false;
	}
	// Read-only roots are allowed here, so "/Script/..." object paths can be valid.
	return IsValidLongPackageName(PackageName, true, OutReason);
}

FString FPackageName::ObjectPathToPackageName(const FString& ObjectPath)
{
	int32 Dot = INDEX_NONE;
	ObjectPath.FindChar(TEXT('.'), Dot);
	// With no dot, the whole path counts as the package name.
	return Dot == INDEX_NONE ? ObjectPath : ObjectPath.Left(Dot);
}

FString FPackageName::ObjectPathToObjectName(const FString& ObjectPath)
{
	int32 Dot = INDEX_NONE;
	if (!ObjectPath.FindChar(TEXT('.'), Dot))
	{
		return FString();
	}
	// Cuts at the first ':' and then at any further '.', so "/Game/A.B:C.D" and "/Game/A.B.C" both
	// give "B".
	FString Rest = ObjectPath.Mid(Dot + 1);
	int32 Colon = INDEX_NONE;
	if (Rest.FindChar(TEXT(':'), Colon))
	{
		Rest = Rest.Left(Colon);
	}
	int32 Inner = INDEX_NONE;
	return Rest.FindChar(TEXT('.'), Inner) ? Rest.Left(Inner) : Rest;
}

FString FPackageName::GetLongPackageAssetName(const FString& LongPackageName)
{
	int32 Slash = INDEX_NONE;
	// "/Game/Maps/Level" gives "Level"; a name with no slash is returned whole.
	return LongPackageName.FindLastChar(TEXT('/'), Slash) ? LongPackageName.Mid(Slash + 1) : LongPackageName;
}

FString FPackageName::GetLongPackagePath(const FString& LongPackageName)
{
	int32 Slash = INDEX_NONE;
	// "/Game/Maps/Level" gives "/Game/Maps"; a name with no slash gives an empty string.
	return LongPackageName.FindLastChar(TEXT('/'), Slash) ? LongPackageName.Left(Slash) : FString();
}

bool FPackageName::TryConvertLongPackageNameToFilename(const FString& LongPackageName, FString& OutFilename,
                                                       const FString& Extension)
{
	// Only well-formed names map to files, so a name can never reach outside its root's folder.
	if (!IsValidLongPackageName(LongPackageName))
	{
		return false;
	}
	for (const FMountPoint& Mount : AllMounts())
	{
		if (LongPackageName.StartsWith(Mount.Root, ESearchCase::IgnoreCase))
		{
			// Validation guarantees a match has text after the root. Example: "/Game/Maps/Level"
			// with Folder "Proj/Content" and ".umap" gives "Proj/Content/Maps/Level.umap".
			OutFilename = WithTrailingSlash(Mount.Folder) + LongPackageName.Mid(Mount.Root.Len()) + Extension;
			return true;
		}
	}
	return false;
}

FString FPackageName::LongPackageNameToFilename(const FString& LongPackageName, const FString& Extension)
{
	FString Filename;
	return TryConvertLongPackageNameToFilename(LongPackageName, Filename, Extension) ? Filename : FString();
}

bool FPackageName::TryConvertFilenameToLongPackageName(const FString& Filename, FString& OutPackageName,
                                                       FString* OutFailureReason)
{
	FString Full = FPaths::ConvertRelativePathToFull(Filename);
	FPaths::NormalizeFilename(Full);
	const FString Extension = FPaths::GetExtension(Full, true);
	// "Proj/Content/Maps/Level.umap" becomes "Proj/Content/Maps/Level" before the prefix test, so
	// the extension never reaches the package name.
	const FString WithoutExtension = Extension.IsEmpty() ? Full : Full.LeftChop(Extension.Len());
	for (const FMountPoint& Mount : AllMounts())
	{
		// The mount folder is made absolute and slash-ended, so it compares with the equally
		// absolute file path.
		const FString Folder = WithTrailingSlash(FPaths::ConvertRelativePathToFull(Mount.Folder));
		if (WithoutExtension.StartsWith(Folder))
		{
			const FString Candidate = Mount.Root + WithoutExtension.Mid(Folder.Len());
			// A file whose relative path holds a forbidden character, such as a space, gives an
			// invalid candidate, and the next mount is tried.
			if (IsValidLongPackageName(Candidate))
			{
				OutPackageName = Candidate;
				return true;
			}
		}
	}
	if (OutFailureReason)
	{
		*OutFailureReason = FString::Printf(TEXT("%s is not in a mounted content folder."), *Filename);
	}
	return false;
}

FString FPackageName::FilenameToLongPackageName(const FString& Filename)
{
	FString PackageName;
	return TryConvertFilenameToLongPackageName(Filename, PackageName) ? PackageName : FString();
}

bool FPackageName::DoesPackageExist(const FString& LongPackageName, FString* OutFilename)
{
	// Extensions are tried in this order, and the first file found wins. A ".json" file also
	// counts as an existing package.
	for (const FString& Extension : {GetAssetPackageExtension(), GetMapPackageExtension(), FString(TEXT(".json"))})
	{
		FString Filename;
		if (TryConvertLongPackageNameToFilename(LongPackageName, Filename, Extension) && FPaths::FileExists(Filename))
		{
			if (OutFilename)
			{
				*OutFilename = Filename;
			}
			return true;
		}
	}
	return false;
}

void FPackageName::RegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	std::lock_guard<std::mutex> Lock(GMountMutex);
	const FString Root = WithTrailingSlash(RootPath);
	// Registering a root that is already present (ignoring case) replaces its folder instead of
	// adding a second entry.
	for (FMountPoint& Mount : RegisteredMounts())
	{
		if (Mount.Root.Equals(Root, ESearchCase::IgnoreCase))
		{
			Mount.Folder = ContentPath;
			return;
		}
	}
	RegisteredMounts().push_back({Root, ContentPath});
}

// Matches by root alone, ignoring case, and removes the first match. An unknown root changes
// nothing, and the built-in "/Game/" and "/Engine/" roots are not in this list.
void FPackageName::UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	std::lock_guard<std::mutex> Lock(GMountMutex);
	const FString Root = WithTrailingSlash(RootPath);
	std::vector<FMountPoint>& Mounts = RegisteredMounts();
	for (size_t Index = 0; Index < Mounts.size(); ++Index)
	{
		if (Mounts[Index].Root.Equals(Root, ESearchCase::IgnoreCase))
		{
			Mounts.erase(Mounts.begin() + Index);
			return;
		}
	}
}
