#include "OstraStyle.h"
#include "Brushes/SlateImageBrush.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

namespace
{
	// Owned here between Initialize and Shutdown; the registry only keeps a reference.
	TSharedPtr<FSlateStyleSet> StyleInstance;

	FString FindLogoDir()
	{
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
		check(Plugin.IsValid());
		return FPaths::Combine(Plugin->GetBaseDir(), TEXT("Resources"), TEXT("Logos"));
	}
}

void OstraStyle::Initialize()
{
	Shutdown();
	StyleInstance = MakeShared<FSlateStyleSet>(GetStyleSetName());

	const FString LogoDir = FindLogoDir();
	const FString PrimaryLogo = LogoDir / TEXT("OstraPrimaryLogo-Color-DarkMode.png");
	const FString Symbol = LogoDir / TEXT("OstraSymbol-Color_Instagram.png");
	StyleInstance->Set(TEXT("Ostra.PrimaryLogo"), new FSlateImageBrush(PrimaryLogo, FVector2D(160, 56)));
	StyleInstance->Set(TEXT("Ostra.HeaderLogo"), new FSlateImageBrush(PrimaryLogo, FVector2D(80, 28)));
	StyleInstance->Set(TEXT("Ostra.ToolbarIcon"), new FSlateImageBrush(Symbol, FVector2D(20, 20)));
	StyleInstance->Set(TEXT("Ostra.ToolbarIcon.Small"), new FSlateImageBrush(Symbol, FVector2D(16, 16)));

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
