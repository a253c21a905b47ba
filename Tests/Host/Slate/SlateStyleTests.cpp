// Style sets, the registry and the application style, and image brushes painted from PNG files.

#include "Brushes/SlateImageBrush.h"
#include "Host/HostSlate.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Styling/SlateTypes.h"
#include "Textures/SlateIcon.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/SBoxPanel.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
	// One temporary folder is used by both image tests, and FTempFolder removes it.
	const std::filesystem::path TestDir = std::filesystem::temp_directory_path() / "HostSlateStyleTests";

	/** Removes the test's image folder when the test ends. */
	struct FTempFolder
	{
		~FTempFolder()
		{
			// The error_code overload of remove_all keeps the destructor from throwing if removal
			// fails or the folder is missing.
			std::error_code Ignored;
			std::filesystem::remove_all(TestDir, Ignored);
		}
	};

	// Writes a 4 by 4 white PNG with a red top-left pixel and returns its path. A failed save is
	// reported as a test failure.
	FString WriteTestPng()
	{
		const std::filesystem::path& Dir = TestDir;
		std::filesystem::create_directories(Dir);
		FHostSlateImage Image(4, 4, FColor(255, 255, 255, 255));
		Image.SetPixel(0, 0, FColor(255, 0, 0, 255));
		const FString Path = FString(Dir.wstring()) / TEXT("icon.png");
		EXPECT_TRUE(Image.SavePng(Path));
		return Path;
	}
} // namespace

TEST(HostSlateStyle, RegisteredSetsAreFoundByNameAndServeTheirBrushes)
{
	// Declared first, so it is destroyed last and removes the folder after everything else in the
	// test.
	FTempFolder Cleanup;
	const FString Png = WriteTestPng();
	FSlateStyleSet Style(TEXT("OstraTestStyle"));
	// The brush is given a size of 40 by 40, while the PNG is only 4 by 4.
	Style.Set(TEXT("Ostra.ToolbarIcon"), new FSlateImageBrush(Png, FVector2D(40, 40)));
	// The registry keeps the address of this local Style, as the lookup below shows, so the test
	// unregisters it before Style goes out of scope.
	FSlateStyleRegistry::RegisterSlateStyle(Style);

	// The icon refers to the style by name. After unregistering, GetIcon returns null.
	const FSlateIcon Icon(TEXT("OstraTestStyle"), TEXT("Ostra.ToolbarIcon"), TEXT("Ostra.ToolbarIcon.Small"));
	ASSERT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("OstraTestStyle")), &Style);
	ASSERT_NE(Icon.GetIcon(), nullptr);
	EXPECT_EQ(Icon.GetIcon()->GetImageSize(), FVector2D(40, 40));
	EXPECT_EQ(Icon.GetIcon()->GetTint(), FLinearColor::White);
	EXPECT_EQ(Icon.GetIcon()->DrawAs, ESlateBrushDrawType::Image);
	// A default-constructed icon names no style and counts as unset.
	EXPECT_FALSE(FSlateIcon().IsSet());

	FSlateStyleRegistry::UnRegisterSlateStyle(Style);
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("OstraTestStyle")), nullptr);
	EXPECT_EQ(Icon.GetIcon(), nullptr);
}

TEST(HostSlateStyle, ApplicationStyleHasTheBaseStylesAndFallsBackToDefaults)
{
	const ISlateStyle& App = FAppStyle::Get();
	EXPECT_TRUE(App.HasWidgetStyle<FButtonStyle>(TEXT("Button")));
	EXPECT_TRUE(App.HasWidgetStyle<FButtonStyle>(TEXT("NoBorder")));
	EXPECT_TRUE(App.HasWidgetStyle<FTableRowStyle>(TEXT("TableView.Row")));
	EXPECT_TRUE(App.HasWidgetStyle<FScrollBarStyle>(TEXT("Scrollbar")));
	EXPECT_FALSE(App.HasWidgetStyle<FButtonStyle>(TEXT("NoSuchButton")));
	// An unknown name falls back to the default button style object itself, at the same address.
	EXPECT_EQ(&App.GetWidgetStyle<FButtonStyle>(TEXT("NoSuchButton")), &FButtonStyle::GetDefault());
	EXPECT_EQ(FAppStyle::GetBrush(TEXT("WhiteBrush"))->GetTint(), FLinearColor::White);

	const FSlateFontInfo Bold = FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 12);
	EXPECT_EQ(Bold.TypefaceFontName, FName(TEXT("Bold")));
	EXPECT_EQ(Bold.Size, 12);
}

// As in the engine, a colour nobody set is a loud fuchsia rather than a plausible white.
TEST(HostSlateStyle, AnUnsetSlateColourIsFuchsia)
{
	EXPECT_TRUE(FSlateColor().IsColorSpecified());
	EXPECT_EQ(FSlateColor().GetSpecifiedColor(), FLinearColor(1.f, 0.f, 1.f, 1.f));
}

TEST(HostSlateStyle, ImageBrushesDrawTheirPngTintedAtTheirSize)
{
	FTempFolder Cleanup;
	const FString Png = WriteTestPng();
	const FSlateImageBrush Brush(Png, FVector2D(40, 40));
	TSharedPtr<SImage> Image;
	FHostSlate Surface(
	    SNew(SHorizontalBox) +
	        SHorizontalBox::Slot()
	            .AutoWidth()[SAssignNew(Image, SImage).Image(&Brush).ColorAndOpacity(FLinearColor(1, 1, 1, 1))],
	    FVector2D(100, 40));
	// The image takes the brush's 40 by 40 size rather than the PNG's 4 by 4.
	EXPECT_EQ(Surface.GetRect(Image.ToSharedRef()), FSlateRect(0, 0, 40, 40));
	const FHostSlateImage Painted = Surface.Paint();
	// The PNG is scaled up tenfold. The red pixel covers 0 to 10, so (2,2) is red and (30,30) is
	// white. (60,20) lies outside the image and stays black.
	EXPECT_EQ(Painted.GetPixel(2, 2), FColor(255, 0, 0));
	EXPECT_EQ(Painted.GetPixel(30, 30), FColor(255, 255, 255));
	EXPECT_EQ(Painted.GetPixel(60, 20), FColor(0, 0, 0));

	// A green tint multiplied into white gives pure green. GetPixel paints again, so the new tint
	// shows.
	Image->SetColorAndOpacity(FLinearColor(0, 1, 0, 1));
	EXPECT_EQ(Surface.GetPixel(30, 30), FColor(0, 255, 0));
}

TEST(HostSlateStyle, ApplicationIconsAreWhiteGlyphsThatTakeTheImagesTint)
{
	const TCHAR* const Icons[] = {TEXT("Icons.Visible"),        TEXT("Icons.Refresh"),
	                              TEXT("Icons.Find"),           TEXT("Cross"),
	                              TEXT("TreeArrow_Expanded"),   TEXT("TreeArrow_Collapsed"),
	                              TEXT("Level.VisibleIcon16x"), TEXT("DeviceDetails.PowerOn")};
	for (const TCHAR* Name : Icons)
	{
		const FSlateBrush* Brush = FAppStyle::GetBrush(Name);
		// Every listed icon is expected to be 16 by 16.
		EXPECT_EQ(Brush->GetImageSize(), FVector2D(16, 16));
		FHostSlate Surface(
		    SNew(SHorizontalBox) +
		        SHorizontalBox::Slot()
		            .AutoWidth()[SNew(SImage).Image(Brush).ColorAndOpacity(FLinearColor(FColor(0xD9, 0x53, 0x4F)))],
		    FVector2D(16, 16));
		const FHostSlateImage Painted = Surface.Paint();
		int32 Tinted = 0;
		// Counts the pixels that equal the tint exactly. A white glyph multiplied by the tint
		// gives the tint itself.
		for (int32 Y = 0; Y < 16; ++Y)
		{
			for (int32 X = 0; X < 16; ++X)
			{
				Tinted += Painted.GetPixel(X, Y) == FColor(0xD9, 0x53, 0x4F) ? 1 : 0;
			}
		}
		// The glyph must cover some pixels but far fewer than the whole 256-pixel square, which a
		// filled box would.
		EXPECT_GT(Tinted, 8) << FTCHARToUTF8(Name).Get();
		EXPECT_LT(Tinted, 200) << FTCHARToUTF8(Name).Get();
	}
}
