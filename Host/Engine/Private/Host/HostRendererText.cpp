/*
 * Rasterises text render components into a render result with stb_truetype, using the bold font
 * file, loaded once. DrawComponent sizes glyphs from the projected height of the component's
 * WorldSize. It measures the string for horizontal alignment and picks a baseline for vertical
 * alignment. It then blends each glyph's coverage bitmap into both colour buffers, hidden by
 * nearer scene depth with the same tolerance as the overlay's Plot.
 */
#include "HostRendererText.h"

#include "Components/TextRenderComponent.h"
#include "Host/HostSlateFonts.h"
#include "Misc/FileHelper.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <mutex>

namespace
{
	struct FFont
	{
		TArray<uint8> Data;
		stbtt_fontinfo Info{};
		bool bValid = false;
	};

	const FFont& BoldFont()
	{
		// call_once makes the first load thread-safe. A failed load leaves bValid false for good,
		// with no retry. Data must outlive Info, which stb_truetype reads from that buffer.
		static FFont Font;
		static std::once_flag Once;
		std::call_once(Once,
		               []
		               {
			               const FString Path = FHostSlateFonts::GetFontFile(FName(TEXT("Bold")));
			               if (FFileHelper::LoadFileToArray(Font.Data, *Path) && Font.Data.Num() > 0)
			               {
				               Font.bValid = stbtt_InitFont(&Font.Info, Font.Data.GetData(), 0) != 0;
			               }
		               });
		return Font;
	}
} // namespace

void FHostRendererText::DrawComponent(const FHostRenderView& View, const UPrimitiveComponent& Component,
                                      FHostRenderResult& Result)
{
	const UTextRenderComponent* Text = Cast<UTextRenderComponent>(&Component);
	const FFont& Font = BoldFont();
	if (!Text || !Font.bValid)
	{
		return;
	}
	const FString String = Text->Text.ToString();
	const FVector Anchor = Text->GetComponentLocation();
	FVector Forward, Right, Up;
	FHostRenderer::ViewAxes(View, Forward, Right, Up);
	FVector2D AnchorPixel, TopPixel;
	double Depth = 0, TopDepth = 0;
	const double WorldSize = Text->WorldSize * Text->GetComponentScale().Z;
	if (String.IsEmpty() || !FHostRenderer::ProjectPoint(View, Anchor, AnchorPixel, Depth) ||
	    !FHostRenderer::ProjectPoint(View, Anchor + Up * WorldSize, TopPixel, TopDepth))
	{
		return;
	}
	// The vertical distance between the projected anchor and a point WorldSize above it along the
	// view's up axis.
	const float PixelHeight = float(FMath::Abs(AnchorPixel.Y - TopPixel.Y));
	if (PixelHeight < 3.0f || PixelHeight > View.Height)
	{
		return;
	}
	const float Scale = stbtt_ScaleForPixelHeight(&Font.Info, PixelHeight);
	int Ascent = 0, Descent = 0, LineGap = 0;
	stbtt_GetFontVMetrics(&Font.Info, &Ascent, &Descent, &LineGap);
	float Width = 0;
	// Each TCHAR is treated as one code point, and kerning is not applied.
	for (TCHAR Char : String)
	{
		int Advance = 0, Bearing = 0;
		stbtt_GetCodepointHMetrics(&Font.Info, int(Char), &Advance, &Bearing);
		Width += Advance * Scale;
	}
	float PenX = float(AnchorPixel.X);
	if (Text->HorizontalAlignment == EHTA_Center)
	{
		PenX -= Width * 0.5f;
	}
	else if (Text->HorizontalAlignment == EHTA_Right)
	{
		PenX -= Width;
	}
	// stb_truetype's Descent is negative, so by default the baseline sits above the anchor and the
	// descender bottom lands on it. Top alignment puts the ascender there, and centre uses the
	// midpoint.
	float Baseline = float(AnchorPixel.Y) + Descent * Scale;
	if (Text->VerticalAlignment == EVRTA_TextTop || Text->VerticalAlignment == EVRTA_QuadTop)
	{
		Baseline = float(AnchorPixel.Y) + Ascent * Scale;
	}
	else if (Text->VerticalAlignment == EVRTA_TextCenter)
	{
		Baseline = float(AnchorPixel.Y) + (Ascent + Descent) * Scale * 0.5f;
	}
	const FLinearColor Color(Text->TextRenderColor);
	for (TCHAR Char : String)
	{
		int W = 0, H = 0, OffsetX = 0, OffsetY = 0;
		unsigned char* Bitmap =
		    stbtt_GetCodepointBitmap(&Font.Info, Scale, Scale, int(Char), &W, &H, &OffsetX, &OffsetY);
		for (int32 Y = 0; Bitmap && Y < H; ++Y)
		{
			for (int32 X = 0; X < W; ++X)
			{
				const int32 PixelX = int32(PenX) + OffsetX + X, PixelY = int32(Baseline) + OffsetY + Y;
				const float Coverage = Bitmap[Y * W + X] / 255.0f;
				if (Coverage <= 0 || PixelX < 0 || PixelY < 0 || PixelX >= Result.Width || PixelY >= Result.Height)
				{
					continue;
				}
				const int64 Index = int64(PixelY) * Result.Width + PixelX;
				// The whole string tests at the anchor's depth.
				if (Depth > Result.Depth[Index] * 1.002 + 2.0)
				{
					continue;
				}
				FLinearColor Blended = Result.LitColor[Index] * (1.0f - Coverage) + Color * Coverage;
				Blended.A = 1.0f;
				Result.LitColor[Index] = Blended;
				Result.BaseColor[Index] = Blended;
			}
		}
		stbtt_FreeBitmap(Bitmap, nullptr);
		int Advance = 0, Bearing = 0;
		stbtt_GetCodepointHMetrics(&Font.Info, int(Char), &Advance, &Bearing);
		PenX += Advance * Scale;
	}
}
