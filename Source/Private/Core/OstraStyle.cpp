#include "Core/OstraStyle.h"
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

FSlateFontInfo OstraStyle::GetChipFont()
{
	return FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 9);
}

FSlateFontInfo OstraStyle::GetContextTitleFont()
{
	return FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 12);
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
