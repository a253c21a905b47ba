/*
 * Implements the window widget. Construct stores the title, size and chrome flags, and places the
 * content in the single child slot. OnPaint draws a border background under that content.
 * RequestDestroyWindow notifies the window's closed delegate and then a process-wide destroy hook
 * installed through HostSetDestroyHook.
 */
#include "Widgets/SWindow.h"
#include "Styling/AppStyle.h"

namespace
{
	TFunction<void(const TSharedRef<SWindow>&)>& DestroyHook()
	{
		// The function-local static is created on first use and is shared by every window.
		static TFunction<void(const TSharedRef<SWindow>&)> Hook;
		return Hook;
	}
} // namespace

SWindow::SWindow() = default;

void SWindow::Construct(const FArguments& InArgs)
{
	Title = InArgs._Title;
	ClientSize = InArgs._ClientSize;
	SizingRule = InArgs._SizingRule;
	bSupportsMaximize = InArgs._SupportsMaximize;
	bSupportsMinimize = InArgs._SupportsMinimize;
	bHasCloseButton = InArgs._HasCloseButton;
	ChildSlot[InArgs._Content.Widget];
}

void SWindow::RequestDestroyWindow()
{
	// A second request does nothing, so the delegate and the hook fire at most once per window.
	if (bDestroyed)
	{
		return;
	}
	bDestroyed = true;
	// The shared reference keeps the window alive while the delegate and the hook run.
	TSharedRef<SWindow> Self = SharedThis(this);
	OnWindowClosed.ExecuteIfBound(Self);
	if (DestroyHook())
	{
		DestroyHook()(Self);
	}
}

void SWindow::HostSetDestroyHook(TFunction<void(const TSharedRef<SWindow>&)> Hook)
{
	DestroyHook() = std::move(Hook);
}

int32 SWindow::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled) const
{
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(),
	                           FAppStyle::GetBrush(TEXT("Border")), ESlateDrawEffect::None,
	                           InWidgetStyle.GetColorAndOpacityTint());
	// Content starts one layer above the border, so it draws on top of it.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle,
	                                bParentEnabled);
}
