// FPlatformProcess::LaunchURL and its browser seam.

#include "HAL/PlatformProcess.h"
#include "Host/HostBrowser.h"

#include <gtest/gtest.h>

// Checks that FPlatformProcess::LaunchURL hands each URL to FHostBrowser, which records it as
// launched, rewrites it when its origin is mapped, and then passes the result to the installed
// hook or, with no hook, prints it to standard output. FHostBrowser is used only through static
// calls, so its hook, mappings and launch list are shared by every test. The fixture calls Reset
// before and after each test so that a hook or record left by one test does not reach the next.
class FHostBrowserTest : public testing::Test
{
protected:
	void SetUp() override { FHostBrowser::Reset(); }
	void TearDown() override { FHostBrowser::Reset(); }
};

TEST_F(FHostBrowserTest, HookReceivesTheUrlAndTheLaunchIsRecorded)
{
	TArray<FString> Opened;
	FHostBrowser::SetHook([&Opened](const FString& Url) { Opened.Add(Url); });
	// Starts non-empty so the later IsEmpty check proves that a launch clears the caller's error
	// string.
	FString Error = TEXT("stale");
	FPlatformProcess::LaunchURL(TEXT("https://review.ostra.example/ostra/auth/plugin_login?port=5000"), nullptr,
	                            &Error);
	FPlatformProcess::LaunchURL(TEXT("file:///help/index.html"), TEXT("#top"), nullptr);

	ASSERT_EQ(Opened.Num(), 2);
	EXPECT_EQ(Opened[0], TEXT("https://review.ostra.example/ostra/auth/plugin_login?port=5000"));
	EXPECT_EQ(Opened[1], TEXT("file:///help/index.html #top"));
	EXPECT_TRUE(Error.IsEmpty());
	// The launch list holds every URL in call order, the same values the hook saw here because no
	// origin is mapped.
	EXPECT_EQ(FHostBrowser::GetLaunchedUrls(), Opened);
}

TEST_F(FHostBrowserTest, MappedOriginsReachTheHookReplaced)
{
	// The origin is mapped with a trailing slash and unmapped later without one, so the slash does
	// not matter when matching.
	FHostBrowser::MapOrigin(TEXT("https://review.ostra.example/"), TEXT("http://127.0.0.1:5123"));
	struct FCase
	{
		const TCHAR* Launched;
		const TCHAR* Reached;
	};
	// A path, a query or nothing may follow the mapped host, and scheme and host compare without
	// regard to case. A longer host name, an explicit port or another scheme leaves the URL
	// unchanged.
	const FCase Cases[] = {
	    {TEXT("https://review.ostra.example/ostra/auth/plugin_login?port=1&state=x"),
	     TEXT("http://127.0.0.1:5123/ostra/auth/plugin_login?port=1&state=x")},
	    {TEXT("https://review.ostra.example"), TEXT("http://127.0.0.1:5123")},
	    {TEXT("https://review.ostra.example?a=1"), TEXT("http://127.0.0.1:5123?a=1")},
	    {TEXT("HTTPS://Review.Ostra.Example/x"), TEXT("http://127.0.0.1:5123/x")},
	    {TEXT("https://review.ostra.example.other.net/x"), TEXT("https://review.ostra.example.other.net/x")},
	    {TEXT("https://review.ostra.example:8443/x"), TEXT("https://review.ostra.example:8443/x")},
	    {TEXT("http://review.ostra.example/x"), TEXT("http://review.ostra.example/x")},
	};
	FString Reached;
	FHostBrowser::SetHook([&Reached](const FString& Url) { Reached = Url; });
	for (const FCase& Case : Cases)
	{
		FPlatformProcess::LaunchURL(Case.Launched, nullptr, nullptr);
		EXPECT_EQ(Reached, Case.Reached) << Case.Launched;
		// The record keeps the URL as launched, not the rewritten form the hook received.
		EXPECT_EQ(FHostBrowser::GetLaunchedUrls().Last(), Case.Launched);
	}

	FHostBrowser::UnmapOrigin(TEXT("https://review.ostra.example"));
	// ResolveUrl is the rewrite step on its own; once the origin is unmapped it returns its input
	// unchanged.
	EXPECT_EQ(FHostBrowser::ResolveUrl(TEXT("https://review.ostra.example/x")), TEXT("https://review.ostra.example/x"));
	FHostBrowser::MapOrigin(TEXT("https://a.example"), TEXT("http://127.0.0.1:1"));
	// ClearOriginMappings removes every mapping without naming them.
	FHostBrowser::ClearOriginMappings();
	EXPECT_EQ(FHostBrowser::ResolveUrl(TEXT("https://a.example/x")), TEXT("https://a.example/x"));
}

TEST_F(FHostBrowserTest, WithoutAHookTheUrlIsPrintedAndRecorded)
{
	testing::internal::CaptureStdout();
	// Shell characters and spaces are printed exactly as given, with no quoting or escaping.
	FPlatformProcess::LaunchURL(TEXT("https://review.ostra.example/a b;$(touch x)"), nullptr, nullptr);
	const std::string Printed = testing::internal::GetCapturedStdout();
	EXPECT_EQ(Printed, "Open in your browser: https://review.ostra.example/a b;$(touch x)\n");
	ASSERT_EQ(FHostBrowser::GetLaunchedUrls().Num(), 1);

	// Reset also empties the launch list.
	FHostBrowser::Reset();
	EXPECT_EQ(FHostBrowser::GetLaunchedUrls().Num(), 0);
}
