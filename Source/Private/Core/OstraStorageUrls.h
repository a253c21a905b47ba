// Addresses of the service's storage: the download URL of a storage path, and the checks that keep
// paths and redirects that come from service data from going where they should not.

#pragma once

#include "CoreMinimal.h"

/** Storage download addresses and their safety checks; static functions only. */
class OSTRAPLUGIN_API FOstraStorageUrls
{
public:
	FOstraStorageUrls() = delete;

	/** The server URL without one trailing "/". */
	static FString TrimServerUrl(const FString& ServerUrl);

	/** "<server>/storage/<path>" with every space of the path sent as "%20". */
	static FString DownloadUrl(const FString& ServerUrl, const FString& StoragePath);

	/** False for a path with a "." or ".." segment (also when percent-encoded) or a backslash. */
	static bool IsSafeStoragePath(const FString& StoragePath);

	/** True for an https URL, or an http URL whose host is a loopback address. */
	static bool IsAllowedRedirect(const FString& Url);
};
