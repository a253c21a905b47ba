// The plug-in's style set: where its images are found, its brushes, registration and release;
// the shared fonts and the widget styles derived from the application style.

#include "Brushes/SlateColorBrush.h"
#include "Host/HostLogCapture.h"
#include "Host/HostPlugins.h"
#include "Host/HostSlate.h"
#include "Host/HostTestPrinters.h"
#include "Misc/Paths.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Styling/SlateTypes.h"
#include "Textures/SlateIcon.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/SBoxPanel.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
	namespace fs = std::filesystem;

	const TCHAR* const PrimaryLogoFile = TEXT("OstraPrimaryLogo-Color-DarkMode.png");
	const TCHAR* const SymbolFile = TEXT("OstraSymbol-Color_Instagram.png");

	struct FBrushCase
	{
		const TCHAR* Key;
		const TCHAR* File;
		FVector2D Size;
	};
	const FBrushCase Brushes[] = {
	    {TEXT("Ostra.PrimaryLogo"), PrimaryLogoFile, FVector2D(160, 56)},
	    {TEXT("Ostra.HeaderLogo"), PrimaryLogoFile, FVector2D(80, 28)},
	    {TEXT("Ostra.ToolbarIcon"), SymbolFile, FVector2D(20, 20)},
	    {TEXT("Ostra.ToolbarIcon.Small"), SymbolFile, FVector2D(16, 16)},
	    {TEXT("Ostra.Capture.GridIcon"), TEXT("ostra-grid-capture.png"), FVector2D(28, 28)},
	    {TEXT("Ostra.Capture.SplineIcon"), TEXT("ostra-spline-capture.png"), FVector2D(28, 28)},
	    {TEXT("Ostra.Capture.ViewportIcon"), TEXT("ostra-camera-viewport.png"), FVector2D(28, 28)},
	    {TEXT("Ostra.Capture.SelectionIcon"), TEXT("ostra-camera-selection.png"), FVector2D(28, 28)},
	};

	FString ToFString(const fs::path& Path)
	{
		return FString(Path.wstring().c_str());
	}

	/** Mounts plug-in folders for a test and leaves no style set, plug-in or scratch folder behind. */
	class OstraStyleTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Root = fs::temp_directory_path() /
			       ("ostra_style_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
			fs::remove_all(Root);
			fs::create_directories(Root);
			FHostPlugins::UnmountAll();
		}
		void TearDown() override
		{
			OstraStyle::Shutdown();
			FHostPlugins::UnmountAll();
			fs::remove_all(Root);
		}

		/** A plug-in folder holding only the descriptor. */
		fs::path MakePluginFolder(const fs::path& Dir)
		{
			fs::create_directories(Dir);
			fs::copy_file(fs::path(OSTRA_SOURCE_DIR) / "OstraPlugin.uplugin", Dir / "OstraPlugin.uplugin");
			return Dir;
		}

		void MountStagedPlugin()
		{
			const FString Stage(TEXT(OSTRA_PLUGIN_STAGE_DIR));
			ASSERT_TRUE(FHostPlugins::Mount(Stage));
		}

		static FString ResourceOf(const TCHAR* Key)
		{
			return OstraStyle::Get().GetBrush(Key)->GetResourceName().ToString();
		}

		fs::path Root;
	};
} // namespace

TEST_F(OstraStyleTest, LogoFolderIsThePackagedOneElseTheCheckoutsAndAWarningNamesBothWhenNeitherExists)
{
	enum class ELayout
	{
		Packaged,
		Checkout,
		Neither
	};
	struct FCase
	{
		ELayout Layout;
		const char* ExpectedLogoDir; // below the case's root
		bool bWarns;
	};
	const FCase Cases[] = {
	    {ELayout::Packaged, "Project/Plugins/OstraPlugin/Resources/Logos", false},
	    {ELayout::Checkout, "Project/resources/Logos", false},
	    {ELayout::Neither, "Project/resources/Logos", true},
	};
	int32 CaseIndex = 0;
	for (const FCase& Case : Cases)
	{
		const fs::path CaseRoot = Root / std::to_string(CaseIndex++);
		const fs::path Plugin = MakePluginFolder(CaseRoot / "Project" / "Plugins" / "OstraPlugin");
		if (Case.Layout == ELayout::Packaged)
		{
			fs::create_directories(Plugin / "Resources" / "Logos");
			// A checkout folder beside it must not win over the packaged one.
			fs::create_directories(CaseRoot / "Project" / "resources" / "Logos");
		}
		else if (Case.Layout == ELayout::Checkout)
		{
			fs::create_directories(CaseRoot / "Project" / "resources" / "Logos");
		}
		ASSERT_TRUE(FHostPlugins::Mount(ToFString(Plugin)));

		FHostLogCapture Log;
		OstraStyle::Initialize();

		const FString LogoDir = ToFString(CaseRoot / Case.ExpectedLogoDir);
		for (const FBrushCase& Brush : Brushes)
		{
			EXPECT_STREQ(*ResourceOf(Brush.Key), *(LogoDir / Brush.File)) << Case.ExpectedLogoDir;
		}
		const TArray<FString> Warnings = Log.GetMessages(TEXT("LogTemp"), ELogVerbosity::Warning);
		if (Case.bWarns)
		{
			ASSERT_EQ(Warnings.Num(), 1);
			const FString Expected =
			    FString::Printf(TEXT("Ostra Style: no logos at '%s' or '%s'"),
			                    *(ToFString(Plugin) / TEXT("Resources") / TEXT("Logos")), *LogoDir);
			EXPECT_STREQ(*Warnings[0], *Expected);
		}
		else
		{
			EXPECT_EQ(Warnings.Num(), 0) << Case.ExpectedLogoDir;
		}
		OstraStyle::Shutdown();
		FHostPlugins::UnmountAll();
	}
}

TEST_F(OstraStyleTest, EightImageBrushesAtTheirSizesWithTheTwoSharedFilesServingTwoKeysEach)
{
	MountStagedPlugin();
	OstraStyle::Initialize();
	for (const FBrushCase& Case : Brushes)
	{
		const FSlateBrush* Brush = OstraStyle::Get().GetOptionalBrush(Case.Key);
		ASSERT_NE(Brush, nullptr) << FTCHARToUTF8(Case.Key).Get();
		EXPECT_TRUE(ResourceOf(Case.Key).EndsWith(FString(TEXT("/")) + Case.File, ESearchCase::CaseSensitive));
		EXPECT_TRUE(FPaths::FileExists(ResourceOf(Case.Key)))
		    << "shipped image missing for " << FTCHARToUTF8(Case.Key).Get();
		EXPECT_EQ(Brush->GetImageSize(), Case.Size);
		EXPECT_EQ(Brush->DrawAs, ESlateBrushDrawType::Image);
		EXPECT_EQ(Brush->GetTint(), FLinearColor(1, 1, 1, 1));
		EXPECT_EQ(Brush->Tiling, ESlateBrushTileType::NoTile);
		EXPECT_EQ(Brush->ImageType, ESlateBrushImageType::FullColor);
	}
	// The toolbar button names its icon through the registry by the set's name.
	const FSlateIcon Icon(OstraStyle::GetStyleSetName(), TEXT("Ostra.ToolbarIcon"), TEXT("Ostra.ToolbarIcon.Small"));
	ASSERT_NE(Icon.GetIcon(), nullptr);
	EXPECT_EQ(Icon.GetIcon()->GetImageSize(), FVector2D(20, 20));
	EXPECT_EQ(Icon.GetSmallIcon()->GetImageSize(), FVector2D(16, 16));
}

TEST_F(OstraStyleTest, InitializeTwiceLeavesOnlyTheSecondSetAndShutdownReleasesIt)
{
	EXPECT_STREQ(*OstraStyle::GetStyleSetName().ToString(), TEXT("OstraPluginStyle"));
	MountStagedPlugin();

	// Shutdown before any Initialize, and twice after, changes nothing and raises nothing.
	OstraStyle::Shutdown();
	OstraStyle::Initialize();
	const ISlateStyle* First = &OstraStyle::Get();
	OstraStyle::Initialize();
	const ISlateStyle* Second = &OstraStyle::Get();

	TArray<const ISlateStyle*> Registered;
	FSlateStyleRegistry::GetAllResources(Registered);
	int32 Named = 0;
	for (const ISlateStyle* Style : Registered)
	{
		Named += Style->GetStyleSetName() == OstraStyle::GetStyleSetName() ? 1 : 0;
	}
	EXPECT_EQ(Named, 1);
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("OstraPluginStyle")), Second);
	(void)First;

	OstraStyle::Shutdown();
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("OstraPluginStyle")), nullptr);
	EXPECT_EQ(FSlateIcon(OstraStyle::GetStyleSetName(), TEXT("Ostra.ToolbarIcon")).GetIcon(), nullptr);
	OstraStyle::Shutdown();
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("OstraPluginStyle")), nullptr);
}

TEST_F(OstraStyleTest, GetOutsideInitializeAndShutdownIsAProgrammingError)
{
	EXPECT_DEATH(OstraStyle::Get(), "StyleInstance");
}

TEST_F(OstraStyleTest, ShippedLogoDrawsTheMarkAndALightWordmarkOnTheDarkPanel)
{
	MountStagedPlugin();
	OstraStyle::Initialize();
	FHostSlate Surface(SNew(SHorizontalBox) +
	                       SHorizontalBox::Slot()
	                           .AutoWidth()[SNew(SImage).Image(OstraStyle::Get().GetBrush(TEXT("Ostra.PrimaryLogo")))],
	                   FVector2D(200, 56));
	const FHostSlateImage Painted = Surface.Paint(FColor(0x1E, 0x1E, 0x1E, 0xFF));
	Painted.SavePng(FString(TEXT(OSTRA_BINARY_DIR)) / TEXT("Tests/Plugin/Style/PrimaryLogo.png"));

	// The mark is drawn in the accent and the wordmark's strokes are bright on the dark panel.
	auto Count = [&Painted](int32 X0, int32 X1, bool (*Matches)(const FColor&))
	{
		int32 Found = 0;
		for (int32 Y = 0; Y < 56; ++Y)
		{
			for (int32 X = X0; X < X1; ++X)
			{
				Found += Matches(Painted.GetPixel(X, Y)) ? 1 : 0;
			}
		}
		return Found;
	};
	const auto IsAccent = [](const FColor& P) { return P.R > 0xC0 && P.G < 0x70 && P.B < 0x40; };
	const auto IsBright = [](const FColor& P) { return P.R > 0xD0 && P.G > 0xD0 && P.B > 0xD0; };
	EXPECT_GT(Count(0, 56, IsAccent), 300);
	EXPECT_EQ(Count(56, 160, IsAccent), 0);
	EXPECT_GT(Count(56, 160, IsBright), 300);
	EXPECT_EQ(Painted.GetPixel(190, 28), FColor(0x1E, 0x1E, 0x1E));
}

TEST(OstraStyleFonts, EachCallMakesANewBoldFontOfItsSize)
{
	struct FCase
	{
		FSlateFontInfo (*Get)();
		float Size;
	};
	const FCase Cases[] = {{&OstraStyle::GetChipFont, 9}, {&OstraStyle::GetContextTitleFont, 12}};
	for (const FCase& Case : Cases)
	{
		FSlateFontInfo First = Case.Get();
		EXPECT_EQ(First.TypefaceFontName, FName(TEXT("Bold")));
		EXPECT_EQ(First.Size, Case.Size);
		// A panel adjusting its copy does not change what the next caller gets.
		First.Size = 30;
		EXPECT_EQ(Case.Get().Size, Case.Size);
	}
}

TEST(OstraStyleWidgetStyles, ButtonStylesKeepTheApplicationsDisabledLookAndReplaceOnlyTheirThreeFaces)
{
	const FButtonStyle& App = FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("Button"));
	struct FCase
	{
		const FButtonStyle& (*Get)();
		FLinearColor Normal;
		FLinearColor HoveredAndPressed;
	};
	const FCase Cases[] = {
	    {&OstraStyle::GetFlatButtonStyle, FLinearColor(1, 1, 1, 1), FLinearColor(1, 1, 1, 1)},
	    {&OstraStyle::GetGalleryCellButtonStyle, FLinearColor(0, 0, 0, 0), FLinearColor(1, 1, 1, 0.06f)},
	};
	for (const FCase& Case : Cases)
	{
		const FButtonStyle& Style = Case.Get();
		EXPECT_EQ(&Style, &Case.Get()) << "built once";
		EXPECT_EQ(Style.Normal, FSlateColorBrush(Case.Normal));
		EXPECT_EQ(Style.Hovered, FSlateColorBrush(Case.HoveredAndPressed));
		EXPECT_EQ(Style.Pressed, FSlateColorBrush(Case.HoveredAndPressed));
		EXPECT_EQ(Style.Disabled, App.Disabled);
		EXPECT_EQ(Style.NormalPadding, App.NormalPadding);
		EXPECT_EQ(Style.PressedPadding, App.PressedPadding);
		EXPECT_EQ(Style.NormalForeground, App.NormalForeground);
		EXPECT_EQ(Style.DisabledForeground, App.DisabledForeground);
	}
}

TEST(OstraStyleWidgetStyles, TransparentRowStyleClearsTheEightBackgroundsAndKeepsTheTextColours)
{
	const FTableRowStyle& App = FAppStyle::Get().GetWidgetStyle<FTableRowStyle>(TEXT("TableView.Row"));
	const FTableRowStyle& Row = OstraStyle::GetTransparentRowStyle();
	EXPECT_EQ(&Row, &OstraStyle::GetTransparentRowStyle());
	const FSlateColorBrush Clear(FLinearColor(0, 0, 0, 0));
	for (const FSlateBrush* Brush : {&Row.ActiveBrush, &Row.ActiveHoveredBrush, &Row.InactiveBrush,
	                                 &Row.InactiveHoveredBrush, &Row.EvenRowBackgroundBrush, &Row.OddRowBackgroundBrush,
	                                 &Row.EvenRowBackgroundHoveredBrush, &Row.OddRowBackgroundHoveredBrush})
	{
		EXPECT_EQ(*Brush, Clear);
	}
	EXPECT_EQ(Row.TextColor, App.TextColor);
	EXPECT_EQ(Row.SelectedTextColor, App.SelectedTextColor);
}

TEST_F(OstraStyleTest, TheSetNamesTheTypeRampTheSchemesColoursAndTheWidgetStyles)
{
	struct FFontCase
	{
		EOstraFont Role;
		const TCHAR* Key;
		const TCHAR* Typeface;
		float Size;
	};
	const FFontCase Fonts[] = {
	    {EOstraFont::Caption, TEXT("Ostra.Font.Caption"), TEXT("Regular"), 8},
	    {EOstraFont::CaptionBold, TEXT("Ostra.Font.CaptionBold"), TEXT("Bold"), 8},
	    {EOstraFont::Detail, TEXT("Ostra.Font.Detail"), TEXT("Regular"), 9},
	    {EOstraFont::Label, TEXT("Ostra.Font.Label"), TEXT("Bold"), 9},
	    {EOstraFont::Body, TEXT("Ostra.Font.Body"), TEXT("Regular"), 10},
	    {EOstraFont::SectionTitle, TEXT("Ostra.Font.SectionTitle"), TEXT("Bold"), 10},
	    {EOstraFont::Field, TEXT("Ostra.Font.Field"), TEXT("Regular"), 11},
	    {EOstraFont::TileTitle, TEXT("Ostra.Font.TileTitle"), TEXT("Bold"), 11},
	    {EOstraFont::Subtitle, TEXT("Ostra.Font.Subtitle"), TEXT("Regular"), 12},
	    {EOstraFont::Title, TEXT("Ostra.Font.Title"), TEXT("Bold"), 12},
	    {EOstraFont::Heading, TEXT("Ostra.Font.Heading"), TEXT("Bold"), 16},
	    {EOstraFont::Glyph, TEXT("Ostra.Font.Glyph"), TEXT("Regular"), 18},
	};
	MountStagedPlugin();
	OstraStyle::Initialize();
	const ISlateStyle& Set = OstraStyle::Get();
	for (const FFontCase& Case : Fonts)
	{
		// Widgets built before the set exists ask for the role directly; both must give the same font.
		const FSlateFontInfo Direct = OstraStyle::GetFont(Case.Role);
		EXPECT_EQ(Direct.TypefaceFontName, FName(Case.Typeface)) << FTCHARToUTF8(Case.Key).Get();
		EXPECT_EQ(Direct.Size, Case.Size) << FTCHARToUTF8(Case.Key).Get();
		const FSlateFontInfo Named = Set.GetFontStyle(Case.Key);
		EXPECT_EQ(Named.TypefaceFontName, Direct.TypefaceFontName) << FTCHARToUTF8(Case.Key).Get();
		EXPECT_EQ(Named.Size, Direct.Size) << FTCHARToUTF8(Case.Key).Get();
	}

	struct FColorCase
	{
		const TCHAR* Key;
		FLinearColor Expected;
	};
	const FColorCase Colors[] = {
	    {TEXT("Ostra.Color.Accent"), FLinearColor(FColor(0xE0, 0x4A, 0x1E))},
	    {TEXT("Ostra.Color.CardBorder"), FLinearColor(FColor(0x3F, 0x3E, 0x3C))},
	    {TEXT("Ostra.Color.Orange"), FLinearColor(0.65f, 0.06f, 0.01f)},
	    {TEXT("Ostra.Color.ErrorText"), FLinearColor(1.0f, 0.38f, 0.38f)},
	    {TEXT("Ostra.Color.LogChevron"), FLinearColor(0.50f, 0.50f, 0.55f)},
	};
	for (const FColorCase& Case : Colors)
	{
		EXPECT_EQ(Set.GetColor(Case.Key), Case.Expected) << FTCHARToUTF8(Case.Key).Get();
	}

	EXPECT_EQ(Set.GetWidgetStyle<FButtonStyle>(TEXT("Ostra.Button.Flat")).Normal,
	          OstraStyle::GetFlatButtonStyle().Normal);
	EXPECT_EQ(Set.GetWidgetStyle<FButtonStyle>(TEXT("Ostra.Button.GalleryCell")).Hovered,
	          OstraStyle::GetGalleryCellButtonStyle().Hovered);
	EXPECT_EQ(Set.GetWidgetStyle<FButtonStyle>(TEXT("Ostra.Button.NoBorder")).Normal,
	          OstraStyle::GetNoBorderButtonStyle().Normal);
	EXPECT_EQ(Set.GetWidgetStyle<FTableRowStyle>(TEXT("Ostra.Row.Transparent")).ActiveBrush,
	          OstraStyle::GetTransparentRowStyle().ActiveBrush);
}
