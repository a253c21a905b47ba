#pragma once

// The data protection functions of Windows, on Debian: CryptProtectData seals bytes for the current
// user and CryptUnprotectData opens them again (FHostProtectedData does the work: AES-256-GCM under a
// per-user key file, see Host/HostProtectedData.h). Plug-in code includes this header exactly as it
// includes the Windows one:
//
//   #include "Windows/AllowWindowsPlatformTypes.h"
//   #include <dpapi.h>
//   #include "Windows/HideWindowsPlatformTypes.h"
//
// and links Host's Platform module (the stand-in of the Windows system library).
//
// What holds here: the optional entropy must match between the two calls; the description is not
// kept (CryptUnprotectData gives back null); there is never a prompt; the output buffer is released
// with LocalFree. Only the per-user scope exists (there is no machine-wide flag).

#include "Windows/WindowsHWrapper.h"

/** A byte buffer passed to or returned by the protection functions. */
struct DATA_BLOB
{
	DWORD cbData;
	BYTE* pbData;
};

/** Prompt settings; there is never a prompt here, so callers pass null. */
struct CRYPTPROTECT_PROMPTSTRUCT;

/** Never show a prompt (there is none here; accepted for the calls that pass it). */
#define CRYPTPROTECT_UI_FORBIDDEN 0x1

/**
 * Seals pDataIn for the current user, bound to pOptionalEntropy (may be null). On success pDataOut
 * receives a buffer to release with LocalFree. The description, reserved and prompt arguments are
 * ignored. FALSE when an argument is missing or the user's key cannot be read or made.
 */
extern "C" HOSTPLATFORM_API BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy,
                                                  PVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct,
                                                  DWORD dwFlags, DATA_BLOB* pDataOut);

/**
 * Opens a blob sealed by CryptProtectData for this user with the same entropy. On success pDataOut
 * receives a buffer to release with LocalFree and *ppszDataDescr (when given) is null. FALSE, with
 * pDataOut untouched, for plain, damaged or foreign content or other entropy (last error
 * ERROR_INVALID_DATA), or when the user's key is there but others can read or replace it, so that
 * nothing it protected can be trusted or kept secret any longer (last error NTE_BAD_KEY_STATE).
 */
extern "C" HOSTPLATFORM_API BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr,
                                                    DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
                                                    CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags,
                                                    DATA_BLOB* pDataOut);
