/*
 * Records boxes and text as draw elements in a window's list, where each element carries the clip
 * rectangle in force when it was added. The clip stack starts with the whole window, and each push
 * intersects with the current top, so nested clips can only shrink.
 */
#include "Rendering/DrawElements.h"

void FSlateDrawElement::MakeBox(FSlateWindowElementList& ElementList, int32 InLayer,
                                const FPaintGeometry& PaintGeometry, const FSlateBrush* InBrush,
                                ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	// A null brush, or one set to draw nothing, adds no element.
	if (!InBrush || InBrush->DrawAs == ESlateBrushDrawType::NoDrawType)
	{
		return;
	}
	FSlateDrawElement Element;
	Element.Kind = EKind::Box;
	Element.Layer = InLayer;
	Element.Geometry = PaintGeometry;
	Element.Brush = *InBrush;
	Element.Tint = InTint;
	Element.Effects = InDrawEffects;
	ElementList.Add(std::move(Element));
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& ElementList, int32 InLayer,
                                 const FPaintGeometry& PaintGeometry, const FString& InText,
                                 const FSlateFontInfo& InFontInfo, ESlateDrawEffect InDrawEffects,
                                 const FLinearColor& InTint)
{
	// Empty text adds no element.
	if (InText.IsEmpty())
	{
		return;
	}
	FSlateDrawElement Element;
	Element.Kind = EKind::Text;
	Element.Layer = InLayer;
	Element.Geometry = PaintGeometry;
	Element.Text = InText;
	Element.Font = InFontInfo;
	Element.Tint = InTint;
	Element.Effects = InDrawEffects;
	ElementList.Add(std::move(Element));
}

FSlateWindowElementList::FSlateWindowElementList(const FVector2D& InWindowSize) : WindowSize(InWindowSize)
{
	ClipStack.Add(FSlateRect(FVector2D(0, 0), InWindowSize));
}

void FSlateWindowElementList::PushClip(const FSlateRect& Rect)
{
	// For example, with a 800×600 window, pushing (700,500)-(900,700) leaves (700,500)-(800,600)
	// on the stack.
	ClipStack.Add(ClipStack.Last().IntersectionWith(Rect));
}

void FSlateWindowElementList::PopClip()
{
	// The window-sized base entry is never popped, so Last always has a clip to read.
	check(ClipStack.Num() > 1);
	ClipStack.Pop();
}

void FSlateWindowElementList::Add(FSlateDrawElement&& Element)
{
	// The element takes the clip rectangle on top of the stack at the moment it is added, not at
	// draw time.
	Element.ClipRect = ClipStack.Last();
	Elements.Add(std::move(Element));
}
