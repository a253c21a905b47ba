#pragma once

// The few Windows types and functions that the plug-in's Windows calls take, so that those calls
// build here unchanged. Only what the plug-in uses is declared.

#include "HAL/Platform.h"
#include "Windows/HostPlatformApi.h"

typedef int BOOL;
typedef uint8 BYTE;
typedef uint32 DWORD;
typedef void* PVOID;
typedef const wchar_t* LPCWSTR;
typedef wchar_t* LPWSTR;
/** Memory handed out by a Windows function, released with LocalFree. */
typedef void* HLOCAL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/** Releases memory that a Windows function allocated for the caller; returns null. Null is allowed. */
extern "C" HOSTPLATFORM_API HLOCAL LocalFree(HLOCAL Memory);

/** The calling thread's last error code, as the functions here set it when they fail. */
extern "C" HOSTPLATFORM_API DWORD GetLastError();
/** Sets the calling thread's last error code. */
extern "C" HOSTPLATFORM_API void SetLastError(DWORD ErrorCode);

#define ERROR_SUCCESS 0L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INVALID_DATA 13L
/** The key behind protected data cannot be used (here: the key file is no longer the user's alone). */
#define NTE_BAD_KEY_STATE ((DWORD)0x8009000BL)

// Files by handle: opening a file or folder and asking for its final path (links resolved).
typedef void* HANDLE;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define OPEN_EXISTING 3
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000
#define FILE_NAME_NORMALIZED 0x0
#define VOLUME_NAME_DOS 0x0

/**
 * Opens an existing file or folder (folders need FILE_FLAG_BACKUP_SEMANTICS, as on Windows). Only
 * OPEN_EXISTING is supported; the handle only names the object. INVALID_HANDLE_VALUE on failure.
 */
extern "C" HOSTPLATFORM_API HANDLE CreateFileW(LPCWSTR FileName, DWORD DesiredAccess, DWORD ShareMode,
                                               LPSECURITY_ATTRIBUTES SecurityAttributes, DWORD CreationDisposition,
                                               DWORD FlagsAndAttributes, HANDLE TemplateFile);

/**
 * The final path of an open handle with every link resolved, in long-path form ("\\?\" followed by
 * the absolute path). Returns its length without the terminator when it fits in Length characters,
 * else the length needed with the terminator; 0 on failure.
 */
extern "C" HOSTPLATFORM_API DWORD GetFinalPathNameByHandleW(HANDLE File, LPWSTR FilePath, DWORD Length, DWORD Flags);

/** Closes a handle; FALSE for an invalid one. */
extern "C" HOSTPLATFORM_API BOOL CloseHandle(HANDLE Object);
