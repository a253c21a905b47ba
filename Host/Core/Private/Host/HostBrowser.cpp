// FPlatformProcess::LaunchURL and the browser seam behind it.

#include "Host/HostBrowser.h"

#include "HAL/PlatformProcess.h"
#include "Containers/StringConv.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
	// One rewrite rule. From and To are stored without trailing slashes, and From is matched
	// without regard to case.
	struct FOriginMapping
	{
		FString From;
		FString To;
	};

	std::mutex GBrowserMutex;
	// When set, the hook receives each resolved URL instead of having it printed.
	FHostBrowser::FHook GHook;
	// Rules are checked in insertion order and the first match wins, so a longer origin added
	// after a shorter prefix of it is not reached for URLs the shorter one already matches.
	std::vector<FOriginMapping> GMappings;
	// Holds every URL passed to LaunchURL, with its Parms appended, before mapping and in call
	// order.
	TArray<FString> GLaunched;

	FString WithoutTrailingSlash(FString Origin)
	{
		while (Origin.EndsWith(TEXT("/")))
		{
			Origin.LeftChopInline(1);
		}
		return Origin;
	}

	// An origin ends where the path, query or fragment begins: "https://a.example" must not capture
	// "https://a.example.other.net" or "https://a.example:8443".
	bool HasOrigin(const FString& Url, const FString& Origin)
	{
		if (Origin.IsEmpty() || !Url.StartsWith(Origin, ESearchCase::IgnoreCase))
		{
			return false;
		}
		// The URL is exactly the origin, with no path.
		if (Url.Len() == Origin.Len())
		{
			return true;
		}
		const TCHAR Next = Url[Origin.Len()];
		return Next == TEXT('/') || Next == TEXT('?') || Next == TEXT('#');
	}

	FString ResolveLocked(const FString& Url)
	{
		for (const FOriginMapping& Mapping : GMappings)
		{
			if (HasOrigin(Url, Mapping.From))
			{
				return Mapping.To + Url.RightChop(Mapping.From.Len());
			}
		}
		return Url;
	}
} // namespace

void FHostBrowser::SetHook(FHook Hook)
{
	std::lock_guard<std::mutex> Lock(GBrowserMutex);
	GHook = std::move(Hook);
}

void FHostBrowser::MapOrigin(const FString& From, const FString& To)
{
	const FString Key = WithoutTrailingSlash(From);
	std::lock_guard<std::mutex> Lock(GBrowserMutex);
	// Mapping an origin again replaces its old rule, and an empty To only removes it.
	std::erase_if(GMappings,
	              [&Key](const FOriginMapping& Mapping) { return Mapping.From.Equals(Key, ESearchCase::IgnoreCase); });
	if (!To.IsEmpty())
	{
		GMappings.push_back({Key, WithoutTrailingSlash(To)});
	}
}

void FHostBrowser::ClearOriginMappings()
{
	std::lock_guard<std::mutex> Lock(GBrowserMutex);
	GMappings.clear();
}

FString FHostBrowser::ResolveUrl(const FString& Url)
{
	std::lock_guard<std::mutex> Lock(GBrowserMutex);
	return ResolveLocked(Url);
}

TArray<FString> FHostBrowser::GetLaunchedUrls()
{
	std::lock_guard<std::mutex> Lock(GBrowserMutex);
	return GLaunched;
}

void FHostBrowser::Reset()
{
	std::lock_guard<std::mutex> Lock(GBrowserMutex);
	GHook = nullptr;
	GMappings.clear();
	GLaunched.Empty();
}

void FPlatformProcess::LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error)
{
	if (Error)
	{
		Error->Empty();
	}
	FString Url(URL ? URL : TEXT(""));
	if (Parms && *Parms)
	{
		Url += TEXT(" ");
		Url += Parms;
	}

	FHostBrowser::FHook Hook;
	FString Target;
	{
		std::lock_guard<std::mutex> Lock(GBrowserMutex);
		// The record keeps the URL as requested, not the mapped target.
		GLaunched.Add(Url);
		Target = ResolveLocked(Url);
		Hook = GHook;
	}
	// The hook runs unlocked: it may launch again or change the seam.
	if (Hook)
	{
		Hook(Target);
		return;
	}
	// With no hook, the target is printed for a person to open.
	std::printf("Open in your browser: %s\n", TCHAR_TO_UTF8(*Target));
	std::fflush(stdout);
}
