/*
 * Rasterises a list of Slate draw elements into a CPU image. Render starts from an image filled
 * with the background colour and walks the elements in list order, so later elements blend over
 * earlier ones. Each element gets an FCanvas whose clip is its clip rect cut to the image bounds.
 * Text goes to DrawText; brushes branch on DrawAs to a rounded box, a border, a sampled image or a
 * flat fill. Images named by path are loaded once into a mutex-guarded cache shared across calls
 * until FlushImageCache empties it, while textures tied to resource objects come from
 * FHostSlateTextures.
 */
#include "Host/HostSlateRenderer.h"
#include "../Fonts/HostSlateFontFaces.h"
#include "Host/HostSlateTextures.h"
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace
{
	// Guards GImages for both FindImage and FlushImageCache.
	std::mutex GImageMutex;
	// Keyed by image path. An image that failed to load stays cached with zero width, so a bad
	// path is tried only once until the cache is flushed.
	std::map<std::wstring, std::shared_ptr<FHostSlateImage>> GImages;

	std::shared_ptr<FHostSlateImage> FindImage(const FString& Path)
	{
		std::lock_guard<std::mutex> Lock(GImageMutex);
		// operator[] inserts an empty slot the first time a path is seen, which is what triggers
		// the load below.
		auto& Slot = GImages[std::wstring(*Path)];
		if (!Slot)
		{
			Slot = std::make_shared<FHostSlateImage>();
			// Whether the load worked is judged only by the width check on the return, not by
			// anything this call reports.
			FHostSlateImage::LoadImage(Path, *Slot);
		}
		// A zero-width image counts as missing and yields null so that callers draw nothing, while
		// its entry stays in the cache.
		return Slot->GetWidth() > 0 ? Slot : nullptr;
	}

	/** Fraction of the pixel span [P, P + 1) inside [Lo, Hi). */
	float SpanCoverage(float P, float Lo, float Hi)
	{
		// Example: P = 3, Lo = 3.25, Hi = 10 gives min(4, 10) - max(3, 3.25) = 0.75. A pixel
		// wholly outside the range gives a negative value, which is clamped to 0.
		return FMath::Clamp(FMath::Min(P + 1.f, Hi) - FMath::Max(P, Lo), 0.f, 1.f);
	}

	// Pairs the target image with the clip for one element. Image is a reference, so a canvas must
	// not outlive the image that Render builds.
	struct FCanvas
	{
		FHostSlateImage& Image;
		FSlateRect Clip;

		/** Visits the pixels that a rectangle touches, clipped. */
		template <typename FuncType> void ForPixels(float L, float T, float R, float B, FuncType&& Func)
		{
			// The element rect is cut to the clip first, so fractional clip edges also reduce
			// coverage.
			const FSlateRect Area = FSlateRect(L, T, R, B).IntersectionWith(Clip);
			// floor on the low edges and ceil on the high ones (with X1 and Y1 exclusive) visit
			// partly covered edge pixels too. Example: Left 2.3 and Right 5.5 visit X = 2 to 5.
			// The Max and Min also keep indices inside the image.
			const int32 X0 = FMath::Max(0, int32(std::floor(Area.Left)));
			const int32 Y0 = FMath::Max(0, int32(std::floor(Area.Top)));
			const int32 X1 = FMath::Min(Image.GetWidth(), int32(std::ceil(Area.Right)));
			const int32 Y1 = FMath::Min(Image.GetHeight(), int32(std::ceil(Area.Bottom)));
			for (int32 Y = Y0; Y < Y1; ++Y)
			{
				// Vertical coverage depends only on the row, so it is computed once per row.
				const float CY = SpanCoverage(float(Y), Area.Top, Area.Bottom);
				for (int32 X = X0; X < X1; ++X)
				{
					// Coverage is the product of the two spans. Example: a corner pixel half
					// covered each way gets 0.5 * 0.5 = 0.25.
					Func(X, Y, SpanCoverage(float(X), Area.Left, Area.Right) * CY);
				}
			}
		}
	};

	/** How far a point is inside a rounded rectangle, in pixels (negative outside). */
	float RoundedInside(float PX, float PY, float L, float T, float R, float B, const FVector4& Radii)
	{
		// Returns a signed distance. DrawRoundedBox turns it into antialiased coverage and also
		// uses it to pick the outline band.
		const float W = R - L;
		const float H = B - T;
		// Each radius is capped at half the shorter side, so two corners on the same side can
		// never overlap.
		const float MaxRadius = FMath::Min(W, H) * 0.5f;
		const float CornerRadius[4] = {FMath::Min(float(Radii.X), MaxRadius), FMath::Min(float(Radii.Y), MaxRadius),
		                               FMath::Min(float(Radii.Z), MaxRadius), FMath::Min(float(Radii.W), MaxRadius)};
		const bool bLeft = PX < L + W * 0.5f;
		const bool bTop = PY < T + H * 0.5f;
		// Corner order follows the Radii components: 0 top-left, 1 top-right, 2 bottom-right, 3
		// bottom-left. The point picks the corner of the quadrant it lies in.
		const int32 Corner = bTop ? (bLeft ? 0 : 1) : (bLeft ? 3 : 2);
		const float Rad = CornerRadius[Corner];
		const float CX = bLeft ? L + Rad : R - Rad;
		const float CY = bTop ? T + Rad : B - Rad;
		const bool bInCornerX = bLeft ? PX < CX : PX > CX;
		const bool bInCornerY = bTop ? PY < CY : PY > CY;
		// Only a point inside the corner's square (beyond the arc centre on both axes) is measured
		// against the arc. Example: L = T = 0, Rad 4, point (0.5, 0.5): 4 - sqrt(3.5² + 3.5²) ≈
		// -0.95, so it is outside.
		if (Rad > 0 && bInCornerX && bInCornerY)
		{
			return Rad - std::sqrt((PX - CX) * (PX - CX) + (PY - CY) * (PY - CY));
		}
		// Anywhere else the distance to the nearest straight edge is used.
		return FMath::Min(FMath::Min(PX - L, R - PX), FMath::Min(PY - T, B - PY));
	}

	void DrawRoundedBox(FCanvas& Canvas, const FSlateDrawElement& Element, const FLinearColor& Fill,
	                    const FLinearColor& Outline)
	{
		const FVector2D Pos = Element.Geometry.DrawPosition;
		const FVector2D Size = Element.Geometry.DrawSize;
		const float Scale = Element.Geometry.DrawScale;
		const float L = float(Pos.X), T = float(Pos.Y), R = float(Pos.X + Size.X), B = float(Pos.Y + Size.Y);
		const FSlateBrushOutlineSettings& Settings = Element.Brush.OutlineSettings;
		// Corner radii are given in brush units and are scaled to draw space.
		FVector4 Radii = Settings.CornerRadii * double(Scale);
		if (Settings.RoundingType == ESlateBrushRoundingType::HalfHeightRadius)
		{
			// The half-height radius comes from the already scaled draw size, so it is not
			// multiplied by Scale again.
			const double Half = (B - T) * 0.5;
			Radii = FVector4(Half, Half, Half, Half);
		}
		const float OutlineWidth = Settings.Width * Scale;
		const FColor FillColor = Fill.ToFColorSRGB();
		const FColor OutlineColor = Outline.ToFColorSRGB();
		// The coverage from ForPixels is ignored here; antialiasing comes from the signed distance
		// instead.
		Canvas.ForPixels(L, T, R, B,
		                 [&](int32 X, int32 Y, float)
		                 {
			                 const float Inside = RoundedInside(X + 0.5f, Y + 0.5f, L, T, R, B, Radii);
			                 // A pixel centre lying on the edge gets 0.5 and one a full pixel
			                 // inside gets 1. Example: Inside = -0.25 gives 0.25.
			                 const float Coverage = FMath::Clamp(Inside + 0.5f, 0.f, 1.f);
			                 if (Coverage <= 0)
				                 return;
			                 // The outline lies inside the box bounds, covering a band
			                 // OutlineWidth deep. The switch between outline and fill is hard,
			                 // with no blend between the two colours.
			                 if (OutlineWidth > 0 && Inside < OutlineWidth)
			                 {
				                 Canvas.Image.BlendPixel(X, Y, OutlineColor, Coverage);
			                 }
			                 else
			                 {
				                 Canvas.Image.BlendPixel(X, Y, FillColor, Coverage);
			                 }
		                 });
	}

	void DrawImage(FCanvas& Canvas, const FSlateDrawElement& Element, const FHostSlateImage& Source,
	               const FLinearColor& Tint)
	{
		const FVector2D Pos = Element.Geometry.DrawPosition;
		const FVector2D Size = Element.Geometry.DrawSize;
		// An empty size is rejected here because the sampling below divides by Size.
		if (Size.X <= 0 || Size.Y <= 0)
			return;
		Canvas.ForPixels(float(Pos.X), float(Pos.Y), float(Pos.X + Size.X), float(Pos.Y + Size.Y),
		                 [&](int32 X, int32 Y, float Coverage)
		                 {
			                 // Nearest sample at the pixel centre.
			                 const int32 SX = FMath::Clamp(int32((X + 0.5 - Pos.X) / Size.X * Source.GetWidth()), 0,
			                                               Source.GetWidth() - 1);
			                 const int32 SY = FMath::Clamp(int32((Y + 0.5 - Pos.Y) / Size.Y * Source.GetHeight()), 0,
			                                               Source.GetHeight() - 1);
			                 const FColor Texel = Source.GetPixel(SX, SY);
			                 FLinearColor Linear(Texel);
			                 // Alpha is set straight from the texel's byte as a 0..1 value.
			                 Linear.A = Texel.A / 255.f;
			                 // The tint multiplies every channel, alpha included, before
			                 // conversion back to sRGB bytes. The clip coverage then weights the
			                 // blend.
			                 Canvas.Image.BlendPixel(X, Y, (Linear * Tint).ToFColorSRGB(), Coverage);
		                 });
	}

	void DrawBorder(FCanvas& Canvas, const FSlateDrawElement& Element, const FColor& Color)
	{
		const FVector2D Pos = Element.Geometry.DrawPosition;
		const FVector2D Size = Element.Geometry.DrawSize;
		const FSlateBrush& Brush = Element.Brush;
		const float S = Element.Geometry.DrawScale;
		const float L = float(Pos.X), T = float(Pos.Y), R = float(Pos.X + Size.X), B = float(Pos.Y + Size.Y);
		// Margins are fractions of the brush's image size, scaled to draw space. Example:
		// Margin.Left 0.25, ImageSize.X 16, DrawScale 2 give 8 px.
		const float ML = float(Brush.Margin.Left * Brush.ImageSize.X) * S,
		            MR = float(Brush.Margin.Right * Brush.ImageSize.X) * S;
		const float MT = float(Brush.Margin.Top * Brush.ImageSize.Y) * S,
		            MB = float(Brush.Margin.Bottom * Brush.ImageSize.Y) * S;
		auto Fill = [&](float X0, float Y0, float X1, float Y1) {
			Canvas.ForPixels(X0, Y0, X1, Y1,
			                 [&](int32 X, int32 Y, float C) { Canvas.Image.BlendPixel(X, Y, Color, C); });
		};
		// The top and bottom strips span the full width, and the side strips fill only the height
		// between them, so no corner is blended twice. The centre is left undrawn.
		Fill(L, T, R, T + MT);
		Fill(L, B - MB, R, B);
		Fill(L, T + MT, L + ML, B - MB);
		Fill(R - MR, T + MT, R, B - MB);
	}

	void DrawText(FCanvas& Canvas, const FSlateDrawElement& Element, const FColor& Color)
	{
		// A typeface with no loaded face draws no text at all.
		const HostSlateFonts::FFace* Face = HostSlateFonts::FindFace(Element.Font.TypefaceFontName);
		if (!Face)
			return;
		const float Scale = Element.Geometry.DrawScale;
		const float PxScale = HostSlateFonts::PixelScale(*Face, Element.Font, Scale);
		// DrawPosition is the top of the line, so the baseline sits one scaled ascent below it.
		const float Baseline = float(Element.Geometry.DrawPosition.Y) + Face->Ascent * PxScale;
		float PenX = float(Element.Geometry.DrawPosition.X);
		const FString& Text = Element.Text;
		std::vector<unsigned char> Bitmap;
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			const int CodePoint = int(Text[Index]);
			int Advance = 0, Bearing = 0;
			stbtt_GetCodepointHMetrics(&Face->Info, CodePoint, &Advance, &Bearing);
			// The pen's fraction is handed to the rasteriser as a subpixel shift, and the glyph is
			// placed at the floored pen position. Example: PenX 12.3 gives ShiftX 0.3 and origin
			// 12 + X0.
			const float ShiftX = PenX - std::floor(PenX);
			int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
			stbtt_GetCodepointBitmapBoxSubpixel(&Face->Info, CodePoint, PxScale, PxScale, ShiftX, 0.f, &X0, &Y0, &X1,
			                                    &Y1);
			const int W = X1 - X0, H = Y1 - Y0;
			if (W > 0 && H > 0)
			{
				// assign zeroes the buffer for each glyph and reuses its storage across glyphs.
				Bitmap.assign(size_t(W) * H, 0);
				stbtt_MakeCodepointBitmapSubpixel(&Face->Info, Bitmap.data(), W, H, W, PxScale, PxScale, ShiftX, 0.f,
				                                  CodePoint);
				const int32 OX = int32(std::floor(PenX)) + X0;
				const int32 OY = int32(std::lround(Baseline)) + Y0;
				for (int Y = 0; Y < H; ++Y)
				{
					for (int X = 0; X < W; ++X)
					{
						const unsigned char Cov = Bitmap[size_t(Y) * W + X];
						// Glyphs bypass ForPixels, so clipping is tested here at each pixel
						// centre. Because Render cut the clip to the image, this also keeps writes
						// inside the image.
						if (Cov && Canvas.Clip.ContainsPoint(FVector2D(OX + X + 0.5, OY + Y + 0.5)))
						{
							Canvas.Image.BlendPixel(OX + X, OY + Y, Color, Cov / 255.f);
						}
					}
				}
			}
			// Advance is in font units; PxScale turns it into pixels.
			PenX += Advance * PxScale;
			if (Index + 1 < Text.Len())
			{
				// Kerning with the following character is added only when such a character exists.
				PenX += stbtt_GetCodepointKernAdvance(&Face->Info, CodePoint, int(Text[Index + 1])) * PxScale;
			}
		}
	}
} // namespace

FHostSlateImage FHostSlateRenderer::Render(const FSlateWindowElementList& Elements, int32 Width, int32 Height,
                                           const FColor& Background)
{
	// Every element is blended over this background; nothing is cleared between elements.
	FHostSlateImage Image(Width, Height, Background);
	for (const FSlateDrawElement& Element : Elements.GetElements())
	{
		// The clip is cut to the image bounds so that no drawing path writes outside the image.
		FCanvas Canvas{Image, Element.ClipRect.IntersectionWith(FSlateRect(0, 0, float(Width), float(Height)))};
		if (Element.Kind == FSlateDrawElement::EKind::Text)
		{
			// Text uses only the element's tint, never a brush.
			DrawText(Canvas, Element, Element.Tint.ToFColorSRGB());
			continue;
		}
		const FSlateBrush& Brush = Element.Brush;
		// Brush tint and element tint multiply, so an element alpha of 0.5 halves the brush's
		// opacity.
		const FLinearColor Tint = Brush.GetTint() * Element.Tint;
		switch (Brush.DrawAs)
		{
		case ESlateBrushDrawType::NoDrawType:
			break;
		case ESlateBrushDrawType::RoundedBox:
			// The outline keeps its own RGB and takes only the element's alpha.
			DrawRoundedBox(Canvas, Element, Tint,
			               Brush.OutlineSettings.Color.GetSpecifiedColor() * FLinearColor(1, 1, 1, Element.Tint.A));
			break;
		case ESlateBrushDrawType::Border:
			DrawBorder(Canvas, Element, Tint.ToFColorSRGB());
			break;
		default:
		{
			// A resource object takes precedence over a resource name; the flat fill below is used
			// only when there is neither.
			if (Brush.GetResourceObject())
			{
				// A texture that is gone draws nothing, as a released texture would.
				if (TSharedPtr<const FHostSlateImage> Pixels = FHostSlateTextures::Find(Brush.GetResourceObject()))
				{
					DrawImage(Canvas, Element, *Pixels, Tint);
				}
			}
			else if (!Brush.GetResourceName().IsNone())
			{
				// An image that cannot be read draws nothing, as a missing texture would.
				if (std::shared_ptr<FHostSlateImage> Source = FindImage(Brush.GetResourceName().ToString()))
				{
					DrawImage(Canvas, Element, *Source, Tint);
				}
			}
			else
			{
				// A brush with no image paints its tint as a solid rectangle using the ForPixels
				// coverage.
				const FColor Color = Tint.ToFColorSRGB();
				const FVector2D Pos = Element.Geometry.DrawPosition;
				const FVector2D Size = Element.Geometry.DrawSize;
				Canvas.ForPixels(float(Pos.X), float(Pos.Y), float(Pos.X + Size.X), float(Pos.Y + Size.Y),
				                 [&](int32 X, int32 Y, float C) { Image.BlendPixel(X, Y, Color, C); });
			}
			break;
		}
		}
	}
	return Image;
}

void FHostSlateRenderer::FlushImageCache()
{
	// Images already handed out stay alive through their shared pointers, and the next FindImage
	// for a path loads it again.
	std::lock_guard<std::mutex> Lock(GImageMutex);
	GImages.clear();
}
