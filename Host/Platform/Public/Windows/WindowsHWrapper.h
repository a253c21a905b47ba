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
