#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"
#include "Templates/Function.h"

class FArchive;

/** Flags of IFileManager::CreateFileWriter. */
enum EFileWrite
{
	FILEWRITE_None = 0x00,
	FILEWRITE_NoFail = 0x01,
	/** Fails when anything (a file, a folder, a link) is already at the path. */
	FILEWRITE_NoReplaceExisting = 0x02,
	FILEWRITE_EvenIfReadOnly = 0x04,
	FILEWRITE_Append = 0x08,
	FILEWRITE_AllowRead = 0x10,
	FILEWRITE_Silent = 0x20,
};

/** Results of IFileManager::Copy. */
enum ECopyResult
{
	COPY_OK = 0,
	COPY_Fail = 1,
	COPY_Canceled = 2,
};

/**
 * The file system as the engine exposes it, over the real disk. Directory listings come sorted by name
 * (ignoring case) so that "the first file found" is the same on every run.
 */
class CORE_API IFileManager
{
public:
	/** Visits the entries of a folder; returning false stops the iteration. */
	class FDirectoryVisitor
	{
	public:
		virtual ~FDirectoryVisitor() = default;
		virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) = 0;
	};

	/** The visitor as a function: (full path, is a folder) -> keep going. */
	using FDirectoryVisitorFunc = TFunctionRef<bool(const TCHAR*, bool)>;

	/** The one file manager. */
	static IFileManager& Get();

	/** Creates a folder; with Tree, its missing parents too. True when the folder exists afterwards. */
	bool MakeDirectory(const TCHAR* Path, bool Tree = false);

	/** Deletes a folder; with Tree, everything in it too. A missing folder is success unless RequireExists. */
	bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false);

	/** Deletes a file. A missing file is success unless RequireExists; a read-only one needs EvenReadOnly. */
	bool Delete(const TCHAR* Filename, bool RequireExists = false, bool EvenReadOnly = false, bool Quiet = false);

	/** Copies a file, creating the destination folder; an existing destination needs Replace. */
	uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false,
	            bool Attributes = false);

	/** Moves or renames a file or folder; an existing destination file is replaced when Replace. */
	bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false,
	          bool Attributes = false, bool bDoNotRetryOrError = false);

	/** The size of a file in bytes, or -1 when there is no such file. */
	int64 FileSize(const TCHAR* Filename);

	bool FileExists(const TCHAR* Filename);
	bool DirectoryExists(const TCHAR* Path);

	/** Whether the file exists and cannot be written. */
	bool IsReadOnly(const TCHAR* Filename);

	/** Makes a file read-only or writable. */
	bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue);

	/** The last modification time (UTC), or FDateTime::MinValue() when missing. */
	FDateTime GetTimeStamp(const TCHAR* Path);

	/** Sets the last modification time (UTC). */
	bool SetTimeStamp(const TCHAR* Path, FDateTime TimeStamp);

	/**
	 * Appends the names (not paths) of the entries of one folder matching a pattern such as "Dir/ *.png"
	 * ("*" and "?" wildcards, case ignored), files and/or folders, sorted.
	 */
	void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Filename, bool Files, bool Directories);

	/** Appends the names of the files in Directory with the extension (with or without the dot; null for all). */
	void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension);

	/**
	 * Full paths of the entries below StartDirectory whose names match Filename (a wildcard pattern),
	 * each folder's own matches first, then its subfolders in order.
	 */
	void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool Files,
	                        bool Directories, bool bClearFileNames = true);

	/** Visits the entries of one folder (full paths, sorted); false when the visitor stopped early. */
	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor);
	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);

	/** Visits every entry below a folder, depth first; false when the visitor stopped early. */
	bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor);
	bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);

	/**
	 * An archive that writes a new file (replacing one that exists), creating its folder; the caller
	 * deletes it, which closes the file. Null when the file cannot be opened. With
	 * FILEWRITE_NoReplaceExisting the file is created only when nothing is at the path, in one step
	 * (a link there is not followed); the other flags change nothing here.
	 */
	FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags = 0);

	/** The absolute form of a path, for handing to another program. */
	FString ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename);
	FString ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename);

private:
	IFileManager() = default;
};
