/*
 * Checks SWebBrowser hosted in an FHostSlate surface: a file URL with its blanks written as %20
 * loads, a missing file shows a "could not be loaded" message only when error messages are
 * enabled, and a later LoadURL replaces an error page with the loaded page. The fixture gives each
 * test its own folder holding one small page and removes it afterwards.
 */
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "Host/HostSlate.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "SWebBrowser.h"

#include <gtest/gtest.h>

namespace
{
	class WebBrowserTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// A folder of this test's own (tests run in parallel), with a blank in its name.
			Folder = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")),
			                                    TEXT("Web Browser"));
			// Creates the whole path, parents included.
			IFileManager::Get().MakeDirectory(*Folder, true);
			Page = FPaths::Combine(Folder, TEXT("index.html"));
			FFileHelper::SaveStringToFile(TEXT("<html></html>"), *Page);
		}
		void TearDown() override { IFileManager::Get().DeleteDirectory(*Folder, false, true); }

		FString Folder;
		FString Page;
	};
} // namespace

TEST_F(WebBrowserTest, ALocalPageIsLoadedOrShowsTheErrorMessageWhenMissing)
{
	struct FCase
	{
		FString Url;
		bool bShowErrors;
		bool bLoaded;
		bool bErrorShown;
	};
	// Blanks in the folder path are replaced by %20 to form each file URL.
	const FCase Cases[] = {
	    {TEXT("file:///") + Page.Replace(TEXT(" "), TEXT("%20")), true, true, false},
	    {TEXT("file:///") + Folder.Replace(TEXT(" "), TEXT("%20")) + TEXT("/missing.html"), true, false, true},
	    {TEXT("file:///") + Folder.Replace(TEXT(" "), TEXT("%20")) + TEXT("/missing.html"), false, false, false},
	    {TEXT("https://review.ostra.example/help"), true, true, false},
	};
	for (const FCase& Case : Cases)
	{
		TSharedPtr<SWebBrowser> Browser;
		FHostSlate Surface(SAssignNew(Browser, SWebBrowser)
		                       .InitialURL(Case.Url)
		                       .ShowControls(false)
		                       .ShowErrorMessage(Case.bShowErrors));
		// GetUrl returns the URL exactly as passed in.
		EXPECT_EQ(Browser->GetUrl(), Case.Url);
		EXPECT_EQ(Browser->IsLoaded(), Case.bLoaded) << *Case.Url;
		// The error text is searched for across the surface's widgets; with ShowErrorMessage off,
		// a failed load shows none.
		EXPECT_EQ(Surface.FindTextContaining(TEXT("could not be loaded")).IsValid(), Case.bErrorShown) << *Case.Url;
	}
}

TEST_F(WebBrowserTest, LoadingAnotherPageReplacesTheOneShown)
{
	TSharedPtr<SWebBrowser> Browser;
	FHostSlate Surface(
	    SAssignNew(Browser, SWebBrowser).InitialURL(TEXT("file:///nowhere/index.html")).ShowAddressBar(true));
	EXPECT_TRUE(Surface.FindTextContaining(TEXT("could not be loaded")).IsValid());
	Browser->LoadURL(TEXT("file:///") + Page.Replace(TEXT(" "), TEXT("%20")));
	EXPECT_TRUE(Browser->IsLoaded());
	EXPECT_FALSE(Surface.FindTextContaining(TEXT("could not be loaded")).IsValid());
	// After the load the current URL appears as text in the surface, whose address bar is enabled.
	EXPECT_TRUE(Surface.FindText(Browser->GetUrl()).IsValid());
}
