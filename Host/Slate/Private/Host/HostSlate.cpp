// FHostSlate: layout passes, queries over the drawn tree, ticks and painting.

#include "Host/HostSlate.h"
#include "Application/SlateApplicationBase.h"
#include "Host/HostSlateRenderer.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// Inherit and OnDemand leave the clip as it is; every other clipping mode clips the children
	// to the widget's bounds.
	bool ClipsChildren(const SWidget& Widget)
	{
		const EWidgetClipping Clipping = Widget.GetClipping();
		return Clipping != EWidgetClipping::Inherit && Clipping != EWidgetClipping::OnDemand;
	}

	/** Visits drawn widgets depth first, parents before children, with the clip in force for each. */
	template <typename FuncType> void Walk(const FArrangedWidget& Node, const FSlateRect& Clip, FuncType&& Visit)
	{
		// A hidden widget is not visited, and neither is its whole subtree.
		if (!Node.Widget->GetVisibility().IsVisible())
		{
			return;
		}
		Visit(Node, Clip);
		FArrangedChildren Children(EVisibility::Visible);
		Node.Widget->ArrangeChildren(Node.Geometry, Children);
		const FSlateRect ChildClip =
		    ClipsChildren(*Node.Widget) ? Clip.IntersectionWith(Node.Geometry.GetLayoutBoundingRect()) : Clip;
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			Walk(Children[Index], ChildClip, Visit);
		}
	}

	bool CollectPathTo(const FArrangedWidget& Node, const SWidget* Target, TArray<FArrangedWidget>& Path)
	{
		if (!Node.Widget->GetVisibility().IsVisible())
		{
			return false;
		}
		// The path grows while descending and is popped at dead ends, so on success it runs from
		// the root to the target inclusive.
		Path.Add(Node);
		if (&Node.Widget.Get() == Target)
		{
			return true;
		}
		FArrangedChildren Children(EVisibility::Visible);
		Node.Widget->ArrangeChildren(Node.Geometry, Children);
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			if (CollectPathTo(Children[Index], Target, Path))
			{
				return true;
			}
		}
		Path.Pop();
		return false;
	}
} // namespace

FHostSlate::FHostSlate(TSharedRef<SWidget> InRoot, const FVector2D& InSize) : Root(InRoot), Size(InSize) {}

FHostSlate::~FHostSlate() = default;

void FHostSlate::Layout()
{
	const FArrangedWidget RootNode(Root, FGeometry::MakeRoot(Size));
	// The prepass and geometry caching run twice, so the second prepass sees the geometry cached
	// by the first.
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		Root->SlatePrepass(1.f);
		Walk(RootNode, FSlateRect(FVector2D(0, 0), Size),
		     [](const FArrangedWidget& Node, const FSlateRect&) { Node.Widget->HostSetCachedGeometry(Node.Geometry); });
	}
}

TArray<FArrangedWidget> FHostSlate::GetArrangedWidgets()
{
	Layout();
	TArray<FArrangedWidget> Result;
	Walk(FArrangedWidget(Root, FGeometry::MakeRoot(Size)), FSlateRect(FVector2D(0, 0), Size),
	     [&Result](const FArrangedWidget& Node, const FSlateRect&) { Result.Add(Node); });
	return Result;
}

bool FHostSlate::GetGeometry(const TSharedRef<SWidget>& Widget, FGeometry& OutGeometry)
{
	// Every query lays out and walks the whole tree again; the widget is matched by address, and
	// the first hit in parent-before-child order wins.
	for (const FArrangedWidget& Arranged : GetArrangedWidgets())
	{
		if (&Arranged.Widget.Get() == &Widget.Get())
		{
			OutGeometry = Arranged.Geometry;
			return true;
		}
	}
	return false;
}

FSlateRect FHostSlate::GetRect(const TSharedRef<SWidget>& Widget)
{
	FGeometry Geometry;
	// A widget that is not drawn gives the empty rect (0, 0, 0, 0).
	return GetGeometry(Widget, Geometry) ? Geometry.GetLayoutBoundingRect() : FSlateRect(0, 0, 0, 0);
}

TArray<TSharedRef<SWidget>> FHostSlate::FindWidgetsByType(const FString& TypeName)
{
	TArray<TSharedRef<SWidget>> Result;
	for (const FArrangedWidget& Arranged : GetArrangedWidgets())
	{
		// The type name must match exactly, case included, as in "SButton".
		if (Arranged.Widget->GetTypeAsString().Equals(TypeName, ESearchCase::CaseSensitive))
		{
			Result.Add(Arranged.Widget);
		}
	}
	return Result;
}

TSharedPtr<SWidget> FHostSlate::FindWidgetByType(const FString& TypeName, int32 Index)
{
	TArray<TSharedRef<SWidget>> All = FindWidgetsByType(TypeName);
	// Index counts matches from 0 in parent-before-child order; an index out of range gives null.
	return All.IsValidIndex(Index) ? TSharedPtr<SWidget>(All[Index]) : TSharedPtr<SWidget>();
}

TSharedPtr<STextBlock> FHostSlate::FindText(const FString& Text, int32 Index)
{
	for (const TSharedRef<STextBlock>& Block : FindWidgets<STextBlock>())
	{
		// Index is decremented only for exact matches, so Index 1 returns the second block whose
		// text equals Text.
		if (Block->GetText().ToString().Equals(Text, ESearchCase::CaseSensitive) && Index-- == 0)
		{
			return Block;
		}
	}
	return nullptr;
}

TSharedPtr<STextBlock> FHostSlate::FindTextContaining(const FString& Part)
{
	for (const TSharedRef<STextBlock>& Block : FindWidgets<STextBlock>())
	{
		// Returns the first drawn block whose text contains Part, case-sensitively.
		if (Block->GetText().ToString().Contains(Part, ESearchCase::CaseSensitive))
		{
			return Block;
		}
	}
	return nullptr;
}

TSharedPtr<SButton> FHostSlate::FindButtonWithText(const FString& Text)
{
	TSharedPtr<STextBlock> Block = FindText(Text);
	if (!Block)
	{
		return nullptr;
	}
	TArray<FArrangedWidget> Path = PathTo(Block.Get());
	// Walks back from the text block toward the root, so the nearest enclosing button wins.
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		// The cast goes through the underlying std::shared_ptr, and the returned pointer shares
		// ownership with the widget's existing owners.
		if (std::shared_ptr<SButton> Button = std::dynamic_pointer_cast<SButton>(Path[Index].Widget.GetStd()))
		{
			return TSharedPtr<SButton>(SharedPointerInternals::FFromStd(), Button);
		}
	}
	return nullptr;
}

TArray<FString> FHostSlate::GetAllTexts()
{
	TArray<FString> Result;
	for (const TSharedRef<STextBlock>& Block : FindWidgets<STextBlock>())
	{
		Result.Add(Block->GetText().ToString());
	}
	return Result;
}

TArray<FArrangedWidget> FHostSlate::PathTo(const SWidget* Widget)
{
	TArray<FArrangedWidget> Path;
	if (Widget)
	{
		Layout();
		// When the widget is not drawn, CollectPathTo pops every entry and the path comes back
		// empty.
		CollectPathTo(FArrangedWidget(Root, FGeometry::MakeRoot(Size)), Widget, Path);
	}
	return Path;
}

void FHostSlate::Tick(float DeltaSeconds)
{
	Layout();
	const double Now = FSlateApplicationBase::GetCurrentTime();
	Walk(FArrangedWidget(Root, FGeometry::MakeRoot(Size)), FSlateRect(FVector2D(0, 0), Size),
	     [Now, DeltaSeconds](const FArrangedWidget& Node, const FSlateRect&)
	     {
		     Node.Widget->HostSetCachedGeometry(Node.Geometry);
		     // Every visible widget gets its geometry cached, but only widgets that can tick are
		     // ticked.
		     if (Node.Widget->GetCanTick())
		     {
			     Node.Widget->Tick(Node.Geometry, Now, DeltaSeconds);
		     }
	     });
}

FHostSlateImage FHostSlate::Paint(const FColor& Background)
{
	Layout();
	FSlateWindowElementList Elements(Size);
	const FGeometry RootGeometry = FGeometry::MakeRoot(Size);
	Root->Paint(FPaintArgs(FSlateApplicationBase::GetCurrentTime(), 0.f), RootGeometry,
	            RootGeometry.GetLayoutBoundingRect(), Elements, 0, FWidgetStyle(), true);
	// The size is truncated to whole pixels, so a width of 99.7 gives a 99-pixel image.
	return FHostSlateRenderer::Render(Elements, int32(Size.X), int32(Size.Y), Background);
}

bool FHostSlate::PaintToPng(const FString& Path, const FColor& Background)
{
	return Paint(Background).SavePng(Path);
}

FColor FHostSlate::GetPixel(int32 X, int32 Y)
{
	// Each pixel query repaints the whole tree with the default background.
	return Paint().GetPixel(X, Y);
}
