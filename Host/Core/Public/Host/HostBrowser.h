#pragma once

// The browser behind FPlatformProcess::LaunchURL. Every launched URL is recorded. A test installs a
// hook that plays the browser; without a hook the URL is printed to standard output (the user opens
// it). Nothing is ever run through a shell.
//
// Origin mappings are Host configuration, the way a resolver entry would be: a URL whose origin was
// mapped reaches the hook with that origin replaced (MapOrigin("https://review.ostra.example",
// "http://127.0.0.1:5123") sends the plug-in's sign-in page to the local review service). The
// recorded URL is the one the plug-in launched.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/Function.h"

/** Host seam of the user's web browser. */
class CORE_API FHostBrowser
{
public:
	/** Receives the URL to open, after origin mapping. It runs inside LaunchURL on the caller's
	 * thread (the game thread): a hook that must reach the caller's own loopback listener has to
	 * do so from another thread or a later tick, since the listener is served by the game thread. */
	using FHook = TFunction<void(const FString& Url)>;

	/** Installs the browser hook; an empty function removes it. */
	static void SetHook(FHook Hook);

	/** Sends URLs of origin From ("scheme://host[:port]", compared ignoring case) to origin To
	 * instead; an empty To removes the mapping. Same shape as FHostHttp::MapOrigin: tests and the
	 * demo map the service's origin in both. */
	static void MapOrigin(const FString& From, const FString& To);

	/** Removes the mapping of an origin. */
	static void UnmapOrigin(const FString& From) { MapOrigin(From, FString()); }

	/** Removes every origin mapping. */
	static void ClearOriginMappings();

	/** Url with its origin replaced when that origin is mapped; otherwise Url unchanged. */
	static FString ResolveUrl(const FString& Url);

	/** The URLs launched so far, as the caller passed them, oldest first. */
	static TArray<FString> GetLaunchedUrls();

	/** Removes the hook, the mappings and the record (test isolation). */
	static void Reset();
};
