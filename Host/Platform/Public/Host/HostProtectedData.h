#pragma once

// Per-user protection of bytes: what the data protection functions of Windows give, here.
//
// A blob is sealed with AES-256-GCM under a random 256-bit key of the user, kept in a key file that
// only the user can read (mode 0600, in a folder of mode 0700, by default
// <UserSettingsDir>/HostProtectedData/user.key). The key is made on the first Protect; nothing is
// built into the binary. Each blob has a fresh random nonce, and the optional entropy is bound to it
// as additional authenticated data, so unprotecting needs the same key file and the same entropy.
//
// Plug-in code does not include this header: it calls CryptProtectData / CryptUnprotectData
// (<dpapi.h> of this module), which use it. Tests use it directly and point the key folder at a
// temporary folder.

#include "CoreMinimal.h"
#include "Windows/HostPlatformApi.h"

/** Protects and unprotects bytes for the current user. */
class HOSTPLATFORM_API FHostProtectedData
{
public:
	/**
	 * Seals Plain for the current user, binding Entropy (may be empty). Creates the key file when it is
	 * missing. False, with OutBlob empty, when the key cannot be read or made or random bytes fail.
	 */
	static bool Protect(const TArray<uint8>& Plain, const TArray<uint8>& Entropy, TArray<uint8>& OutBlob);

	/**
	 * Opens a blob made by Protect with the same key file and the same Entropy. False, with OutPlain
	 * empty, for anything else: plain or damaged bytes, another user's key, other entropy, no key file.
	 * bOutKeyExposed (when given) tells whether the key was refused for being open to others.
	 */
	static bool Unprotect(const TArray<uint8>& Blob, const TArray<uint8>& Entropy, TArray<uint8>& OutPlain,
	                      bool* bOutKeyExposed = nullptr);

	/** Uses Folder for the key file instead of the default; an empty folder restores the default. A
	 * missing folder is created with mode 0700; an existing one must already be the user's alone. */
	static void SetKeyFolder(const FString& Folder);

	/** The folder of the key file now in use. */
	static FString GetKeyFolder();

	/** The full path of the key file now in use. */
	static FString GetKeyFilePath();
};
