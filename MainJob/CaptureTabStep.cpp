#include "CaptureTabStep.h"

#include "Capture/Types/OstraRenderTypes.h"
#include "Capture/OstraCaptureFlow.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Core/OstraEditorSubsystem.h"
#include "HAL/FileManager.h"
#include "Host/HostEditor.h"
#include "Host/HostHttp.h"
#include "Host/HostLoop.h"
#include "Host/HostSampleLevel.h"
#include "Host/HostSlate.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "LevelEditorViewport.h"
#include "MainJobDriver.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SSpinBox.h"

#include <cstdio>

namespace
{
	using Driver = FMainJobDriver;

	/** Writes Source, shrunk by whole pixel blocks to at most MaxWidth across, as a PNG. */
	bool SaveDownscaledPng(const FString& Source, const FString& Png, int32 MaxWidth)
	{
		FImage Image;
		if (!FImageUtils::LoadImage(*Source, Image) || Image.SizeX <= 0 || Image.SizeY <= 0)
		{
			return false;
		}
		Image.ChangeFormat(ERawImageFormat::RGBA32F, EGammaSpace::Linear);
		const int32 Factor = FMath::Max(1, FMath::DivideAndRoundUp(Image.SizeX, MaxWidth));
		FImage Small(Image.SizeX / Factor, FMath::Max(1, Image.SizeY / Factor), ERawImageFormat::RGBA32F,
		             EGammaSpace::Linear);
		const TArrayView64<FLinearColor> From = Image.AsRGBA32F();
		const TArrayView64<FLinearColor> To = Small.AsRGBA32F();
		for (int32 Y = 0; Y < Small.SizeY; ++Y)
		{
			for (int32 X = 0; X < Small.SizeX; ++X)
			{
				FLinearColor Sum(0, 0, 0, 0);
				for (int32 Dy = 0; Dy < Factor; ++Dy)
				{
					for (int32 Dx = 0; Dx < Factor; ++Dx)
					{
						Sum += From[int64(Y * Factor + Dy) * Image.SizeX + X * Factor + Dx];
					}
				}
				To[int64(Y) * Small.SizeX + X] = Sum / float(Factor * Factor);
			}
		}
		Small.ChangeFormat(ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		return FImageUtils::SaveImageByExtension(*Png, Small);
	}

	/** The files of Folder matching Pattern, as full paths, sorted. */
	TArray<FString> FindAll(const FString& Folder, const TCHAR* Pattern)
	{
		TArray<FString> Found;
		IFileManager::Get().FindFiles(Found, *FPaths::Combine(Folder, Pattern), true, false);
		Found.Sort();
		for (FString& Name : Found)
		{
			Name = FPaths::Combine(Folder, Name);
		}
		return Found;
	}

	/** The first file of Folder matching Pattern; empty when there is none. */
	FString FindFirst(const FString& Folder, const TCHAR* Pattern)
	{
		const TArray<FString> Found = FindAll(Folder, Pattern);
		return Found.IsEmpty() ? FString() : Found[0];
	}

	/** The panoramas rendered since Since under Folder (one render folder per marker), as full paths, sorted. */
	TArray<FString> FindRenderedPanoramas(const FString& Folder, const FDateTime& Since)
	{
		TArray<FString> Found;
		IFileManager::Get().FindFilesRecursive(Found, *Folder, TEXT("*_equirect.exr"), true, false);
		Found.RemoveAll([&](const FString& Path) { return IFileManager::Get().GetTimeStamp(*Path) < Since; });
		Found.Sort();
		return Found;
	}

	/** The Capture tab in Host's widget tree, worked by clicks and typing and read from what it shows. */
	struct FTabDriver
	{
		TSharedRef<SOstraCaptureTab> Tab = SNew(SOstraCaptureTab);
		FHostSlate Slate{Tab, FVector2D(640, 1500)};

		bool Click(const FString& Text) { return Driver::ClickButton(Slate, Text); }

		bool TypeCount(int32 Index, const TCHAR* Value)
		{
			Slate.Layout();
			const TArray<TSharedRef<SSpinBox<int32>>> Fields = Slate.FindWidgets<SSpinBox<int32>>();
			if (!Fields.IsValidIndex(Index) || !Slate.TypeInto(Fields[Index], Value))
			{
				return false;
			}
			Slate.PressEnter();
			return true;
		}

		/** The footer's render button names the next version (or offers a render) and counts the cameras. */
		FString GetRenderButtonText()
		{
			for (const FString& Text : Slate.GetAllTexts())
			{
				if (Text.StartsWith(TEXT("Export Version: ")) || Text.StartsWith(TEXT("Generate Render")))
				{
					return Text;
				}
			}
			return FString();
		}

		/** The cameras the render button counts; it names no count for a single one. */
		int32 GetCameraCount()
		{
			FString Count;
			return GetRenderButtonText().Split(TEXT("("), nullptr, &Count) ? FCString::Atoi(*Count) : 1;
		}

		/** While a render runs, the render button offers to cancel it. */
		bool IsRendering() { return Slate.FindText(TEXT("Cancel render")).IsValid(); }

		bool Shoot(const FString& Folder, const TCHAR* Name)
		{
			Slate.Tick();
			return Driver::Save(Slate, Folder, Name);
		}
	};
} // namespace

bool RunCaptureTabStep(UOstraEditorSubsystem& Subsystem, const FString& ServiceDataDir, const FString& ScreenshotDir)
{
	FString Error;
	// The render manager renders saved levels only, as in the editor.
	if (!FHostSampleLevel::SaveEditorLevel(&Error))
	{
		return Driver::Fail(FString::Printf(TEXT("the level was not saved for the render: %s"), *Error));
	}
	TArray<FOstraAsset> Assets;
	FHostLoop::Await<TArray<FOstraAsset>>(
	    [&](auto Done) { Subsystem.FetchAssetsAsync(TEXT("prj-harbour"), MoveTemp(Done)); }, Assets);
	const FOstraAsset* Lobby =
	    Assets.FindByPredicate([](const FOstraAsset& Asset) { return Asset.Id == TEXT("ast-lobby"); });
	if (Subsystem.ActiveProject.Id != TEXT("prj-harbour") || !Lobby)
	{
		return Driver::Fail(TEXT("the demo lobby is not the asset to publish to"));
	}
	Subsystem.Assets = Assets;
	Subsystem.SetActiveAsset(*Lobby);

	FLevelEditorViewportClient* Viewport = FHostEditor::FocusLevelViewport();
	if (!Viewport)
	{
		return Driver::Fail(TEXT("no level viewport for the Capture tab"));
	}
	// Behind the props, looking at them a little from above: the camera takes this view, the grid stands here.
	Viewport->SetViewLocation(FVector(-700, -300, 200));
	Viewport->SetViewRotation(FRotator(-8, 28, 0));

	FTabDriver Tab;
	FHostSlate& Slate = Tab.Slate;
	Slate.Layout();
	// New markers come selected: the camera, then the grid, sized 2 x 1 x 1 in MARKER DISPLAY.
	if (!Tab.Click(TEXT("Camera at Viewport")) || !Tab.Click(TEXT("Add Grid")) ||
	    !Slate.ClickText(TEXT("MARKER DISPLAY")) || !Tab.TypeCount(0, TEXT("2")) || !Tab.TypeCount(1, TEXT("1")) ||
	    !Tab.TypeCount(2, TEXT("1")))
	{
		return Driver::Fail(TEXT("the Capture tab did not make the camera and the grid"));
	}
	Slate.ClickText(TEXT("MARKER DISPLAY"));
	Slate.ClickText(TEXT("RENDER SETTINGS"));
	Slate.Layout();
	const TArray<TSharedRef<SComboBox<TSharedPtr<EOstraRenderResolution>>>> Resolutions =
	    Slate.FindWidgets<SComboBox<TSharedPtr<EOstraRenderResolution>>>();
	const TArray<TSharedRef<SComboBox<TSharedPtr<EOstraExportFormat>>>> Formats =
	    Slate.FindWidgets<SComboBox<TSharedPtr<EOstraExportFormat>>>();
	if (Resolutions.IsEmpty() || Formats.IsEmpty() ||
	    !Slate.PickComboOptionWithText(Resolutions[0], TEXT("4K (4096 x 2048)")) ||
	    !Slate.PickComboOptionWithText(Formats[0], TEXT("KTX2")))
	{
		return Driver::Fail(TEXT("the Capture tab's render settings could not be picked"));
	}
	const int32 Cameras = Tab.GetCameraCount();
	const FString RenderButton = Tab.GetRenderButtonText();
	if (!Tab.Shoot(ScreenshotDir, TEXT("capture_tab_selected.png")))
	{
		return false;
	}

	// Keep what the renders looked like before the uploads clear their files away.
	const FString& RenderDir = ScreenshotDir;
	const FString CaptureRoot =
	    FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()), TEXT("OstraCaptures"));
	const FString PhotoRoot =
	    FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()), TEXT("OstraSinglePhotos"));
	bool bPhotoKept = false;
	bool bPanoramaKept = false;
	FDateTime ClickTime = FDateTime::MaxValue();
	TArray<FString> Lines;
	const FDelegateHandle Listening = Subsystem.OnStatus.AddLambda(
	    [&](FString Line)
	    {
		    Lines.Add(Line);
		    std::printf("  %s\n", TCHAR_TO_UTF8(*Line));
		    // Said between the render's completion and the upload's start: the render folders are complete.
		    if (Line == TEXT("Tiling panoramas and uploading...") && !bPanoramaKept)
		    {
			    // The render folders of this click: the panoramas written since it.
			    const TArray<FString> Panoramas = FindRenderedPanoramas(CaptureRoot, ClickTime);
			    for (const FString& Panorama : Panoramas)
			    {
				    std::printf("Panorama    %s\n", TCHAR_TO_UTF8(*Panorama));
			    }
			    if (!Panoramas.IsEmpty())
			    {
				    const FString MarkerDir = FPaths::GetPath(Panoramas[0]);
				    const FString Depth = FindFirst(MarkerDir, TEXT("*_depth.jpg"));
				    const FString Ids = FindFirst(MarkerDir, TEXT("*_cryptomatte.exr"));
				    bPanoramaKept =
				        SaveDownscaledPng(Panoramas[0], FPaths::Combine(RenderDir, TEXT("render_panorama.png")),
				                          1024) &&
				        !Depth.IsEmpty() &&
				        IFileManager::Get().Copy(*FPaths::Combine(RenderDir, TEXT("render_depth.jpg")), *Depth) ==
				            COPY_OK &&
				        !Ids.IsEmpty() &&
				        IFileManager::Get().Copy(*FPaths::Combine(RenderDir, TEXT("render_cryptomatte.exr")), *Ids) ==
				            COPY_OK;
			    }
		    }
	    });

	bool bShotRendering = false;
	// A file's time stamp may be kept to the second only.
	ClickTime = FDateTime::UtcNow() - FTimespan::FromSeconds(1.0);
	if (!Tab.Click(RenderButton))
	{
		Subsystem.OnStatus.Remove(Listening);
		return Driver::Fail(FString::Printf(TEXT("the render button \"%s\" could not be clicked"), *RenderButton));
	}
	const bool bFinished = FHostLoop::PumpUntil(
	    [&]
	    {
		    Slate.Tick();
		    if (!bShotRendering && Tab.IsRendering())
		    {
			    bShotRendering = Tab.Shoot(ScreenshotDir, TEXT("capture_tab_rendering.png"));
		    }
		    // The photo lives until its upload ends.
		    if (!bPhotoKept)
		    {
			    TArray<FString> Photos;
			    IFileManager::Get().FindFilesRecursive(Photos, *PhotoRoot, TEXT("*.jpeg"), true, false);
			    bPhotoKept = !Photos.IsEmpty() &&
			                 SaveDownscaledPng(Photos[0], FPaths::Combine(RenderDir, TEXT("render_photo.png")), 1024);
		    }
		    const bool bPhotoDone = Lines.ContainsByPredicate(
		        [](const FString& Line)
		        { return Line.StartsWith(TEXT("Uploaded photo")) || Line.StartsWith(TEXT("Photo render failed")); });
		    const bool bPanoramaDone = Lines.ContainsByPredicate(
		        [](const FString& Line)
		        {
			        // Success, or any of the ways the click can end without a publication.
			        for (const TCHAR* Start :
			             {TEXT("Export complete."), TEXT("Render failed."), TEXT("Render complete"),
			              TEXT("Upload failed"), TEXT("Capture stopped"), TEXT("Cannot "), TEXT("Please save"),
			              TEXT("A render is already"), TEXT("No ")})
			        {
				        if (Line.StartsWith(Start))
				        {
					        return true;
				        }
			        }
			        return false;
		        });
		    return bPhotoDone && bPanoramaDone && !Tab.IsRendering();
	    },
	    1800.0);
	FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 30.0);
	Subsystem.OnStatus.Remove(Listening);
	Slate.Layout();
	const bool bShotPublished = Tab.Shoot(ScreenshotDir, TEXT("capture_tab_published.png"));
	if (!bFinished || !Lines.Contains(TEXT("Export complete.")))
	{
		return Driver::Fail(TEXT("the Capture tab's render and publish did not complete"));
	}
	std::printf("Captured    %d cameras through the Capture tab into the lobby's version %d\n", Cameras,
	            Subsystem.ActiveAsset.LatestVersion);
	std::printf("  Stored under %s\n", TCHAR_TO_UTF8(*FPaths::Combine(ServiceDataDir, TEXT("storage"), TEXT("org-demo"),
	                                                                  TEXT("prj-harbour"))));
	if (!bPanoramaKept || !bPhotoKept)
	{
		return Driver::Fail(TEXT("the rendered panorama or photo could not be kept"));
	}
	for (const TCHAR* Kept : {TEXT("render_panorama.png"), TEXT("render_depth.jpg"), TEXT("render_cryptomatte.exr"),
	                          TEXT("render_photo.png")})
	{
		std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*FPaths::Combine(RenderDir, Kept)));
	}
	return bShotRendering && bShotPublished;
}
