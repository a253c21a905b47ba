// The dashboard's log-out confirmation.

#include "Framework/Application/SlateApplication.h"
#include "Core/OstraColors.h"
#include "Core/OstraDialogFrame.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Dashboard/Widgets/SOstraDashboardPanel.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraDashboardPanel"

// clang-format off
void SOstraDashboardPanel::ShowLogoutConfirmation()
{
	TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(LOCTEXT("LogoutConfirmTitle", "Log Out"))
		.ClientSize(FVector2D(340, 140))
		.SizingRule(ESizingRule::FixedSize)
		.SupportsMaximize(false)
		.SupportsMinimize(false);

	const TWeakPtr<SWindow> WeakWindow = Window;
	const TWeakPtr<SOstraDashboardPanel> WeakPanel = StaticCastSharedRef<SOstraDashboardPanel>(AsShared());

	FOnClicked OnCancel = FOnClicked::CreateLambda(
	    [WeakWindow]
	    {
		    if (const TSharedPtr<SWindow> Open = WeakWindow.Pin())
		    {
			    Open->RequestDestroyWindow();
		    }
		    return FReply::Handled();
	    });
	// The session ends before the window closes, so the root panel has already switched to the
	// sign-in panel when the modal loop returns.
	FOnClicked OnContinue = FOnClicked::CreateLambda(
	    [WeakPanel, WeakWindow]
	    {
		    if (WeakPanel.IsValid())
		    {
			    if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
			    {
				    Subsystem->LogoutAsync();
			    }
		    }
		    if (const TSharedPtr<SWindow> Open = WeakWindow.Pin())
		    {
			    Open->RequestDestroyWindow();
		    }
		    return FReply::Handled();
	    });

	Window->SetContent(OstraDialogFrame::MakeContent(
		SNew(STextBlock)
		.Text(LOCTEXT("LogoutConfirmBody", "Are you sure you want to log out?"))
		.Font(OstraStyle::GetFont(EOstraFont::Subtitle))
		.ColorAndOpacity(OstraColors::DialogQuestion)
		.AutoWrapText(true),
		OstraDialogFrame::MakeButton(LOCTEXT("LogoutCancel", "Cancel"), OstraColors::ButtonMuted, OnCancel),
		OstraDialogFrame::MakeButton(LOCTEXT("LogoutContinue", "Continue"), OstraColors::ButtonMuted, OnContinue)));

	// Modal over the window that holds the panel (none when the panel is in no window); this
	// returns once the window has been destroyed.
	const TSharedPtr<SWindow> ParentWindow = FSlateApplication::Get().FindWidgetWindow(AsShared());
	FSlateApplication::Get().AddModalWindow(Window, ParentWindow, false);
}
// clang-format on

#undef LOCTEXT_NAMESPACE
