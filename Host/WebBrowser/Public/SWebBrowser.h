#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class STextBlock;

/**
 * An embedded web browser showing one page. Host draws the page as a blank sheet (with the address
 * bar when shown); a local page that does not exist shows the browser's error message instead,
 * when error messages are on.
 */
class SWebBrowser : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWebBrowser)
	    : _InitialURL(TEXT("https://www.example.com")), _ShowControls(true), _ShowAddressBar(false),
	      _ShowErrorMessage(true), _SupportsTransparency(false)
	{
	}
	SLATE_ARGUMENT(FString, InitialURL)
	SLATE_ARGUMENT(bool, ShowControls)
	SLATE_ARGUMENT(bool, ShowAddressBar)
	SLATE_ARGUMENT(bool, ShowErrorMessage)
	SLATE_ARGUMENT(bool, SupportsTransparency)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/** Shows another page. */
	void LoadURL(FString NewURL);
	/** The URL of the page shown. */
	FString GetUrl() const { return Url; }
	/** Whether the page shown could be loaded. */
	bool IsLoaded() const { return bLoaded; }
	/** Loads the page shown again. */
	void Reload() { LoadURL(Url); }

	bool AreControlsShown() const { return bShowControls; }
	bool IsAddressBarShown() const { return bShowAddressBar; }
	bool AreErrorMessagesShown() const { return bShowErrorMessage; }

private:
	/** Whether a page can be loaded: a local file must exist; other schemes are taken as reachable. */
	static bool CanLoad(const FString& InUrl);
	void Rebuild();

	FString Url;
	bool bLoaded = false;
	bool bShowControls = true;
	bool bShowAddressBar = false;
	bool bShowErrorMessage = true;
};
