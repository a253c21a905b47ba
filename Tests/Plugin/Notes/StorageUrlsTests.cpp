// Storage download addresses and the checks on paths and redirects that come from service data.

#include "Core/OstraStorageUrls.h"

#include <gtest/gtest.h>

namespace
{
	struct FUrlCase
	{
		const TCHAR* Server;
		const TCHAR* Path;
		const TCHAR* Expected;
	};

	// One trailing slash is trimmed from the server, so "//" keeps one extra. Only spaces are
	// escaped: "+", "&" and an existing "%41" pass through unchanged.
	TEST(StorageUrls, DownloadUrlTrimsOneSlashAndEscapesOnlySpaces)
	{
		const FUrlCase Cases[] = {
		    {TEXT("https://s.example"), TEXT("o/p/a/v/f.jpg"), TEXT("https://s.example/storage/o/p/a/v/f.jpg")},
		    {TEXT("https://s.example/"), TEXT("o/p/a/v/my file 2.jpg"),
		     TEXT("https://s.example/storage/o/p/a/v/my%20file%202.jpg")},
		    {TEXT("https://s.example//"), TEXT("a"), TEXT("https://s.example//storage/a")},
		    {TEXT("https://s.example"), TEXT("a/b+c&d%41.jpg"), TEXT("https://s.example/storage/a/b+c&d%41.jpg")},
		};
		for (const FUrlCase& Case : Cases)
		{
			EXPECT_EQ(FOstraStorageUrls::DownloadUrl(Case.Server, Case.Path), FString(Case.Expected)) << Case.Path;
		}
	}

	// "." or ".." as a whole segment is refused, including percent-encoded forms in any case and
	// segments split by a backslash or %5C. "x..y" and ".hidden" are accepted because the dots are
	// not a whole segment.
	TEST(StorageUrls, PathsThatClimbFoldersAreRefused)
	{
		const TPair<const TCHAR*, bool> Cases[] = {
		    {TEXT("o/p/a/v/file.jpg"), true},   {TEXT("o/p/a/v/grid_0/0_1_0/512/h_0_0.jpg"), true},
		    {TEXT("o/p/a/v/.hidden"), true},    {TEXT("o/p/a/v/x..y"), true},
		    {TEXT("o/p/../v/file.jpg"), false}, {TEXT("../secret"), false},
		    {TEXT("o/p/a/v/."), false},         {TEXT("o/p/%2e%2E/v/file.jpg"), false},
		    {TEXT("o/p/%2E/file.jpg"), false},  {TEXT("o/p/a\\..\\b"), false},
		    {TEXT("o/p/a%5C..%5Cb"), false},
		};
		for (const TPair<const TCHAR*, bool>& Case : Cases)
		{
			EXPECT_EQ(FOstraStorageUrls::IsSafeStoragePath(Case.Key), Case.Value) << *FString(Case.Key);
		}
	}

	TEST(StorageUrls, RedirectsAreFollowedOnlyToHttpsOrThisMachine)
	{
		const TPair<const TCHAR*, bool> Cases[] = {
		    {TEXT("https://files.example/t/abc"), true},
		    {TEXT("HTTPS://files.example/t"), true},
		    {TEXT("http://127.0.0.1:8080/_direct/abc"), true},
		    {TEXT("http://localhost/_direct/abc"), true},
		    {TEXT("http://[::1]:9000/x"), true},
		    {TEXT("http://files.example/t/abc"), false},
		    {TEXT("http://127.0.0.1.evil.example/x"), false},
		    {TEXT("http://127.0.0.1@evil.example/x"), false},
		    {TEXT("http://evil.example?127.0.0.1"), false},
		    {TEXT("ftp://127.0.0.1/x"), false},
		    {TEXT("file:///etc/passwd"), false},
		    {TEXT("https://"), false},
		    {TEXT("/relative/path"), false},
		};
		for (const TPair<const TCHAR*, bool>& Case : Cases)
		{
			EXPECT_EQ(FOstraStorageUrls::IsAllowedRedirect(Case.Key), Case.Value) << *FString(Case.Key);
		}
	}
} // namespace
