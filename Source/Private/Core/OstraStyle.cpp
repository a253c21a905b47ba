#include "Core/OstraStyle.h"
#include "Core/OstraColors.h"
#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "Interfaces/IPluginManager.h"
#include "Logging/LogMacros.h"
#include "Misc/Paths.h"
#include "Core/OstraEngineUtils.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Styling/SlateTypes.h"

namespace
{
	// Owned here between Initialize and Shutdown; the registry only keeps a reference to it.
	TSharedPtr<FSlateStyleSet> StyleInstance;

	// A packaged plug-in carries its images in Resources/Logos; a source checkout keeps them in a
	// top-level resources folder two levels above the plug-in, which is where they are looked for next.
	FString FindLogoDir(const FString& PluginBaseDir)
	{
		const FString PackagedDir = FPaths::Combine(PluginBaseDir, TEXT("Resources"), TEXT("Logos"));
		if (FPaths::DirectoryExists(PackagedDir))
		{
			return PackagedDir;
		}
		const FString CheckoutDir =
		    FPaths::Combine(OstraPaths::FindRepoDir(PluginBaseDir, TEXT("resources")), TEXT("Logos"));
		if (!FPaths::DirectoryExists(CheckoutDir))
		{
			// The brushes are still registered: the images are just missing where they are shown.
			UE_LOG(LogTemp, Warning, TEXT("Ostra Style: no logos at '%s' or '%s'"), *PackagedDir, *CheckoutDir);
		}
		return CheckoutDir;
	}

	struct FOstraFontRole
	{
		EOstraFont Role;
		const TCHAR* Name;
		const TCHAR* Typeface;
		int32 Size;
	};

	// The type ramp, in the order of EOstraFont.
	const FOstraFontRole OstraFontRoles[] = {
	    {EOstraFont::Caption, TEXT("Caption"), TEXT("Regular"), 8},
	    {EOstraFont::CaptionBold, TEXT("CaptionBold"), TEXT("Bold"), 8},
	    {EOstraFont::Detail, TEXT("Detail"), TEXT("Regular"), 9},
	    {EOstraFont::Label, TEXT("Label"), TEXT("Bold"), 9},
	    {EOstraFont::Body, TEXT("Body"), TEXT("Regular"), 10},
	    {EOstraFont::SectionTitle, TEXT("SectionTitle"), TEXT("Bold"), 10},
	    {EOstraFont::Field, TEXT("Field"), TEXT("Regular"), 11},
	    {EOstraFont::TileTitle, TEXT("TileTitle"), TEXT("Bold"), 11},
	    {EOstraFont::Subtitle, TEXT("Subtitle"), TEXT("Regular"), 12},
	    {EOstraFont::Title, TEXT("Title"), TEXT("Bold"), 12},
	    {EOstraFont::Heading, TEXT("Heading"), TEXT("Bold"), 16},
	    {EOstraFont::Glyph, TEXT("Glyph"), TEXT("Regular"), 18},
	};

	// Every named colour of the scheme, registered as "Ostra.Color.<Name>". Each file has its own copy of
	// the constants; these are this file's, read only when the set is built.
	struct FOstraNamedColor
	{
		const TCHAR* Name;
		const FLinearColor* Color;
	};
	const FOstraNamedColor OstraNamedColors[] = {
	    {TEXT("Background"), &OstraColors::Background},
	    {TEXT("HeaderBackground"), &OstraColors::HeaderBackground},
	    {TEXT("SectionBackground"), &OstraColors::SectionBackground},
	    {TEXT("SectionTitle"), &OstraColors::SectionTitle},
	    {TEXT("CardFill"), &OstraColors::CardFill},
	    {TEXT("CardBorder"), &OstraColors::CardBorder},
	    {TEXT("ButtonFill"), &OstraColors::ButtonFill},
	    {TEXT("ButtonMuted"), &OstraColors::ButtonMuted},
	    {TEXT("TextBright"), &OstraColors::TextBright},
	    {TEXT("TextBody"), &OstraColors::TextBody},
	    {TEXT("TextMuted"), &OstraColors::TextMuted},
	    {TEXT("TextSubtle"), &OstraColors::TextSubtle},
	    {TEXT("TextDim"), &OstraColors::TextDim},
	    {TEXT("Accent"), &OstraColors::Accent},
	    {TEXT("PrimaryButton"), &OstraColors::PrimaryButton},
	    {TEXT("ChipFill"), &OstraColors::ChipFill},
	    {TEXT("ChipText"), &OstraColors::ChipText},
	    {TEXT("Success"), &OstraColors::Success},
	    {TEXT("Error"), &OstraColors::Error},
	    {TEXT("TextPrimary"), &OstraColors::TextPrimary},
	    {TEXT("Separator"), &OstraColors::Separator},
	    {TEXT("FooterDivider"), &OstraColors::FooterDivider},
	    {TEXT("Orange"), &OstraColors::Orange},
	    {TEXT("OrangeDark"), &OstraColors::OrangeDark},
	    {TEXT("Resolved"), &OstraColors::Resolved},
	    {TEXT("ResolvedDark"), &OstraColors::ResolvedDark},
	    {TEXT("DashboardBackground"), &OstraColors::DashboardBackground},
	    {TEXT("DashboardBar"), &OstraColors::DashboardBar},
	    {TEXT("DashboardSubtitle"), &OstraColors::DashboardSubtitle},
	    {TEXT("DashboardInactiveTab"), &OstraColors::DashboardInactiveTab},
	    {TEXT("LoginCard"), &OstraColors::LoginCard},
	    {TEXT("LoginWaitingButton"), &OstraColors::LoginWaitingButton},
	    {TEXT("ErrorText"), &OstraColors::ErrorText},
	    {TEXT("LogBackground"), &OstraColors::LogBackground},
	    {TEXT("LogDragStrip"), &OstraColors::LogDragStrip},
	    {TEXT("LogHeader"), &OstraColors::LogHeader},
	    {TEXT("LogText"), &OstraColors::LogText},
	    {TEXT("LogChevron"), &OstraColors::LogChevron},
	};

	FSlateImageBrush* MakeImageBrush(const FString& Path, float Width, float Height)
	{
		return new FSlateImageBrush(Path, FVector2D(Width, Height), FLinearColor(1, 1, 1, 1),
		                            ESlateBrushTileType::NoTile, ESlateBrushImageType::FullColor);
	}
} // namespace

void OstraStyle::Initialize()
{
	Shutdown();
	StyleInstance = MakeShared<FSlateStyleSet>(GetStyleSetName());

	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
	check(Plugin.IsValid());
	const FString LogoDir = FindLogoDir(Plugin->GetBaseDir());

	const FString PrimaryLogo = LogoDir / TEXT("OstraPrimaryLogo-Color-DarkMode.png");
	const FString Symbol = LogoDir / TEXT("OstraSymbol-Color_Instagram.png");
	StyleInstance->Set(TEXT("Ostra.PrimaryLogo"), MakeImageBrush(PrimaryLogo, 160, 56));
	StyleInstance->Set(TEXT("Ostra.HeaderLogo"), MakeImageBrush(PrimaryLogo, 80, 28));
	StyleInstance->Set(TEXT("Ostra.ToolbarIcon"), MakeImageBrush(Symbol, 20, 20));
	StyleInstance->Set(TEXT("Ostra.ToolbarIcon.Small"), MakeImageBrush(Symbol, 16, 16));
	StyleInstance->Set(TEXT("Ostra.Capture.GridIcon"),
	                   MakeImageBrush(LogoDir / TEXT("ostra-grid-capture.png"), 28, 28));
	StyleInstance->Set(TEXT("Ostra.Capture.SplineIcon"),
	                   MakeImageBrush(LogoDir / TEXT("ostra-spline-capture.png"), 28, 28));
	StyleInstance->Set(TEXT("Ostra.Capture.ViewportIcon"),
	                   MakeImageBrush(LogoDir / TEXT("ostra-camera-viewport.png"), 28, 28));
	StyleInstance->Set(TEXT("Ostra.Capture.SelectionIcon"),
	                   MakeImageBrush(LogoDir / TEXT("ostra-camera-selection.png"), 28, 28));

	for (const FOstraFontRole& Entry : OstraFontRoles)
	{
		StyleInstance->Set(FName(FString(TEXT("Ostra.Font.")) + Entry.Name), GetFont(Entry.Role));
	}
	for (const FOstraNamedColor& Entry : OstraNamedColors)
	{
		StyleInstance->Set(FName(FString(TEXT("Ostra.Color.")) + Entry.Name), *Entry.Color);
	}
	StyleInstance->Set(TEXT("Ostra.Button.NoBorder"), GetNoBorderButtonStyle());
	StyleInstance->Set(TEXT("Ostra.Button.Flat"), GetFlatButtonStyle());
	StyleInstance->Set(TEXT("Ostra.Button.GalleryCell"), GetGalleryCellButtonStyle());
	StyleInstance->Set(TEXT("Ostra.Row.Transparent"), GetTransparentRowStyle());

	FSlateStyleRegistry::RegisterSlateStyle(*StyleInstance);
}

void OstraStyle::Shutdown()
{
	if (StyleInstance.IsValid())
	{
		FSlateStyleRegistry::UnRegisterSlateStyle(*StyleInstance);
		StyleInstance.Reset();
	}
}

const ISlateStyle& OstraStyle::Get()
{
	check(StyleInstance.IsValid());
	return *StyleInstance;
}

FName OstraStyle::GetStyleSetName()
{
	static const FName StyleSetName(TEXT("OstraPluginStyle"));
	return StyleSetName;
}

FSlateFontInfo OstraStyle::GetFont(EOstraFont Role)
{
	const FOstraFontRole& Entry = OstraFontRoles[static_cast<uint8>(Role)];
	check(Entry.Role == Role);
	return FCoreStyle::GetDefaultFontStyle(Entry.Typeface, Entry.Size);
}

FSlateFontInfo OstraStyle::GetChipFont()
{
	return GetFont(EOstraFont::Label);
}

FSlateFontInfo OstraStyle::GetContextTitleFont()
{
	return GetFont(EOstraFont::Title);
}

namespace
{
	// Missing base styles fall back to the engine's defaults so a stripped-down editor theme still works.
	FButtonStyle CopyAppButtonStyle(const TCHAR* Name = TEXT("Button"))
	{
		const ISlateStyle& App = FAppStyle::Get();
		return App.HasWidgetStyle<FButtonStyle>(Name) ? App.GetWidgetStyle<FButtonStyle>(Name)
		                                              : FButtonStyle::GetDefault();
	}
} // namespace

const FButtonStyle& OstraStyle::GetNoBorderButtonStyle()
{
	// Copied once, like the styles below: widgets keep a pointer to it for their whole life.
	static const FButtonStyle Style = CopyAppButtonStyle(TEXT("NoBorder"));
	return Style;
}

const FButtonStyle& OstraStyle::GetFlatButtonStyle()
{
	// Built once from the application style as it is at first use; later theme changes do not reach it.
	static const FButtonStyle Style = []
	{
		const FSlateColorBrush White(FLinearColor(1, 1, 1, 1));
		FButtonStyle Flat = CopyAppButtonStyle();
		Flat.SetNormal(White).SetHovered(White).SetPressed(White);
		return Flat;
	}();
	return Style;
}

const FButtonStyle& OstraStyle::GetGalleryCellButtonStyle()
{
	static const FButtonStyle Style = []
	{
		const FSlateColorBrush Lit(FLinearColor(1, 1, 1, 0.06f));
		FButtonStyle Cell = CopyAppButtonStyle();
		Cell.SetNormal(FSlateColorBrush(FLinearColor(0, 0, 0, 0))).SetHovered(Lit).SetPressed(Lit);
		return Cell;
	}();
	return Style;
}

const FTableRowStyle& OstraStyle::GetTransparentRowStyle()
{
	static const FTableRowStyle Style = []
	{
		const ISlateStyle& App = FAppStyle::Get();
		FTableRowStyle Row = App.HasWidgetStyle<FTableRowStyle>(TEXT("TableView.Row"))
		                         ? App.GetWidgetStyle<FTableRowStyle>(TEXT("TableView.Row"))
		                         : FTableRowStyle::GetDefault();
		const FSlateColorBrush Clear(FLinearColor(0, 0, 0, 0));
		Row.SetActiveBrush(Clear)
		    .SetActiveHoveredBrush(Clear)
		    .SetInactiveBrush(Clear)
		    .SetInactiveHoveredBrush(Clear)
		    .SetEvenRowBackgroundBrush(Clear)
		    .SetOddRowBackgroundBrush(Clear)
		    .SetEvenRowBackgroundHoveredBrush(Clear)
		    .SetOddRowBackgroundHoveredBrush(Clear);
		return Row;
	}();
	return Style;
}

const FSlateBrush* OstraStyle::GetWhiteBrush()
{
	return FAppStyle::GetBrush(TEXT("WhiteBrush"));
}
