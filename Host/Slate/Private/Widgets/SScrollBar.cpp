/*
 * Scroll bar whose state is two fractions of the content: where the view starts (OffsetFraction)
 * and how much of it is visible (ThumbSizeFraction). The owner pushes them with SetState;
 * GetThumbRect maps them onto the padded track for hit testing, dragging and painting. A left
 * press starts a drag and captures the mouse, each move turns the pointer position back into an
 * offset reported through OnUserScrolled, and release ends the drag.
 */
#include "Widgets/Layout/SScrollBar.h"
#include "Styling/AppStyle.h"

void SScrollBar::Construct(const FArguments& InArgs)
{
	// Without an explicit style the application's "Scrollbar" style is used.
	Style = InArgs._Style ? InArgs._Style : &FAppStyle::Get().GetWidgetStyle<FScrollBarStyle>(TEXT("Scrollbar"));
	OnUserScrolled = InArgs._OnUserScrolled;
	bAlwaysShow = InArgs._AlwaysShowScrollbar;
	Orientation = InArgs._Orientation;
	Thickness = InArgs._Thickness;
	Padding = InArgs._Padding;
}

void SScrollBar::SetState(float InOffsetFraction, float InThumbSizeFraction)
{
	ThumbSizeFraction = FMath::Clamp(InThumbSizeFraction, 0.f, 1.f);
	// Keeps 0 <= thumb <= 1 and 0 <= offset <= 1 - thumb. Example: thumb 0.25, offset 0.9 clamps
	// the offset to 0.75.
	OffsetFraction = FMath::Clamp(InOffsetFraction, 0.f, 1.f - ThumbSizeFraction);
}

FSlateRect SScrollBar::GetThumbRect(const FVector2D& LocalSize) const
{
	const bool bVertical = Orientation == Orient_Vertical;
	const float L = Padding.Left, T = Padding.Top;
	const float W = float(LocalSize.X) - Padding.Left - Padding.Right;
	const float H = float(LocalSize.Y) - Padding.Top - Padding.Bottom;
	const float Track = bVertical ? H : W;
	// Minimum thumb length of 8 units unless the track itself is shorter. Example: track 100,
	// fraction 0.05 gives 8 instead of 5.
	const float ThumbLength = FMath::Max(Track * ThumbSizeFraction, FMath::Min(Track, 8.f));
	// Offset is rescaled from 0..(1 - thumb) onto the free track, so a thumb lengthened to the
	// minimum still reaches the end. Example: track 100, thumb 0.25 (length 25), offset 0.75 gives
	// start 75. A full-size thumb starts at 0.
	const float Start =
	    (Track - ThumbLength) * (ThumbSizeFraction < 1.f ? OffsetFraction / (1.f - ThumbSizeFraction) : 0.f);
	return bVertical ? FSlateRect(L, T + Start, L + W, T + Start + ThumbLength)
	                 : FSlateRect(L + Start, T, L + Start + ThumbLength, T + H);
}

FVector2D SScrollBar::ComputeDesiredSize(float) const
{
	// Only the thickness across the bar is requested; its length along the track comes from the
	// parent.
	const FVector2D Thick = Thickness.Get(FVector2D(Style->Thickness, Style->Thickness));
	return Orientation == Orient_Vertical
	           ? FVector2D(Thick.X + Padding.Left + Padding.Right, Padding.Top + Padding.Bottom)
	           : FVector2D(Padding.Left + Padding.Right, Thick.Y + Padding.Top + Padding.Bottom);
}

FReply SScrollBar::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsNeeded())
	{
		return FReply::Unhandled();
	}
	const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
	const FSlateRect Thumb = GetThumbRect(MyGeometry.GetLocalSize());
	const bool bVertical = Orientation == Orient_Vertical;
	// A press on the track grabs the thumb at its middle so it centres under the pointer; a press
	// on the thumb keeps the grabbed point under the pointer.
	if (!Thumb.ContainsPoint(Local))
	{
		// A press on the track centres the thumb there, then drags it.
		const float Half = float(bVertical ? Thumb.GetSize().Y : Thumb.GetSize().X) * 0.5f;
		DragGrabOffset = Half;
	}
	else
	{
		DragGrabOffset = float(bVertical ? Local.Y - Thumb.Top : Local.X - Thumb.Left);
	}
	bDragging = true;
	// Applying the move now makes a track click jump at once rather than on the next mouse move.
	OnMouseMove(MyGeometry, MouseEvent);
	// Capture keeps move and release events coming while the pointer leaves the bar.
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SScrollBar::OnMouseButtonUp(const FGeometry&, const FPointerEvent&)
{
	if (!bDragging)
	{
		return FReply::Unhandled();
	}
	bDragging = false;
	return FReply::Handled().ReleaseMouseCapture();
}

FReply SScrollBar::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bDragging)
	{
		return FReply::Unhandled();
	}
	const bool bVertical = Orientation == Orient_Vertical;
	const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
	const FVector2D Size = MyGeometry.GetLocalSize();
	const float Track =
	    bVertical ? float(Size.Y) - Padding.Top - Padding.Bottom : float(Size.X) - Padding.Left - Padding.Right;
	const float ThumbLength = float(bVertical ? GetThumbRect(Size).GetSize().Y : GetThumbRect(Size).GetSize().X);
	// Leading edge of the thumb relative to the track start.
	const float Start = float(bVertical ? Local.Y - Padding.Top : Local.X - Padding.Left) - DragGrabOffset;
	// Floored at 1 so a thumb that fills the track does not divide by zero. Example: track 100,
	// thumb 25, pointer 50, grab 12.5 gives 37.5/75 = 0.5, times 0.75 = offset 0.375.
	const float Movable = FMath::Max(1.f, Track - ThumbLength);
	const float NewOffset = FMath::Clamp(Start / Movable, 0.f, 1.f) * (1.f - ThumbSizeFraction);
	SetState(NewOffset, ThumbSizeFraction);
	// Reports the value after SetState clamping.
	OnUserScrolled.ExecuteIfBound(OffsetFraction);
	return FReply::Handled();
}

int32 SScrollBar::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool) const
{
	// Draws nothing and consumes no layer when scrolling is not needed, unless always-show is set.
	if (!IsNeeded() && !bAlwaysShow)
	{
		return LayerId;
	}
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FSlateBrush& Track =
	    Orientation == Orient_Vertical ? Style->VerticalBackgroundImage : Style->HorizontalBackgroundImage;
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Track,
	                           ESlateDrawEffect::None, Tint);
	const FSlateRect Thumb = GetThumbRect(Size);
	// Priority: dragged, then hovered, then normal.
	const FSlateBrush& ThumbBrush = bDragging     ? Style->DraggedThumbImage
	                                : IsHovered() ? Style->HoveredThumbImage
	                                              : Style->NormalThumbImage;
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
	                           AllottedGeometry.ToPaintGeometry(Thumb.GetSize(), Thumb.GetTopLeft()), &ThumbBrush,
	                           ESlateDrawEffect::None, Tint);
	return LayerId + 1;
}
