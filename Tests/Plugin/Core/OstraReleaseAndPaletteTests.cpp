#include "Core/OstraPluginRelease.h"
#include "Core/OstraColors.h"
#include "Host/HostPlugins.h"
#include "Interfaces/IPluginManager.h"

#include <gtest/gtest.h>

namespace
{
	struct FHeaderCase
	{
		const TCHAR* Version;
		const TCHAR* Expected;
	};

	TEST(OstraPluginRelease, FormatHeaderValueReadsLeadingDigitsOfThreeParts)
	{
		const FHeaderCase Cases[] = {
		    {TEXT("0.3.2"), TEXT("unreal/0.3.2")},
		    {TEXT("1.10.0"), TEXT("unreal/1.10.0")},
		    {TEXT(" 0.3.2 "), TEXT("unreal/0.3.2")},
		    {TEXT("1.2"), TEXT("unreal/1.2.0")},
		    {TEXT("0.3.2.7"), TEXT("unreal/0.3.2")},
		    {TEXT("0.3.2-beta"), TEXT("unreal/0.3.2")},
		    {TEXT("2-beta.x.5"), TEXT("unreal/2.0.5")},
		    {TEXT("1..3"), TEXT("unreal/1.0.3")},
		    {TEXT(""), TEXT("unreal/0.0.0")},
		    {TEXT("beta"), TEXT("unreal/0.0.0")},
		    {TEXT("99999999999.1.1"), TEXT("unreal/2147483647.1.1")},
		};
		for (const FHeaderCase& Case : Cases)
		{
			EXPECT_EQ(FOstraPluginRelease::FormatHeaderValue(Case.Version), FString(Case.Expected))
			    << "version \"" << TCHAR_TO_UTF8(Case.Version) << "\"";
		}
	}

	TEST(OstraPluginRelease, ConstantsAndUpgradeMessage)
	{
		EXPECT_EQ(FString(FOstraPluginRelease::HeaderName), FString(TEXT("X-Ostra-Plugin")));
		EXPECT_EQ(FOstraPluginRelease::UpgradeRequiredStatusCode, 426);
		EXPECT_EQ(FOstraPluginRelease::UpgradeRequiredMessage(),
		          FString(TEXT("This version of the Ostra plugin is no longer supported. Please update the plugin.")));
	}

	TEST(OstraPluginRelease, HeaderValueOfTheInstalledPluginUsesItsVersionName)
	{
		ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)));
		const FString VersionName = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"))->GetDescriptor().VersionName;
		ASSERT_FALSE(VersionName.IsEmpty());

		const FString Value = FOstraPluginRelease::HeaderValue();
		EXPECT_TRUE(Value.StartsWith(TEXT("unreal/")));
		EXPECT_NE(Value, FString(TEXT("unreal/0.0.0")));
		EXPECT_EQ(Value, FOstraPluginRelease::FormatHeaderValue(VersionName));

		// Computed once: unmounting the plug-in later does not change it.
		FHostPlugins::UnmountAll();
		EXPECT_EQ(FOstraPluginRelease::HeaderValue(), Value);
	}

	struct FPaletteCase
	{
		const char* Name;
		const FLinearColor& Colour;
		float R, G, B;
	};

	TEST(OstraColors, LinearValuesComeFromTheSrgbTable)
	{
		const FPaletteCase Cases[] = {
		    {"Background", OstraColors::Background, 0.013f, 0.013f, 0.013f},
		    {"HeaderBackground", OstraColors::HeaderBackground, 0.017f, 0.016f, 0.015f},
		    {"SectionBackground", OstraColors::SectionBackground, 0.042f, 0.041f, 0.038f},
		    {"SectionTitle", OstraColors::SectionTitle, 0.815f, 0.815f, 0.815f},
		    {"CardFill", OstraColors::CardFill, 0.033f, 0.032f, 0.030f},
		    {"CardBorder", OstraColors::CardBorder, 0.050f, 0.048f, 0.045f},
		    {"ButtonFill", OstraColors::ButtonFill, 0.072f, 0.070f, 0.068f},
		    {"ButtonMuted", OstraColors::ButtonMuted, 0.068f, 0.067f, 0.065f},
		    {"TextBright", OstraColors::TextBright, 0.871f, 0.871f, 0.871f},
		    {"TextBody", OstraColors::TextBody, 0.716f, 0.716f, 0.716f},
		    {"TextMuted", OstraColors::TextMuted, 0.328f, 0.328f, 0.328f},
		    {"TextSubtle", OstraColors::TextSubtle, 0.270f, 0.270f, 0.270f},
		    {"TextDim", OstraColors::TextDim, 0.205f, 0.205f, 0.205f},
		    {"Accent", OstraColors::Accent, 0.745f, 0.068f, 0.013f},
		    {"PrimaryButton", OstraColors::PrimaryButton, 0.687f, 0.060f, 0.011f},
		    {"ChipFill", OstraColors::ChipFill, 0.102f, 0.015f, 0.008f},
		    {"ChipText", OstraColors::ChipText, 1.000f, 0.102f, 0.024f},
		    {"Success", OstraColors::Success, 0.275f, 0.658f, 0.275f},
		    {"Error", OstraColors::Error, 0.694f, 0.087f, 0.078f},
		    {"TextPrimary", OstraColors::TextPrimary, 0.839f, 0.839f, 0.839f},
		    {"Separator", OstraColors::Separator, 0.153f, 0.153f, 0.153f},
		};
		for (const FPaletteCase& Case : Cases)
		{
			// The table gives three decimals; a byte/255 conversion would miss by far more.
			EXPECT_NEAR(Case.Colour.R, Case.R, 0.0006f) << Case.Name;
			EXPECT_NEAR(Case.Colour.G, Case.G, 0.0006f) << Case.Name;
			EXPECT_NEAR(Case.Colour.B, Case.B, 0.0006f) << Case.Name;
			EXPECT_EQ(Case.Colour.A, 1.0f) << Case.Name;
		}
		EXPECT_EQ(OstraColors::ChipText.R, 1.0f);
	}
} // namespace
