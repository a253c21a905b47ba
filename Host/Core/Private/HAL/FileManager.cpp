#include "HAL/FileManager.h"

#include "HostFileSystem.h"
#include "Misc/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using UE::HostFiles::FDirectoryEntry;
using UE::HostFiles::FromPath;
using UE::HostFiles::JoinPath;
using UE::HostFiles::ListDirectory;
using UE::HostFiles::MatchesWildcard;
using UE::HostFiles::ToPath;

namespace
{
	bool IsWritable(const fs::path& Path)
	{
		std::error_code Error;
		const fs::perms Perms = fs::status(Path, Error).permissions();
		return !Error && (Perms & fs::perms::owner_write) != fs::perms::none;
	}

	void MakeWritable(const fs::path& Path)
	{
		std::error_code Error;
		fs::permissions(Path, fs::perms::owner_write, fs::perm_options::add, Error);
	}

	bool IterateRecursively(const std::wstring& Dir, IFileManager::FDirectoryVisitorFunc Visitor)
	{
		for (const FDirectoryEntry& Entry : ListDirectory(ToPath(Dir.c_str())))
		{
			const std::wstring Full = JoinPath(Dir, Entry.Name);
			if (!Visitor(Full.c_str(), Entry.bIsDirectory))
			{
				return false;
			}
			if (Entry.bIsDirectory && !IterateRecursively(Full, Visitor))
			{
				return false;
			}
		}
		return true;
	}
} // namespace

IFileManager& IFileManager::Get()
{
	static IFileManager Instance;
	return Instance;
}

bool IFileManager::MakeDirectory(const TCHAR* Path, bool Tree)
{
	const fs::path Dir = ToPath(Path);
	std::error_code Error;
	if (fs::is_directory(Dir, Error))
	{
		return true;
	}
	if (Tree)
	{
		return UE::HostFiles::MakeTree(Dir);
	}
	return fs::create_directory(Dir, Error) || fs::is_directory(Dir, Error);
}

bool IFileManager::DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree)
{
	const fs::path Dir = ToPath(Path);
	std::error_code Error;
	if (!fs::is_directory(Dir, Error))
	{
		return !RequireExists && !fs::exists(Dir, Error);
	}
	if (Tree)
	{
		fs::remove_all(Dir, Error);
	}
	else
	{
		fs::remove(Dir, Error);
	}
	return !fs::exists(Dir, Error);
}

bool IFileManager::Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool Quiet)
{
	const fs::path File = ToPath(Filename);
	std::error_code Error;
	const fs::file_status Status = fs::symlink_status(File, Error);
	if (!fs::exists(Status))
	{
		return !RequireExists;
	}
	if (fs::is_directory(Status))
	{
		return false;
	}
	// A link goes, never the file it names, whose permissions are left alone too.
	if (!fs::is_symlink(Status) && !IsWritable(File))
	{
		if (!EvenReadOnly)
		{
			return false;
		}
		MakeWritable(File);
	}
	return fs::remove(File, Error);
}

uint32 IFileManager::Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes)
{
	const fs::path From = ToPath(Src), To = ToPath(Dest);
	std::error_code Error;
	if (!fs::is_regular_file(From, Error))
	{
		return COPY_Fail;
	}
	if (fs::exists(To, Error))
	{
		if (!Replace || fs::is_directory(To, Error) || fs::equivalent(From, To, Error))
		{
			return COPY_Fail;
		}
		if (!IsWritable(To))
		{
			if (!EvenIfReadOnly)
			{
				return COPY_Fail;
			}
			MakeWritable(To);
		}
	}
	if (To.has_parent_path())
	{
		UE::HostFiles::MakeTree(To.parent_path());
	}
	if (!fs::copy_file(From, To, fs::copy_options::overwrite_existing, Error))
	{
		return COPY_Fail;
	}
	if (!Attributes)
	{
		// Without attributes the copy is an ordinary writable file, whatever the source was.
		MakeWritable(To);
	}
	return COPY_OK;
}

bool IFileManager::Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes,
                        bool bDoNotRetryOrError)
{
	const fs::path From = ToPath(Src), To = ToPath(Dest);
	std::error_code Error;
	if (!fs::exists(From, Error))
	{
		return false;
	}
	if (fs::exists(To, Error) && !fs::equivalent(From, To, Error))
	{
		if (!Replace || fs::is_directory(To, Error))
		{
			return false;
		}
		if (!IsWritable(To))
		{
			if (!EvenIfReadOnly)
			{
				return false;
			}
			MakeWritable(To);
		}
	}
	if (To.has_parent_path())
	{
		UE::HostFiles::MakeTree(To.parent_path());
	}
	fs::rename(From, To, Error);
	if (Error)
	{
		// Across file systems a rename fails: copy, then remove the source.
		Error.clear();
		if (fs::is_directory(From))
		{
			fs::copy(From, To, fs::copy_options::recursive | fs::copy_options::overwrite_existing, Error);
			if (!Error)
			{
				fs::remove_all(From, Error);
			}
		}
		else if (fs::copy_file(From, To, fs::copy_options::overwrite_existing, Error))
		{
			fs::remove(From, Error);
		}
	}
	return !Error && fs::exists(To);
}

int64 IFileManager::FileSize(const TCHAR* Filename)
{
	std::error_code Error;
	const fs::path File = ToPath(Filename);
	if (!fs::is_regular_file(File, Error))
	{
		return -1;
	}
	const uintmax_t Size = fs::file_size(File, Error);
	return Error ? -1 : (int64)Size;
}

bool IFileManager::FileExists(const TCHAR* Filename)
{
	std::error_code Error;
	return fs::is_regular_file(ToPath(Filename), Error);
}

bool IFileManager::DirectoryExists(const TCHAR* Path)
{
	std::error_code Error;
	return fs::is_directory(ToPath(Path), Error);
}

bool IFileManager::IsReadOnly(const TCHAR* Filename)
{
	std::error_code Error;
	const fs::path File = ToPath(Filename);
	return fs::exists(File, Error) && !IsWritable(File);
}

bool IFileManager::SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue)
{
	std::error_code Error;
	const fs::perms Write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
	fs::permissions(ToPath(Filename), bNewReadOnlyValue ? Write : fs::perms::owner_write,
	                bNewReadOnlyValue ? fs::perm_options::remove : fs::perm_options::add, Error);
	return !Error;
}

FDateTime IFileManager::GetTimeStamp(const TCHAR* Path)
{
	struct stat Info;
	if (::stat(UE::HostFiles::ToUtf8(Path ? Path : L"").c_str(), &Info) != 0)
	{
		return FDateTime::MinValue();
	}
	return FDateTime::FromUnixTimestamp(Info.st_mtim.tv_sec) + FTimespan(Info.st_mtim.tv_nsec / 100);
}

bool IFileManager::SetTimeStamp(const TCHAR* Path, FDateTime TimeStamp)
{
	const int64 Seconds = TimeStamp.ToUnixTimestamp();
	const int64 Rest = (TimeStamp - FDateTime::FromUnixTimestamp(Seconds)).GetTicks();
	struct timespec Times[2];
	Times[0].tv_sec = Times[1].tv_sec = (time_t)Seconds;
	Times[0].tv_nsec = Times[1].tv_nsec = (long)(Rest * 100);
	return ::utimensat(AT_FDCWD, UE::HostFiles::ToUtf8(Path ? Path : L"").c_str(), Times, 0) == 0;
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Filename, bool Files, bool Directories)
{
	const FString Spec(Filename ? Filename : TEXT(""));
	const FString Dir = FPaths::GetPath(Spec);
	std::wstring Pattern = FPaths::GetCleanFilename(Spec).GetStdString();
	if (Pattern.empty())
	{
		Pattern = L"*";
	}
	const fs::path Folder = Dir.IsEmpty() ? fs::path(".") : ToPath(Dir);
	for (const FDirectoryEntry& Entry : ListDirectory(Folder))
	{
		if ((Entry.bIsDirectory ? Directories : Files) && MatchesWildcard(Entry.Name, Pattern))
		{
			FoundFiles.Add(FString(Entry.Name));
		}
	}
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	std::wstring Pattern = L"*";
	if (FileExtension && *FileExtension)
	{
		Pattern += FileExtension[0] == L'.' ? std::wstring(FileExtension) : L"." + std::wstring(FileExtension);
	}
	const std::wstring Spec = JoinPath(Directory ? Directory : L"", Pattern);
	FindFiles(FoundFiles, Spec.c_str(), true, false);
}

void IFileManager::FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename,
                                      bool Files, bool Directories, bool bClearFileNames)
{
	if (bClearFileNames)
	{
		FileNames.Empty();
	}
	const std::wstring Start = StartDirectory ? StartDirectory : L"";
	const std::wstring Pattern = (Filename && *Filename) ? Filename : L"*";
	std::vector<std::wstring> SubDirs;
	for (const FDirectoryEntry& Entry : ListDirectory(ToPath(Start.c_str())))
	{
		if ((Entry.bIsDirectory ? Directories : Files) && MatchesWildcard(Entry.Name, Pattern))
		{
			FileNames.Add(FString(JoinPath(Start, Entry.Name)));
		}
		if (Entry.bIsDirectory)
		{
			SubDirs.push_back(JoinPath(Start, Entry.Name));
		}
	}
	for (const std::wstring& SubDir : SubDirs)
	{
		FindFilesRecursive(FileNames, SubDir.c_str(), Filename, Files, Directories, false);
	}
}

bool IFileManager::IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
	return IterateDirectory(Directory, [&Visitor](const TCHAR* Path, bool bIsDirectory)
	                        { return Visitor.Visit(Path, bIsDirectory); });
}

bool IFileManager::IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	const std::wstring Dir = Directory ? Directory : L"";
	for (const FDirectoryEntry& Entry : ListDirectory(ToPath(Dir.c_str())))
	{
		if (!Visitor(JoinPath(Dir, Entry.Name).c_str(), Entry.bIsDirectory))
		{
			return false;
		}
	}
	return true;
}

bool IFileManager::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
	return IterateDirectoryRecursively(Directory, [&Visitor](const TCHAR* Path, bool bIsDirectory)
	                                   { return Visitor.Visit(Path, bIsDirectory); });
}

bool IFileManager::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	return IterateRecursively(Directory ? Directory : L"", Visitor);
}

FString IFileManager::ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename)
{
	return FPaths::ConvertRelativePathToFull(FString(Filename ? Filename : TEXT("")));
}

FString IFileManager::ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename)
{
	return FPaths::ConvertRelativePathToFull(FString(Filename ? Filename : TEXT("")));
}
