// Shared set-up of the panorama tiler tests. Each test program runs against one build of the companion
// library (none, the real one, or a test build) in a plug-in folder of its own, made at start-up, whose
// ktx tool a test may swap for a fake one.

#pragma once

#include "CoreMinimal.h"
#include "Capture/Processing/OstraPanoTiler.h"
#include "ImageCore.h"

#include <functional>
#include <string>

/** The tiler's private steps, reached by the tests. */
struct FOstraPanoTilerTestAccess
{
	static void ConvertRec709ToACEScgInPlace(FImage& Image) { FOstraPanoTiler::ConvertRec709ToACEScgInPlace(Image); }
	static void TonemapLinearToBGRA8(const FImage& Image, TArray<uint8>& Out)
	{
		FOstraPanoTiler::TonemapLinearToBGRA8(Image, Out);
	}
	static void ConvertEquirectToBGRA8(const FImage& Image, TArray<uint8>& Out)
	{
		FOstraPanoTiler::ConvertEquirectToBGRA8(Image, Out);
	}
	static bool WritePreviewJpeg(const TArray<uint8>& Pixels, int32 W, int32 H, const FString& Path)
	{
		return FOstraPanoTiler::WritePreviewJpeg(Pixels, W, H, Path);
	}
	static bool EncodeKtx2(const FString& In, const FString& Out) { return FOstraPanoTiler::EncodeKtx2(In, Out); }
};

namespace TilerTest
{
	/** The plug-in folder this program mounted. */
	const FString& PluginDir();

	/** Where the tiler looks for the ktx tool in that folder. */
	FString KtxToolPath();

	/** Puts the real ktx tool back in place. */
	void UseRealKtxTool();

	/** Replaces the ktx tool by a shell script with this body (after "#!/bin/sh"); executable unless told. */
	void UseFakeKtxTool(const std::string& ScriptBody, bool bExecutable = true);

	/** Removes the ktx tool. */
	void RemoveKtxTool();

	/** A fresh folder for one test, removed with its contents when it goes. */
	class FScratchDir
	{
	public:
		FScratchDir();
		~FScratchDir();
		const FString& Path() const { return Root; }
		FString operator/(const TCHAR* Name) const { return Root / Name; }

	private:
		FString Root;
	};

	/** The colour of the tile at column X, band B (counted from the top) of a test panorama: linear, each tile its
	 * own, with a little gradient inside the tile. U and V run 0..1 across the tile. */
	FLinearColor TileColour(int32 X, int32 Band, float U = 0.5f, float V = 0.5f);

	/** A W x H float panorama painted with TileColour, times Scale. */
	FImage MakeFloatPanorama(int32 Width, int32 Height, float Scale = 1.0f);

	/** Writes an EXR (32-bit float RGBA) or a PNG (8-bit sRGB) of the image, making its folder. */
	bool WriteExr(const FString& Path, const FImage& Image);
	bool WritePng(const FString& Path, const FImage& Image);

	/** Sets a file's modification time, seconds after a fixed moment. */
	void SetFileAge(const FString& Path, int32 SecondsAfter);

	/** Reads an image file back; fails the test when it cannot. */
	FImage LoadImageFile(const FString& Path);

	/** The file names (not paths) of a list of paths. */
	TArray<FString> FileNames(const TArray<FString>& Paths);

	/** The 32 tile names of the engine tiler's order (top band first): "<hash>_<x>_<y>.<ext>". */
	TArray<FString> EngineTileOrder(const FString& TileHash, const TCHAR* Extension);

	/** SHA-256 of a file, lowercase hex. */
	FString Sha256OfFile(const FString& Path);
} // namespace TilerTest
