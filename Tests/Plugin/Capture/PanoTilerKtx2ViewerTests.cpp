// A KTX2 tile set from the engine tiler and the real ktx tool, read back by the viewer's own tile decoder.

#include "TilerTestSupport.h"

#include "Math/Float16.h"
#include "Misc/Paths.h"
#include "panorama/HalfFloat.h"
#include "panorama/TileDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
	using namespace TilerTest;

	FLinearColor AcesCgHalf(const FLinearColor& C)
	{
		const float R = FFloat16(C.R).GetFloat();
		const float G = FFloat16(C.G).GetFloat();
		const float B = FFloat16(C.B).GetFloat();
		return FLinearColor(FFloat16((0.6131157f * R + 0.33951008f * G) + 0.0473748f * B).GetFloat(),
		                    FFloat16((0.07019716f * R + 0.916355f * G) + 0.01344913f * B).GetFloat(),
		                    FFloat16((0.10958f * G + 0.02061908f * R) + 0.86980075f * B).GetFloat(), 1.0f);
	}

	TEST(PanoTilerKtx2Viewer, TheViewerDecodesEveryTileToTheAcesCgSourceWithinAstcHdrError)
	{
		UseRealKtxTool();
		FScratchDir Scratch;
		constexpr int32 Width = 128;
		constexpr int32 TileSize = Width / 8;
		constexpr float Scale = 4.0f; // values above 1, as a lit sky has
		ASSERT_TRUE(WriteExr(Scratch / TEXT("render/sky_equirect.exr"), MakeFloatPanorama(Width, Width / 2, Scale)));
		const FString ExportDir = Scratch / TEXT("export");
		const FOstraTileResult Result = FOstraPanoTiler::TileRenderOutput(
		    Scratch / TEXT("render"), ExportDir, TEXT("grid_0"), TEXT("0_0_0"), EOstraExportFormat::Ktx2);
		ASSERT_TRUE(Result.bSuccess);
		ASSERT_EQ(Result.TileHash, TEXT("sky"));
		EXPECT_EQ(FileNames(Result.Files).Num(), 35);

		const std::string Folder = TCHAR_TO_UTF8(*(ExportDir / TEXT("grid_0/0_0_0/16")));
		double RelativeSum = 0.0;
		int64 Values = 0;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Column = 0; Column < 8; ++Column)
			{
				const std::string Path =
				    ostra::viewer::TileFileName(Folder, "sky", Column, Row, ostra::viewer::TileFormat::Ktx2);
				const ostra::capture::HalfRgbImage Decoded =
				    ostra::viewer::DecodeTile(Path, ostra::viewer::TileFormat::Ktx2);
				ASSERT_EQ(Decoded.width, TileSize);
				ASSERT_EQ(Decoded.height, TileSize);
				for (int32 V = 0; V < TileSize; ++V)
				{
					for (int32 U = 0; U < TileSize; ++U)
					{
						FLinearColor Source = TileColour(Column, 3 - Row, float(U) / TileSize, float(V) / TileSize);
						Source.R *= Scale;
						Source.G *= Scale;
						Source.B *= Scale;
						const FLinearColor Expected = AcesCgHalf(Source);
						const uint16_t* Halves = Decoded.pixels.data() + (size_t(V) * TileSize + U) * 3;
						const float Want[3] = {Expected.R, Expected.G, Expected.B};
						for (int32 Channel = 0; Channel < 3; ++Channel)
						{
							const float Got = ostra::viewer::HalfToFloat(Halves[Channel]);
							ASSERT_NEAR(Got, Want[Channel], 0.12f + 0.1f * std::fabs(Want[Channel]))
							    << Path << " at " << U << "," << V;
							RelativeSum += std::fabs(Got - Want[Channel]) / std::max(0.05f, std::fabs(Want[Channel]));
							++Values;
						}
					}
				}
			}
		}
		EXPECT_LT(RelativeSum / Values, 0.06);
	}
} // namespace
