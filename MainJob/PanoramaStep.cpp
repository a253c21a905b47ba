/*
 * Builds an equirectangular courtyard image pixel by pixel and writes it as an EXR into the
 * capture folder's "Courtyard" render folder. It then hands that folder to FOstraPanoTiler, which
 * writes KTX2 tiles into an emptied "_v_demo" export folder. The tiler's result supplies the tile
 * folder, tile hash and preview path, which become command-line options for the viewer program run
 * through ViewerShot::Shoot, which saves viewer_panorama.png. The steps must run in this order:
 * empty the export folder, write the image, tile it, show it. A failing stage returns through
 * Driver::Fail.
 */
#include "PanoramaStep.h"

#include "Capture/Processing/OstraPanoTiler.h"
#include "HAL/FileManager.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "MainJobDriver.h"
#include "Misc/Paths.h"
#include "ViewerShot.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
	// The height is half of this, giving the 2:1 shape of an equirectangular image, here 2048 by
	// 1024.
	constexpr int32 PanoramaWidth = 2048;

	using Driver = FMainJobDriver;

	/** A courtyard at noon: sky with a sun, a ground of paving stones, and eight coloured columns around the
	 * viewer, one per tile column, so that a misplaced tile shows at once. */
	FLinearColor Courtyard(float U, float V)
	{
		const float Pi = 3.14159265f;
		// V runs from the top row to the bottom row, so the elevation runs from +π/2 at V=0 down
		// to -π/2 at V=1.
		const float Elevation = (0.5f - V) * Pi;
		const float Column = U * 8.0f;
		// U=0.3 gives Column 2.4, Index 2 and Across 0.4. The Min keeps U=1.0 in column 7 and out
		// of a ninth colour.
		const int32 Index = FMath::Min(int32(Column), 7);
		const float Across = Column - Index;
		// A column fills the middle 16% of its eighth of the horizon, from 0.3 rad below to 0.35
		// rad above the horizon.
		if (Across > 0.42f && Across < 0.58f && Elevation < 0.35f && Elevation > -0.3f)
		{
			static const FLinearColor Colours[8] = {{0.8f, 0.1f, 0.1f},   {0.9f, 0.5f, 0.1f}, {0.9f, 0.85f, 0.1f},
			                                        {0.2f, 0.7f, 0.2f},   {0.1f, 0.6f, 0.7f}, {0.15f, 0.25f, 0.85f},
			                                        {0.55f, 0.2f, 0.75f}, {0.9f, 0.9f, 0.9f}};
			// The sine runs from 0 to π across the band, so the shade is 0.6 at both edges and 1.0
			// at the centre (Across 0.5), which makes the column look round.
			const float Shade = 0.6f + 0.4f * std::sin((Across - 0.42f) / 0.16f * Pi);
			return Colours[Index] * Shade;
		}
		if (Elevation < 0.0f)
		{
			// The ground is a plane one unit below the eye, so the distance along it is 1/tan of
			// the angle below the horizon: -π/4 gives 1. The 0.02 floor caps the distance at 50
			// near the horizon.
			const float Distance = 1.0f / FMath::Max(0.02f, std::tan(-Elevation));
			const float X = Distance * std::cos(U * 2 * Pi);
			const float Y = Distance * std::sin(U * 2 * Pi);
			// Joints are the thin lines within 0.04 of whole ground coordinates. Stones alternate
			// shade by the parity of their floored X+Y, like a chequerboard.
			const bool bJoint = std::fabs(X - std::round(X)) < 0.04f || std::fabs(Y - std::round(Y)) < 0.04f;
			const float Stone = ((int32(std::floor(X)) + int32(std::floor(Y))) & 1) ? 0.42f : 0.36f;
			// Fog blends the paving towards 0.5 grey. At the capped distance of 50 only exp(-2.5),
			// about 8%, of the stone's own value is left.
			const float Fog = std::exp(-Distance * 0.05f);
			const float Value = (bJoint ? 0.15f : Stone) * Fog + 0.5f * (1.0f - Fog);
			return FLinearColor(Value, Value * 0.95f, Value * 0.85f);
		}
		// The remainder wraps the azimuth difference into [-π, π], so the sun at azimuth 1.2 rad
		// and elevation 0.9 rad has no seam where U wraps from 1 to 0.
		const float Dx = std::remainder(U * 2 * Pi - 1.2f, 2 * Pi);
		const float Dy = Elevation - 0.9f;
		const float Sun = 30.0f * std::exp(-(Dx * Dx + Dy * Dy) * 200.0f);
		// The sky is brightest at the horizon (factor 1) and dims towards the zenith (exp(-1.885),
		// about 0.15). The sun term peaks at 30, far above 1.
		const float Sky = std::exp(-Elevation * 1.2f);
		return FLinearColor(0.25f + 0.3f * Sky + Sun, 0.45f + 0.3f * Sky + Sun, 0.95f + 0.15f * Sky + 0.9f * Sun);
	}

	bool WritePanorama(const FString& Path)
	{
		const int32 Height = PanoramaWidth / 2;
		// A linear float format keeps the sun's values above 1. Each pixel's four floats match
		// FLinearColor's layout, which is why the raw data can be addressed as an array of
		// FLinearColor.
		FImage Image(PanoramaWidth, Height, 1, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
		FLinearColor* Pixels = reinterpret_cast<FLinearColor*>(Image.RawData.GetData());
		for (int32 Y = 0; Y < Height; ++Y)
		{
			for (int32 X = 0; X < PanoramaWidth; ++X)
			{
				// Sampling at pixel centres keeps U and V strictly inside (0, 1).
				Pixels[int64(Y) * PanoramaWidth + X] = Courtyard((X + 0.5f) / PanoramaWidth, (Y + 0.5f) / Height);
			}
		}
		// MakeDirectory with tree set also creates the missing parent folders of the render
		// folder.
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
		return FImageUtils::SaveImageByExtension(*Path, Image);
	}
} // namespace

bool RunPanoramaStep(const FString& ScreenshotDir)
{
	// Where a marker's render lands, and the version folder the upload would tile it into.
	const FString Captures = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraCaptures"));
	const FString RenderDir = FPaths::Combine(Captures, TEXT("Courtyard"));
	const FString ExportDir = FPaths::Combine(Captures, TEXT("_v_demo"));
	// The export folder is deleted recursively, and without requiring that it exists, so the tiler
	// never finds tiles left by an earlier run.
	IFileManager::Get().DeleteDirectory(*ExportDir, false, true);
	if (!WritePanorama(FPaths::Combine(RenderDir, TEXT("courtyard_equirect.exr"))))
	{
		return Driver::Fail(TEXT("the demo panorama could not be written"));
	}
	const FOstraTileResult Tiles = FOstraPanoTiler::TileRenderOutput(RenderDir, ExportDir, TEXT("grid_0"),
	                                                                 TEXT("0_0_0"), EOstraExportFormat::Ktx2);
	if (!Tiles.bSuccess)
	{
		return Driver::Fail(TEXT("the demo panorama could not be tiled"));
	}
	// The tile folder is taken as the folder of the first file the tiler reports.
	const FString TileDir = FPaths::GetPath(Tiles.Files[0]);
	std::printf("Panorama    %s: %d files, 32 KTX2 tiles (%lld bytes) in %.2f s\n", TCHAR_TO_UTF8(*Tiles.TileHash),
	            Tiles.Files.Num(), (long long)Tiles.TotalBytes, Tiles.TilingSeconds);
	std::printf("Tiles       %s\n", TCHAR_TO_UTF8(*TileDir));

	// The viewer decodes its 32 tiles and draws within a second or two; give it time on a busy machine.
	const FString Shot = FPaths::Combine(ScreenshotDir, TEXT("viewer_panorama.png"));
	// The folder must exist before the viewer program writes the screenshot into it.
	IFileManager::Get().MakeDirectory(*ScreenshotDir, true);
	const std::string Failure =
	    ViewerShot::Shoot(OSTRA_VIEWER_PROGRAM,
	                      {"--mode=panorama", std::string("--asset=") + TCHAR_TO_UTF8(*Tiles.PreviewPath),
	                       std::string("--tiles=") + TCHAR_TO_UTF8(*TileDir),
	                       std::string("--tile-hash=") + TCHAR_TO_UTF8(*Tiles.TileHash), "--tile-format=ktx"},
	                      TCHAR_TO_UTF8(*Shot), 6);
	// Shoot returns an empty string once the screenshot is saved. Any other text is the reason,
	// passed on unchanged to Fail.
	if (!Failure.empty())
	{
		return Driver::Fail(UTF8_TO_TCHAR(Failure.c_str()));
	}
	std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*Shot));
	return true;
}
