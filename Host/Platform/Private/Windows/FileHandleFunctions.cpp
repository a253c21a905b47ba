// Files by handle over POSIX descriptors: a handle is an O_PATH descriptor (offset by one so that it
// is never null), and the final path comes from the descriptor's link in /proc.

#include "Windows/WindowsHWrapper.h"

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace
{
	int DescriptorOf(HANDLE Handle)
	{
		return int(intptr_t(Handle)) - 1;
	}
} // namespace

extern "C" HANDLE CreateFileW(LPCWSTR FileName, DWORD DesiredAccess, DWORD ShareMode,
                              LPSECURITY_ATTRIBUTES SecurityAttributes, DWORD CreationDisposition,
                              DWORD FlagsAndAttributes, HANDLE TemplateFile)
{
	if (!FileName || CreationDisposition != OPEN_EXISTING)
	{
		return INVALID_HANDLE_VALUE;
	}
	const std::string Path = TCHAR_TO_UTF8(FileName);
	const int Descriptor = open(Path.c_str(), O_PATH | O_CLOEXEC);
	if (Descriptor < 0)
	{
		return INVALID_HANDLE_VALUE;
	}
	// Windows opens a folder only with backup semantics.
	if (!(FlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS))
	{
		struct stat Info;
		if (fstat(Descriptor, &Info) != 0 || S_ISDIR(Info.st_mode))
		{
			close(Descriptor);
			return INVALID_HANDLE_VALUE;
		}
	}
	return HANDLE(intptr_t(Descriptor) + 1);
}

extern "C" DWORD GetFinalPathNameByHandleW(HANDLE File, LPWSTR FilePath, DWORD Length, DWORD Flags)
{
	if (File == INVALID_HANDLE_VALUE || File == nullptr)
	{
		return 0;
	}
	const std::string Link = "/proc/self/fd/" + std::to_string(DescriptorOf(File));
	char Target[PATH_MAX + 1];
	const ssize_t Read = readlink(Link.c_str(), Target, PATH_MAX);
	if (Read <= 0)
	{
		return 0;
	}
	Target[Read] = '\0';
	const FString Final = FString(TEXT("\\\\?\\")) + FString(UTF8_TO_TCHAR(Target));
	const DWORD Needed = DWORD(Final.Len());
	if (!FilePath || Length <= Needed)
	{
		return Needed + 1;
	}
	std::memcpy(FilePath, *Final, sizeof(TCHAR) * (Needed + 1));
	return Needed;
}

extern "C" BOOL CloseHandle(HANDLE Object)
{
	if (Object == INVALID_HANDLE_VALUE || Object == nullptr)
	{
		return FALSE;
	}
	return close(DescriptorOf(Object)) == 0 ? TRUE : FALSE;
}
