/*
 * Provides the shared empty widget, the empty children list, the named visibility constants and
 * their text names. The empty widget reports no size, draws nothing and is invisible to hit tests,
 * and it stands in wherever a widget reference is needed but no child exists.
 */
#include "Layout/Children.h"
#include "Layout/ArrangedChildren.h"
#include "Layout/Visibility.h"
#include "Widgets/SLeafWidget.h"

namespace
{
	/** The empty widget: no size, nothing drawn, never hit. */
	class SNullWidgetContent : public SLeafWidget
	{
	public:
		// SelfHitTestInvisible keeps the empty widget from taking pointer events.
		SNullWidgetContent() { Visibility = EVisibility::SelfHitTestInvisible; }

	protected:
		virtual FVector2D ComputeDesiredSize(float) const override { return FVector2D(0, 0); }
		virtual int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&,
		                      int32 LayerId, const FWidgetStyle&, bool) const override
		{
			// Returning the incoming layer unchanged tells the parent that nothing was drawn.
			return LayerId;
		}
	};

	TSharedRef<SWidget> MakeNullWidget()
	{
		TSharedRef<SWidget> Widget = MakeShared<SNullWidgetContent>();
		Widget->SetDebugInfo("SNullWidget", __FILE__, __LINE__);
		return Widget;
	}
} // namespace

// The shared empty widget is built during static initialization, before any widget code runs.
TSharedRef<SWidget> SNullWidget::NullWidget = MakeNullWidget();
FNoChildren FNoChildren::NoChildrenInstance;

TSharedRef<SWidget> FNoChildren::GetChildAt(int32)
{
	// An empty child list has no valid index, so any call here fails the check; the empty widget
	// is returned only so the function still has a reference to give back.
	check(false);
	return SNullWidget::NullWidget;
}

TSharedRef<const SWidget> FNoChildren::GetChildAt(int32) const
{
	check(false);
	return SNullWidget::NullWidget;
}

void FArrangedChildren::AddWidget(const FArrangedWidget& InWidget)
{
	// The arranged entry takes its visibility from the widget itself.
	AddWidget(InWidget.Widget->GetVisibility(), InWidget);
}

const EVisibility EVisibility::Visible(EVisibility::EValue::Visible);
const EVisibility EVisibility::Collapsed(EVisibility::EValue::Collapsed);
const EVisibility EVisibility::Hidden(EVisibility::EValue::Hidden);
const EVisibility EVisibility::HitTestInvisible(EVisibility::EValue::HitTestInvisible);
const EVisibility EVisibility::SelfHitTestInvisible(EVisibility::EValue::SelfHitTestInvisible);
const EVisibility EVisibility::All(EVisibility::EValue::All);

FString EVisibility::ToString() const
{
	switch (Value)
	{
	case EValue::Visible:
		return TEXT("Visible");
	case EValue::Collapsed:
		return TEXT("Collapsed");
	case EValue::Hidden:
		return TEXT("Hidden");
	case EValue::HitTestInvisible:
		return TEXT("HitTestInvisible");
	case EValue::SelfHitTestInvisible:
		return TEXT("SelfHitTestInvisible");
	default:
		// Any value not listed above is named "All".
		return TEXT("All");
	}
}
