/*
 * Implements the widget base. SlatePrepass measures the tree bottom-up and records each child's
 * parent. ArrangeChildren lays children out and then applies their render transforms. Paint wraps
 * each widget's OnPaint with visibility, opacity and clipping handling. Input handlers return
 * unhandled by default, and hover is only tracked as a flag. Prepass must run before arranging so
 * that DesiredSize is current, and the parent links it sets are what IsEnabledInTree follows.
 */
#include "Widgets/SWidget.h"
#include "Application/SlateApplicationBase.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

SWidget::SWidget() = default;
SWidget::~SWidget() = default;

void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& Args)
{
	ToolTipText = Args._ToolTipText;
	Visibility = Args._Visibility;
	EnabledState = Args._IsEnabled;
	Cursor = Args._Cursor;
	RenderTransform = Args._RenderTransform;
	RenderOpacity = Args._RenderOpacity;
	Clipping = Args._Clipping;
	Tag = Args._Tag;
}

void SWidget::SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 InLine)
{
	TypeName = FName(InType);
}

void SWidget::SlatePrepass(float InLayoutScaleMultiplier)
{
	// Collapsed widgets take no space, and their children are not measured.
	if (GetVisibility() == EVisibility::Collapsed)
	{
		DesiredSize = FVector2D(0, 0);
		return;
	}
	// Children are measured first and linked to this widget, so ComputeDesiredSize below reads
	// their fresh DesiredSize and IsEnabledInTree can walk upward.
	if (FChildren* Children = GetChildren())
	{
		for (int32 Index = 0; Index < Children->Num(); ++Index)
		{
			TSharedRef<SWidget> Child = Children->GetChildAt(Index);
			Child->AssignParentWidget(SharedThis(this));
			Child->SlatePrepass(InLayoutScaleMultiplier);
		}
	}
	DesiredSize = ComputeDesiredSize(InLayoutScaleMultiplier);
}

void SWidget::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	// Records where this call's entries begin, so transforms touch only the children added now and
	// not entries already in the list.
	const int32 First = ArrangedChildren.Num();
	OnArrangeChildren(AllottedGeometry, ArrangedChildren);
	// Render transforms apply after layout, so every pass that walks arranged children sees them.
	for (int32 Index = First; Index < ArrangedChildren.Num(); ++Index)
	{
		FArrangedWidget& Child = ArrangedChildren[Index];
		const TOptional<FSlateRenderTransform> Transform = Child.Widget->GetRenderTransform();
		// Identity transforms are skipped. Otherwise only translation and scale are used: the
		// translation is scaled by the child's layout scale and added to its position, and the two
		// scales multiply; e.g. a layout scale of 2 with a translation of (10,0) moves the child
		// 20 units right.
		if (Transform.IsSet() && !Transform.GetValue().IsIdentity())
		{
			FGeometry& G = Child.Geometry;
			G = FGeometry(G.GetAbsolutePosition() + Transform.GetValue().GetTranslation() * double(G.GetScale()),
			              G.GetLocalSize(), G.GetScale() * Transform.GetValue().GetScale());
		}
	}
}

int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                     FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                     bool bParentEnabled) const
{
	// A widget whose visibility is not drawn paints nothing and returns the layer it was given.
	if (!GetVisibility().IsVisible())
	{
		return LayerId;
	}
	// Keeps the geometry this widget was last painted with.
	CachedGeometry = AllottedGeometry;
	FWidgetStyle ContentStyle = InWidgetStyle;
	// Render opacity multiplies into the inherited tint, so nested opacities compound; e.g. 0.5
	// inside 0.5 paints at 0.25.
	ContentStyle.BlendColorAndOpacityTint(FLinearColor(1, 1, 1, RenderOpacity));

	// Inherit and OnDemand push no clip; every other clipping mode clips to the layout bounds.
	const bool bClips = Clipping != EWidgetClipping::Inherit && Clipping != EWidgetClipping::OnDemand;
	if (bClips)
	{
		OutDrawElements.PushClip(AllottedGeometry.GetLayoutBoundingRect());
	}
	// A clipping widget passes down the overlap of the incoming culling rect and its own bounds.
	const FSlateRect CullingRect =
	    bClips ? MyCullingRect.IntersectionWith(AllottedGeometry.GetLayoutBoundingRect()) : MyCullingRect;
	const int32 MaxLayer =
	    OnPaint(Args, AllottedGeometry, CullingRect, OutDrawElements, LayerId, ContentStyle, bParentEnabled);
	// This pop matches the push above, so the clip stack is balanced again for siblings painted
	// later.
	if (bClips)
	{
		OutDrawElements.PopClip();
	}
	return MaxLayer;
}

int32 SWidget::PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren,
                                     const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
                                     int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	int32 MaxLayer = LayerId;
	const bool bEnabled = ShouldBeEnabled(bParentEnabled);
	for (int32 Index = 0; Index < ArrangedChildren.Num(); ++Index)
	{
		const FArrangedWidget& Child = ArrangedChildren[Index];
		// Every child starts at the same LayerId, unlike overlay stacking, so siblings may share
		// layers; the result is the highest layer any child reached.
		const int32 ChildMax =
		    Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bEnabled);
		MaxLayer = FMath::Max(MaxLayer, ChildMax);
	}
	return MaxLayer;
}

void SWidget::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) {}

FReply SWidget::OnMouseButtonDown(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}

FReply SWidget::OnMouseButtonUp(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}

FReply SWidget::OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}

FReply SWidget::OnMouseMove(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}

FReply SWidget::OnMouseWheel(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}

void SWidget::OnMouseEnter(const FGeometry&, const FPointerEvent&)
{
	// Hover is stored only as a flag; entering and leaving produce no reply.
	bIsHovered = true;
}

void SWidget::OnMouseLeave(const FPointerEvent&)
{
	bIsHovered = false;
}

void SWidget::OnMouseCaptureLost() {}

FCursorReply SWidget::OnCursorQuery(const FGeometry&, const FPointerEvent&) const
{
	const TOptional<EMouseCursor::Type> Wanted = GetCursor();
	// An unset cursor attribute returns unhandled, leaving the choice to the parent.
	return Wanted.IsSet() ? FCursorReply::Cursor(Wanted.GetValue()) : FCursorReply::Unhandled();
}

FReply SWidget::OnKeyDown(const FGeometry&, const FKeyEvent&)
{
	return FReply::Unhandled();
}

FReply SWidget::OnKeyUp(const FGeometry&, const FKeyEvent&)
{
	return FReply::Unhandled();
}

FReply SWidget::OnKeyChar(const FGeometry&, const FCharacterEvent&)
{
	return FReply::Unhandled();
}

FReply SWidget::OnFocusReceived(const FGeometry&, const FFocusEvent&)
{
	return FReply::Unhandled();
}

void SWidget::OnFocusLost(const FFocusEvent&) {}

bool SWidget::HasMouseCapture() const
{
	return FSlateApplicationBase::DoesWidgetHaveMouseCapture(this);
}

bool SWidget::HasKeyboardFocus() const
{
	// Compares raw pointers, so only this exact instance counts as focused.
	return FSlateApplicationBase::GetKeyboardFocusedWidget().Get() == this;
}

bool SWidget::IsEnabledInTree() const
{
	// Walks up through the parent links set during prepass. The first disabled widget on the chain
	// makes the result false, and reaching a widget with no parent gives true.
	for (const SWidget* Widget = this; Widget;)
	{
		if (!Widget->IsEnabled())
		{
			return false;
		}
		TSharedPtr<SWidget> Parent = Widget->GetParentWidget();
		Widget = Parent.Get();
	}
	return true;
}
