#include "ShellTestFixture.h"

#include "HAL/FileManager.h"
#include "Host/HostLogCapture.h"
#include "Host/HostPlugins.h"
#include "Host/HostSlate.h"
#include "Host/HostTabs.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Core/OstraConstants.h"
#include "Core/OstraHelp.h"
#include "SWebBrowser.h"
#include "Widgets/Text/STextBlock.h"

using namespace OstraShellTest;

namespace
{
	const TCHAR* GuideMissing = TEXT("The guide pages are missing from this install.");

	void WriteFile(const FString& Path, const FString& Text = TEXT("x"))
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path)) << *Path;
	}

	/** The browser of the open help tab, or null when the tab shows something else. */
	TSharedPtr<SWebBrowser> OpenHelpBrowser()
	{
		OstraHelp::Open();
		const TSharedPtr<SDockTab> Tab = FHostTabs::FindOpenTab(OstraTabIds::OstraHelpTab);
		if (!Tab.IsValid() || Tab->GetContent()->GetType() != FName(TEXT("SWebBrowser")))
		{
			return nullptr;
		}
		return StaticCastSharedRef<SWebBrowser>(Tab->GetContent());
	}

	/** Whether the open help tab shows the missing-guide message. */
	bool HelpTabShowsGuideMissing()
	{
		const TSharedPtr<SDockTab> Tab = FHostTabs::FindOpenTab(OstraTabIds::OstraHelpTab);
		if (!Tab.IsValid())
		{
			return false;
		}
		FHostSlate Surface(Tab.ToSharedRef(), FVector2D(640, 480));
		return Surface.FindText(GuideMissing).IsValid();
	}

	/**
	 * A plug-in linked into a source checkout: <Root>/Repo/Plugins/OstraPlugin without packaged
	 * pages, and the checkout's guide in <Root>/Repo/docs.
	 */
	class HelpCheckoutTest : public ShellTest
	{
	protected:
		void SetUp() override
		{
			ShellTest::SetUp();
			Repo = FPaths::Combine(Root, TEXT("Repo"));
			const FString PluginDir = FPaths::Combine(Repo, TEXT("Plugins"), TEXT("OstraPlugin"));
			IFileManager::Get().MakeDirectory(*PluginDir, true);
			IFileManager::Get().Copy(*FPaths::Combine(PluginDir, TEXT("OstraPlugin.uplugin")),
			                         *FPaths::Combine(TEXT(OSTRA_SOURCE_DIR), TEXT("OstraPlugin.uplugin")));
			ASSERT_TRUE(FHostPlugins::Mount(PluginDir));
			Docs = FPaths::Combine(Repo, TEXT("docs"));
			for (const TCHAR* Folder : {TEXT("viewer/css"), TEXT("unreal-guide/boards"), TEXT("shared/images")})
			{
				IFileManager::Get().MakeDirectory(*FPaths::Combine(Docs, Folder), true);
			}
			LoadPluginModule();
		}

		FString CopyDir() const
		{
			return FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectIntermediateDir()),
			                       TEXT("OstraDocs"));
		}

		FString Repo;
		FString Docs;
	};
} // namespace

TEST(HelpUrlTest, APathBecomesAFileUrlWithOnlyBlanksEscaped)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Url;
	};
	const FCase Cases[] = {
	    {TEXT("C:\\Projects\\My Game\\Intermediate\\OstraDocs\\index.html"),
	     TEXT("file:///C:/Projects/My%20Game/Intermediate/OstraDocs/index.html")},
	    {TEXT("D:/Two  Blanks/#1 & 100%/index.html"), TEXT("file:///D:/Two%20%20Blanks/#1%20&%20100%/index.html")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(OstraHelp::MakeFileUrl(Case.Path), Case.Url);
	}
}

TEST_F(ShellTest, TheHelpTabShowsThePackagedGuideAndTouchesNothingElse)
{
	LoadPluginModule();
	const TSharedPtr<SWebBrowser> Browser = OpenHelpBrowser();
	ASSERT_TRUE(Browser.IsValid());
	const FString Page = FPaths::ConvertRelativePathToFull(
	    FPaths::Combine(TEXT(OSTRA_PLUGIN_STAGE_DIR), TEXT("Resources"), TEXT("Docs"), TEXT("index.html")));
	EXPECT_EQ(Browser->GetUrl(), OstraHelp::MakeFileUrl(Page));
	EXPECT_TRUE(Browser->IsLoaded());
	EXPECT_FALSE(Browser->AreControlsShown());
	EXPECT_FALSE(Browser->IsAddressBarShown());
	EXPECT_TRUE(Browser->AreErrorMessagesShown());
	EXPECT_FALSE(FPaths::DirectoryExists(FPaths::Combine(FPaths::ProjectIntermediateDir(), TEXT("OstraDocs"))));

	const TSharedPtr<SDockTab> Tab = FHostTabs::GetFrontTab();
	EXPECT_EQ(Tab->GetLayoutIdentifier().TabType, OstraTabIds::OstraHelpTab);
	EXPECT_EQ(Tab->GetTabLabel().ToString(), TEXT("Ostra Help"));
	EXPECT_EQ(Tab->GetTabRole(), ETabRole::NomadTab);

	// The packaged guide is a real page: a user guide with its sections.
	FString Html;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Html, *Page));
	for (const TCHAR* Section :
	     {TEXT("Sign in"), TEXT("workspace"), TEXT("capture markers"), TEXT("publish"), TEXT("notes")})
	{
		EXPECT_TRUE(Html.Contains(Section)) << Section;
	}
}

TEST_F(HelpCheckoutTest, EachOpeningCopiesTheCheckoutGuideAfreshInTheDocumentedLayout)
{
	WriteFile(FPaths::Combine(Docs, TEXT("viewer"), TEXT("index.html")), TEXT("<html></html>"));
	WriteFile(FPaths::Combine(Docs, TEXT("viewer"), TEXT("viewer.js")));
	WriteFile(FPaths::Combine(Docs, TEXT("viewer"), TEXT("css"), TEXT("nested.css")));
	WriteFile(FPaths::Combine(Docs, TEXT("unreal-guide"), TEXT("guide.js")));
	WriteFile(FPaths::Combine(Docs, TEXT("unreal-guide"), TEXT("other.js")));
	WriteFile(FPaths::Combine(Docs, TEXT("shared"), TEXT("images"), TEXT("ostra_logo.png")));
	WriteFile(FPaths::Combine(Docs, TEXT("shared"), TEXT("images"), TEXT("banner.png")));
	WriteFile(FPaths::Combine(Docs, TEXT("unreal-guide"), TEXT("boards"), TEXT("capture.png")));
	WriteFile(FPaths::Combine(Docs, TEXT("unreal-guide"), TEXT("boards"), TEXT("notes.txt")));
	// A copy left over from an earlier opening, holding a page the checkout no longer has.
	IFileManager::Get().MakeDirectory(*CopyDir(), true);
	WriteFile(FPaths::Combine(CopyDir(), TEXT("stale.html")));

	const TSharedPtr<SWebBrowser> Browser = OpenHelpBrowser();
	ASSERT_TRUE(Browser.IsValid());
	EXPECT_EQ(Browser->GetUrl(), OstraHelp::MakeFileUrl(FPaths::Combine(CopyDir(), TEXT("index.html"))));
	EXPECT_TRUE(Browser->IsLoaded());

	struct FCase
	{
		const TCHAR* RelativePath;
		bool bCopied;
	};
	const FCase Cases[] = {
	    {TEXT("index.html"), true},
	    {TEXT("viewer.js"), true},
	    {TEXT("guide.js"), true},
	    {TEXT("ostra_logo.png"), true},
	    {TEXT("pages/capture.png"), true},
	    {TEXT("stale.html"), false},
	    {TEXT("css"), false},
	    {TEXT("other.js"), false},
	    {TEXT("banner.png"), false},
	    {TEXT("pages/notes.txt"), false},
	};
	for (const FCase& Case : Cases)
	{
		const FString Path = FPaths::Combine(CopyDir(), Case.RelativePath);
		EXPECT_EQ(FPaths::FileExists(Path) || FPaths::DirectoryExists(Path), Case.bCopied) << Case.RelativePath;
	}

	// The checkout changes while the editor runs: the next opening copies it as it is then.
	FHostTabs::CloseTab(FHostTabs::FindOpenTab(OstraTabIds::OstraHelpTab).ToSharedRef());
	IFileManager::Get().Delete(*FPaths::Combine(Docs, TEXT("viewer"), TEXT("viewer.js")));
	ASSERT_TRUE(OpenHelpBrowser().IsValid());
	EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(CopyDir(), TEXT("viewer.js"))));
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(CopyDir(), TEXT("index.html"))));
}

TEST_F(HelpCheckoutTest, ACheckoutWithoutViewerPagesShowsTheMessageWithoutFurtherLog)
{
	WriteFile(FPaths::Combine(Docs, TEXT("unreal-guide"), TEXT("guide.js")));
	FHostLogCapture Capture;
	EXPECT_FALSE(OpenHelpBrowser().IsValid());
	EXPECT_TRUE(HelpTabShowsGuideMissing());
	EXPECT_FALSE(Capture.ContainsMessage(TEXT("Ostra Help:")));
}

TEST_F(HelpCheckoutTest, WithNoGuideAnywhereTheTabSaysSoAndTheLogNamesBothPlaces)
{
	IFileManager::Get().DeleteDirectory(*Docs, false, true);
	FHostLogCapture Capture;
	EXPECT_FALSE(OpenHelpBrowser().IsValid());
	EXPECT_TRUE(HelpTabShowsGuideMissing());
	const TArray<FString> Warnings = Capture.GetMessages(TEXT("LogTemp"), ELogVerbosity::Warning);
	ASSERT_EQ(Warnings.Num(), 1);
	EXPECT_TRUE(Warnings[0].StartsWith(TEXT("Ostra Help: no guide at '")));
	EXPECT_TRUE(Warnings[0].Contains(TEXT("Resources/Docs/index.html")));
	EXPECT_TRUE(Warnings[0].Contains(FPaths::Combine(Repo, TEXT("docs"))));
}

TEST_F(ShellTest, WithoutThePluginMountedTheTabShowsTheMessageSilently)
{
	LoadPluginModule();
	FHostPlugins::UnmountAll();
	FHostLogCapture Capture;
	EXPECT_FALSE(OpenHelpBrowser().IsValid());
	EXPECT_TRUE(HelpTabShowsGuideMissing());
	EXPECT_EQ(Capture.Count(TEXT("LogTemp"), ELogVerbosity::Warning), 0);
}
