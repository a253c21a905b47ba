#include "HostRenderStep.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Capture/Rendering/OstraSinglePhotoCapture.h"
#include "CineCameraComponent.h"
#include "Core/OstraSafePaths.h"
#include "Editor.h"
#include "Engine/World.h"
#include "FileHelpers.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "Misc/Paths.h"

#include <cstdio>

namespace
{
	/** A box-filtered copy of an image file, Width pixels wide, saved as PNG. */
	bool SaveDownscaled(const FString& From, const FString& To, int32 Width)
	{
		FImage Loaded;
		if (!FImageUtils::LoadImage(*From, Loaded) || Loaded.SizeX < 1 || Loaded.SizeY < 1)
		{
			return false;
		}
		FImage Image;
		Loaded.CopyTo(Image, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		Width = FMath::Clamp(Width, 1, Image.SizeX);
		const int32 Height = FMath::Max(1, int32(int64(Image.SizeY) * Width / Image.SizeX));
		FImage Small(Width, Height, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		const TArrayView64<FColor> Source = Image.AsBGRA8();
		const TArrayView64<FColor> Target = Small.AsBGRA8();
		for (int32 Y = 0; Y < Height; ++Y)
		{
			const int32 Y0 = int32(int64(Y) * Image.SizeY / Height);
			const int32 Y1 = FMath::Max(Y0 + 1, int32(int64(Y + 1) * Image.SizeY / Height));
			for (int32 X = 0; X < Width; ++X)
			{
				const int32 X0 = int32(int64(X) * Image.SizeX / Width);
				const int32 X1 = FMath::Max(X0 + 1, int32(int64(X + 1) * Image.SizeX / Width));
				uint32 Sum[4] = {};
				for (int32 SY = Y0; SY < Y1; ++SY)
				{
					for (int32 SX = X0; SX < X1; ++SX)
					{
						const FColor& Pixel = Source[int64(SY) * Image.SizeX + SX];
						Sum[0] += Pixel.B, Sum[1] += Pixel.G, Sum[2] += Pixel.R, Sum[3] += Pixel.A;
					}
				}
				const uint32 Count = uint32((Y1 - Y0) * (X1 - X0));
				Target[int64(Y) * Width + X] =
				    FColor(uint8(Sum[2] / Count), uint8(Sum[1] / Count), uint8(Sum[0] / Count), uint8(Sum[3] / Count));
			}
		}
		return FImageUtils::SaveImageByExtension(*To, Small);
	}

	/** The files directly in Folder whose names match Pattern, as full paths, sorted. */
	TArray<FString> FindInFolder(const FString& Folder, const TCHAR* Pattern)
	{
		TArray<FString> Names;
		IFileManager::Get().FindFiles(Names, *FPaths::Combine(Folder, Pattern), true, false);
		Names.Sort();
		TArray<FString> Paths;
		for (const FString& Name : Names)
		{
			Paths.Add(FPaths::Combine(Folder, Name));
		}
		return Paths;
	}

	/** A photo of a standalone capture marker through the plug-in's single-photo capture, and a downscaled PNG. */
	bool RenderStandalonePhoto(AOstraCaptureMarker* Standalone, const FString& ScreenshotDir)
	{
		const FString Name = FOstraRenderManager::MarkerDisplayName(*Standalone);
		const FString PhotoRoot =
		    FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraSinglePhotos")));
		FString Error;
		bool bDone = false;
		TMap<FString, FString> Photos;
		const bool bStarted =
		    FOstraSinglePhotoCapture::RenderMarkersAsync({Standalone}, PhotoRoot, FIntPoint(1280, 720), Error,
		                                                 [&](const TMap<FString, FString>& Result, bool)
		                                                 {
			                                                 Photos = Result;
			                                                 bDone = true;
		                                                 });
		if (!bStarted || !FHostLoop::PumpUntil([&] { return bDone; }, 600.0) || Photos.FindRef(Name).IsEmpty())
		{
			std::fprintf(stderr, "ostra_host: the photo of %s failed: %s\n", TCHAR_TO_UTF8(*Name),
			             TCHAR_TO_UTF8(*Error));
			return false;
		}
		std::printf("Photo       %s: %s\n", TCHAR_TO_UTF8(*Name), TCHAR_TO_UTF8(*Photos.FindRef(Name)));
		const FString Screenshot = FPaths::Combine(ScreenshotDir, TEXT("render_photo.png"));
		if (!SaveDownscaled(Photos.FindRef(Name), Screenshot, 640))
		{
			std::fprintf(stderr, "ostra_host: the photo was not saved as a screenshot\n");
			return false;
		}
		std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*Screenshot));
		return true;
	}
} // namespace

bool RunRenderStep(const FString& ScreenshotDir)
{
	UWorld* World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	if (!World)
	{
		std::fprintf(stderr, "ostra_host: no editor world to render\n");
		return false;
	}
	// Two panoramas between the coloured props, at the 2K size: enough to show the batch, quick to render.
	AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>(FVector(0, 100, 170), FRotator::ZeroRotator);
	Grid->GridName = TEXT("Grid_Render");
	Grid->SetActorLabel(Grid->GridName);
	Grid->SetFolderPath(FName(TEXT("Ostra/Grids")));
	Grid->GridX = 2, Grid->GridY = 1, Grid->GridZ = 1;
	Grid->GridSpacingCm = 250.0f;
	Grid->RebuildGrid();
	TArray<AOstraCaptureMarker*> Markers;
	for (AOstraCaptureMarker* Marker : Grid->ChildMarkers)
	{
		Marker->RenderSettings.Resolution = EOstraRenderResolution::Res_2K;
		Markers.Add(Marker);
	}
	if (Markers.Num() == 0 || !Markers[0])
	{
		std::fprintf(stderr, "ostra_host: the render grid has no capture markers\n");
		return false;
	}
	// A standalone camera behind the props with a wide lens, for the photo. A marker is placed level; this one is
	// then tilted down a little towards them.
	AOstraCaptureMarker* PhotoMarker =
	    World->SpawnActor<AOstraCaptureMarker>(FVector(-700, -300, 200), FRotator(0, 28, 0));
	PhotoMarker->SetActorRotation(FRotator(-8, 28, 0));
	PhotoMarker->GetCaptureCamera()->SetCurrentFocalLength(20.0f);
	PhotoMarker->MarkerName = TEXT("Camera_Photo");
	PhotoMarker->SetActorLabel(PhotoMarker->MarkerName);
	PhotoMarker->SetFolderPath(FName(TEXT("Ostra/Cameras")));
	if (!FEditorFileUtils::SaveCurrentLevel())
	{
		std::fprintf(stderr, "ostra_host: the level could not be saved before rendering\n");
		return false;
	}
	// Every run starts from empty marker folders, so the panorama shown is the one rendered now.
	for (AOstraCaptureMarker* Marker : Markers)
	{
		FOstraSafePaths::DeleteTreeUnder(
		    FOstraRenderManager::CapturesRoot(),
		    FOstraRenderManager::MarkerOutputFolder(FOstraRenderManager::MarkerDisplayName(*Marker)));
	}

	FString Error;
	bool bDone = false;
	bool bRendered = false;
	const bool bStarted = FOstraRenderManager::RenderMarkersAsync(Markers, EOstraExportFormat::Jpg, Error,
	                                                              [&](bool bSuccess)
	                                                              {
		                                                              bDone = true;
		                                                              bRendered = bSuccess;
	                                                              });
	if (!bStarted || !FHostLoop::PumpUntil([&] { return bDone; }, 1800.0) || !bRendered)
	{
		std::fprintf(stderr, "ostra_host: the panorama render failed: %s\n", TCHAR_TO_UTF8(*Error));
		return false;
	}
	for (AOstraCaptureMarker* Marker : Markers)
	{
		const FString Folder = FOstraRenderManager::MarkerOutputFolder(FOstraRenderManager::MarkerDisplayName(*Marker));
		std::printf("Panorama    %s:", TCHAR_TO_UTF8(*FOstraRenderManager::MarkerDisplayName(*Marker)));
		for (const TCHAR* Pattern : {TEXT("*_equirect.exr"), TEXT("*_depth.jpg"), TEXT("*_cryptomatte.exr"),
		                             TEXT("manifest.json"), TEXT("*.png")})
		{
			for (const FString& Path : FindInFolder(Folder, Pattern))
			{
				std::printf(" %s", TCHAR_TO_UTF8(*FPaths::GetCleanFilename(Path)));
			}
		}
		std::printf("\n");
	}
	const TArray<FString> Beauty = FindInFolder(
	    FOstraRenderManager::MarkerOutputFolder(FOstraRenderManager::MarkerDisplayName(*Markers[0])), TEXT("*.png"));
	const FString Screenshot = FPaths::Combine(ScreenshotDir, TEXT("render_panorama.png"));
	if (Beauty.Num() == 0 || !SaveDownscaled(Beauty[0], Screenshot, 1024))
	{
		std::fprintf(stderr, "ostra_host: the rendered panorama was not found or not saved\n");
		return false;
	}
	std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*Screenshot));
	// A still of a standalone camera through the same queue, now that the panorama batch has finished.
	return RenderStandalonePhoto(PhotoMarker, ScreenshotDir);
}
