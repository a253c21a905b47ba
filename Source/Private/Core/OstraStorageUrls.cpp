#include "Core/OstraStorageUrls.h"

#include "GenericPlatform/GenericPlatformHttp.h"

FString FOstraStorageUrls::TrimServerUrl(const FString& ServerUrl)
{
	FString Server = ServerUrl;
	if (Server.EndsWith(TEXT("/")))
	{
		Server.LeftChopInline(1);
	}
	return Server;
}

FString FOstraStorageUrls::DownloadUrl(const FString& ServerUrl, const FString& StoragePath)
{
	return FString::Printf(TEXT("%s/storage/%s"), *TrimServerUrl(ServerUrl),
	                       *StoragePath.Replace(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive));
}

bool FOstraStorageUrls::IsSafeStoragePath(const FString& StoragePath)
{
	TArray<FString> Segments;
	StoragePath.ParseIntoArray(Segments, TEXT("/"), false);
	for (const FString& Segment : Segments)
	{
		// The service decodes each segment, so "%2E%2E" climbs a folder as surely as "..".
		const FString Decoded = FGenericPlatformHttp::UrlDecode(Segment);
		if (Decoded == TEXT(".") || Decoded == TEXT("..") || Decoded.Contains(TEXT("\\")) ||
		    Segment.Contains(TEXT("\\")))
		{
			return false;
		}
	}
	return true;
}

bool FOstraStorageUrls::IsAllowedRedirect(const FString& Url)
{
	if (Url.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase))
	{
		return Url.Len() > 8;
	}
	if (!Url.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase))
	{
		return false;
	}
	// Plain http is only for a server on this machine: the authority's host, after any user part.
	FString Authority = Url.RightChop(7);
	int32 End = INDEX_NONE;
	for (const TCHAR Stop : {TEXT('/'), TEXT('?'), TEXT('#')})
	{
		int32 At = INDEX_NONE;
		if (Authority.FindChar(Stop, At) && (End == INDEX_NONE || At < End))
		{
			End = At;
		}
	}
	if (End != INDEX_NONE)
	{
		Authority.LeftInline(End);
	}
	int32 At = INDEX_NONE;
	if (Authority.FindLastChar(TEXT('@'), At))
	{
		Authority.RightChopInline(At + 1);
	}
	FString Host = Authority;
	if (Host.StartsWith(TEXT("[")))
	{
		int32 Close = INDEX_NONE;
		Host = Host.FindChar(TEXT(']'), Close) ? Host.Left(Close + 1) : FString();
	}
	else if (Host.FindChar(TEXT(':'), At))
	{
		Host.LeftInline(At);
	}
	return Host.Equals(TEXT("127.0.0.1")) || Host.Equals(TEXT("localhost"), ESearchCase::IgnoreCase) ||
	       Host.Equals(TEXT("[::1]"));
}
