// Shared fixture of the dashboard tests: an editor with the plug-in's style set, a signed-in
// session on the scripted transport, and the panels laid out in Host's headless widget tree.

#pragma once

#include "Framework/Application/SlateApplication.h"
#include "Host/HostPlugins.h"
#include "Host/HostSlate.h"
#include "Host/HostSlateModal.h"
#include "Core/OstraStyle.h"
#include "SubsystemTestSupport.h"
#include "Widgets/Text/STextBlock.h"

namespace OstraDashboardTest
{
	/** An asset record as the card row and the project tab read it. */
	FOstraAsset MakeAsset(const FString& Id, const FString& Name, const FString& Type = TEXT("environment"),
	                      int32 LatestVersion = 0, const FString& DateModified = FString(),
	                      const FString& ThumbnailPath = FString());

	/** A small PNG of one colour, as the service stores thumbnails. */
	TArray<uint8> MakePng(int32 Width, int32 Height, const FColor& Colour);

	/** The linear colour a widget sets from sRGB bytes, back as the bytes the painter writes. */
	FColor Srgb(uint8 R, uint8 G, uint8 B);

	/** Whether two painted pixels match within a few steps per channel. */
	::testing::AssertionResult PixelNear(const FColor& Actual, const FColor& Expected, int32 Tolerance = 3);

	class DashboardTest : public OstraSubsystemTest::SubsystemTest
	{
	protected:
		void SetUp() override
		{
			SubsystemTest::SetUp();
			// The style set finds its logos through the plug-in, as the editor mounts it.
			ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)));
			OstraStyle::Initialize();
			FHostSlateModal::ClearHandlers();
			FHostSlateModal::ResetCount();
		}

		void TearDown() override
		{
			FHostSlateModal::ClearHandlers();
			FSlateApplication::Get().HostReset();
			OstraStyle::Shutdown();
			FHostPlugins::UnmountAll();
			SubsystemTest::TearDown();
		}

		/** Where a test may save a screenshot to look at. */
		static FString ScreenshotPath(const FString& Name)
		{
			const FString Folder = FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Screenshots"), TEXT("Dashboard"));
			IFileManager::Get().MakeDirectory(*Folder, true);
			return FPaths::Combine(Folder, Name + TEXT(".png"));
		}

		/** The text of a text block, or an empty string when there is none. */
		static FString TextOf(const TSharedPtr<STextBlock>& Text)
		{
			return Text.IsValid() ? Text->GetText().ToString() : FString();
		}
	};
} // namespace OstraDashboardTest
