#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** How a window's size is decided. */
enum class ESizingRule : uint8
{
	FixedSize,
	Autosized,
	UserSized,
};

class SWindow;
/** A window was closed. */
DECLARE_DELEGATE_OneParam(FOnWindowClosed, const TSharedRef<SWindow>&);

/**
 * A top-level window: a title, a client size and one content slot, drawn over the window
 * background. Host draws no title bar; closing from the title bar is FSlateApplication's to script.
 */
class SWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWindow)
	    : _ClientSize(FVector2D(100, 100)), _SizingRule(ESizingRule::UserSized), _SupportsMaximize(true),
	      _SupportsMinimize(true), _IsTopmostWindow(false), _HasCloseButton(true), _CreateTitleBar(true)
	{
	}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ATTRIBUTE(FText, Title)
	SLATE_ARGUMENT(FVector2D, ClientSize)
	SLATE_ARGUMENT(ESizingRule, SizingRule)
	SLATE_ARGUMENT(bool, SupportsMaximize)
	SLATE_ARGUMENT(bool, SupportsMinimize)
	SLATE_ARGUMENT(bool, IsTopmostWindow)
	SLATE_ARGUMENT(bool, HasCloseButton)
	SLATE_ARGUMENT(bool, CreateTitleBar)
	SLATE_END_ARGS()

	SWindow();
	void Construct(const FArguments& InArgs);

	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	TSharedRef<SWidget> GetContent() const { return ChildSlot.GetWidget(); }
	FText GetTitle() const { return Title.Get(FText::GetEmpty()); }
	void SetTitle(const FText& InTitle) { Title = InTitle; }
	FVector2D GetClientSizeInScreen() const { return ClientSize; }
	void Resize(const FVector2D& NewClientSize) { ClientSize = NewClientSize; }
	/** The window's top-left corner on the desktop, in screen pixels. */
	FVector2D GetPositionInScreen() const { return ScreenPosition; }
	/** The window's size on the desktop; Host draws no border, so this is the client size. */
	FVector2D GetSizeInScreen() const { return ClientSize; }
	void MoveWindowTo(FVector2D NewPosition) { ScreenPosition = NewPosition; }
	ESizingRule GetSizingRule() const { return SizingRule; }
	bool HasMaximizeBox() const { return bSupportsMaximize; }
	bool HasMinimizeBox() const { return bSupportsMinimize; }
	bool HasCloseBox() const { return bHasCloseButton; }
	bool IsModalWindow() const { return bIsModal; }
	/** Host: set by the application when the window runs modally. */
	void HostSetModal(bool bModal) { bIsModal = bModal; }
	/** The window this one was opened over (null for a window without a parent). */
	TSharedPtr<SWindow> GetParentWindow() const { return ParentWindow.Pin(); }
	/** Host: set by the application when the window opens over another. */
	void HostSetParentWindow(const TSharedPtr<SWindow>& InParent) { ParentWindow = InParent; }
	/** Whether the window was opened as a slow-task (progress) window. */
	bool IsSlowTaskWindow() const { return bSlowTaskWindow; }
	void HostSetSlowTaskWindow(bool bInSlowTask) { bSlowTaskWindow = bInSlowTask; }

	/** Closes the window: it calls OnWindowClosed and is removed from the application. */
	void RequestDestroyWindow();
	/** Host: whether the window has been closed. */
	bool IsHostDestroyed() const { return bDestroyed; }
	void SetOnWindowClosed(const FOnWindowClosed& InDelegate) { OnWindowClosed = InDelegate; }

	/** Host: called by the application to hear of closed windows. */
	static void HostSetDestroyHook(TFunction<void(const TSharedRef<SWindow>&)> Hook);

protected:
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

private:
	TAttribute<FText> Title;
	FVector2D ClientSize = FVector2D(100, 100);
	FVector2D ScreenPosition = FVector2D(0, 0);
	ESizingRule SizingRule = ESizingRule::UserSized;
	bool bSupportsMaximize = true;
	bool bSupportsMinimize = true;
	bool bHasCloseButton = true;
	bool bIsModal = false;
	bool bSlowTaskWindow = false;
	bool bDestroyed = false;
	TWeakPtr<SWindow> ParentWindow;
	FOnWindowClosed OnWindowClosed;
};
