#include "Core/OstraHelp.h"

#include "Framework/Docking/TabManager.h"
#include "HAL/FileManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "Core/OstraColors.h"
#include "Core/OstraConstants.h"
#include "Core/OstraEngineUtils.h"
#include "SWebBrowser.h"
#include "Core/OstraStyle.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "OstraHelp"

namespace
{
	/** One group of the checkout's guide files and where the copy puts them. */
	struct FGuideCopyGroup
	{
		const TCHAR* SourceFolder;
		const TCHAR* Pattern;
		const TCHAR* DestinationFolder;
	};

	// The layout of the copy: the viewer pages at the top with their script and logo, the boards below.
	const FGuideCopyGroup GuideCopyGroups[] = {
	    {TEXT("viewer"), TEXT("*"), TEXT("")},
	    {TEXT("unreal-guide"), TEXT("guide.js"), TEXT("")},
	    {TEXT("shared/images"), TEXT("ostra_logo.png"), TEXT("")},
	    {TEXT("unreal-guide/boards"), TEXT("*.png"), TEXT("pages")},
	};

	FString CopyCheckoutGuide(const FString& GuideFolder)
	{
		IFileManager& FileManager = IFileManager::Get();
		const FString Destination =
		    FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectIntermediateDir()), TEXT("OstraDocs"));
		// Start from nothing, so files removed from the checkout do not linger in the copy.
		FileManager.DeleteDirectory(*Destination, false, true);
		for (const FGuideCopyGroup& Group : GuideCopyGroups)
		{
			const FString SourceDir = FPaths::Combine(GuideFolder, Group.SourceFolder);
			const FString DestinationDir =
			    *Group.DestinationFolder ? FPaths::Combine(Destination, Group.DestinationFolder) : Destination;
			FileManager.MakeDirectory(*DestinationDir, true);
			TArray<FString> Names;
			FileManager.FindFiles(Names, *FPaths::Combine(SourceDir, Group.Pattern), true, false);
			for (const FString& Name : Names)
			{
				// A file that fails to copy leaves a gap the browser reports on its own page.
				FileManager.Copy(*FPaths::Combine(DestinationDir, Name), *FPaths::Combine(SourceDir, Name), true, true,
				                 false);
			}
		}
		return FPaths::Combine(Destination, TEXT("index.html"));
	}

	/** The guide's start page: the packaged one, else a fresh copy of the checkout's; empty when there is none. */
	FString FindGuidePage()
	{
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
		if (!Plugin.IsValid())
		{
			return FString();
		}
		const FString BaseDir = Plugin->GetBaseDir();
		const FString PackagedPage = FPaths::Combine(BaseDir, TEXT("Resources"), TEXT("Docs"), TEXT("index.html"));
		if (FPaths::FileExists(PackagedPage))
		{
			return FPaths::ConvertRelativePathToFull(PackagedPage);
		}
		const FString GuideFolder = OstraPaths::FindRepoDir(BaseDir, TEXT("docs"));
		if (FPaths::DirectoryExists(GuideFolder))
		{
			return CopyCheckoutGuide(GuideFolder);
		}
		UE_LOG(LogTemp, Warning, TEXT("Ostra Help: no guide at '%s' or '%s'"), *PackagedPage, *GuideFolder);
		return FString();
	}

	TSharedRef<SWidget> MakeGuideContent()
	{
		const FString PagePath = FindGuidePage();
		if (!PagePath.IsEmpty() && FPaths::FileExists(PagePath))
		{
			return SNew(SWebBrowser)
			    .InitialURL(OstraHelp::MakeFileUrl(PagePath))
			    .ShowControls(false)
			    .ShowAddressBar(false)
			    .ShowErrorMessage(true);
		}
		return SNew(SBorder)
		    .BorderImage(OstraStyle::GetWhiteBrush())
		    .BorderBackgroundColor(OstraColors::Background)
		    .HAlign(HAlign_Center)
		    .VAlign(VAlign_Center)[SNew(STextBlock)
		                               .Text(LOCTEXT("GuideMissing", "The guide pages are missing from this install."))
		                               .ColorAndOpacity(OstraColors::TextMuted)];
	}

	TSharedRef<SDockTab> SpawnHelpTab(const FSpawnTabArgs& Args)
	{
		return SNew(SDockTab).TabRole(ETabRole::NomadTab)[MakeGuideContent()];
	}
} // namespace

void OstraHelp::RegisterTabSpawner()
{
	FGlobalTabmanager::Get()
	    ->RegisterNomadTabSpawner(OstraTabIds::OstraHelpTab, FOnSpawnTab::CreateStatic(&SpawnHelpTab))
	    .SetDisplayName(LOCTEXT("HelpTabTitle", "Ostra Help"))
	    .SetTooltipText(LOCTEXT("HelpTabTooltip", "The Ostra plugin guide"))
	    .SetMenuType(ETabSpawnerMenuType::Hidden);
}

void OstraHelp::UnregisterTabSpawner()
{
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(OstraTabIds::OstraHelpTab);
}

void OstraHelp::Open()
{
	FGlobalTabmanager::Get()->TryInvokeTab(FTabId(OstraTabIds::OstraHelpTab), false);
}

FString OstraHelp::MakeFileUrl(const FString& Path)
{
	return TEXT("file:///") + Path.Replace(TEXT("\\"), TEXT("/")).Replace(TEXT(" "), TEXT("%20"));
}

#undef LOCTEXT_NAMESPACE
