/*
 * Shows a page as a blank sheet. LoadURL stores the URL, CanLoad decides whether it loads, and
 * Rebuild replaces the widget's whole content from Url, bLoaded and the display flags.
 */
#include "SWebBrowser.h"

#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Styling/AppStyle.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, WebBrowser)

#define LOCTEXT_NAMESPACE "WebBrowser"

void SWebBrowser::Construct(const FArguments& InArgs)
{
	// The flags are set before LoadURL because Rebuild reads them.
	bShowControls = InArgs._ShowControls;
	bShowAddressBar = InArgs._ShowAddressBar;
	bShowErrorMessage = InArgs._ShowErrorMessage;
	LoadURL(InArgs._InitialURL);
}

void SWebBrowser::LoadURL(FString NewURL)
{
	Url = MoveTemp(NewURL);
	bLoaded = CanLoad(Url);
	Rebuild();
}

bool SWebBrowser::CanLoad(const FString& InUrl)
{
	static const FString FileScheme = TEXT("file://");
	if (!InUrl.StartsWith(FileScheme, ESearchCase::IgnoreCase))
	{
		return !InUrl.IsEmpty();
	}
	// Only blanks are escaped in the local URLs the editor builds; "file:///C:/..." keeps its drive.
	FString Path = InUrl.Mid(FileScheme.Len()).Replace(TEXT("%20"), TEXT(" "));
	if (Path.Len() > 2 && Path[0] == TEXT('/') && Path[2] == TEXT(':'))
	{
		Path.RemoveAt(0);
	}
	return FPaths::FileExists(Path);
}

void SWebBrowser::Rebuild()
{
	// The text is empty when the page loaded or error messages are off, so the sheet stays blank.
	const FText PageText =
	    (bLoaded || !bShowErrorMessage)
	        ? FText::GetEmpty()
	        : FText::Format(LOCTEXT("LoadError", "The page at {0} could not be loaded."), FText::FromString(Url));
	TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
	if (bShowAddressBar)
	{
		Box->AddSlot().AutoHeight().Padding(4.f)[SNew(STextBlock).Text(FText::FromString(Url))];
	}
	Box->AddSlot().FillHeight(
	    1.f)[SNew(SBorder)
	             .BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
	             .BorderBackgroundColor(FLinearColor::White)
	             .Padding(8.f)[SNew(STextBlock).Text(PageText).ColorAndOpacity(FLinearColor::Black)]];
	// Each call swaps in a new box, dropping the old widgets.
	ChildSlot[Box];
}

#undef LOCTEXT_NAMESPACE
