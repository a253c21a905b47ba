#include "Capture/OstraUploadingFolders.h"

#include "Misc/Paths.h"

namespace
{
	// Counted, so that two uploads of one folder (a resume beside a render's upload) both hold it.
	TMap<FString, int32>& Uploading()
	{
		static TMap<FString, int32> Folders;
		return Folders;
	}

	FString Key(const FString& Folder)
	{
		FString Normal = FPaths::ConvertRelativePathToFull(Folder);
		FPaths::NormalizeDirectoryName(Normal);
		return Normal;
	}
} // namespace

void FOstraUploadingFolders::Add(const TArray<FString>& Folders)
{
	for (const FString& Folder : Folders)
	{
		++Uploading().FindOrAdd(Key(Folder));
	}
}

void FOstraUploadingFolders::Remove(const TArray<FString>& Folders)
{
	for (const FString& Folder : Folders)
	{
		const FString Normal = Key(Folder);
		if (int32* Count = Uploading().Find(Normal); Count && --*Count <= 0)
		{
			Uploading().Remove(Normal);
		}
	}
}

bool FOstraUploadingFolders::IsAnyUploading(const TArray<FString>& Folders)
{
	for (const FString& Folder : Folders)
	{
		if (Uploading().Contains(Key(Folder)))
		{
			return true;
		}
	}
	return false;
}
