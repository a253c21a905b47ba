// The main tab's face while a session exists.

#pragma once

#include "CoreMinimal.h"
#include "Input/CursorReply.h"
#include "Input/Reply.h"
#include "Widgets/SCompoundWidget.h"

class ITableRow;
class SOstraCaptureTab;
class STableViewBase;
class SWidgetSwitcher;
template <typename ItemType> class SListView;

/**
 * The header (logo, welcome line, breadcrumb, help and log-out), the bar of five tab buttons, the
 * five tabs and, along the bottom, the status log, which the user can collapse and resize by
 * dragging its top edge.
 */
class SOstraDashboardPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraDashboardPanel) {}
	SLATE_END_ARGS()

	virtual ~SOstraDashboardPanel() override;

	/** Builds the header, the tab bar, the five tabs and the log, then follows the status event. */
	void Construct(const FArguments& InArgs);

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;

private:
	FText GetWelcomeText() const;
	FText GetBreadcrumbText() const;
	EVisibility GetBreadcrumbVisibility() const;
	TSharedRef<SWidget> MakeTabButton(const FText& Label, int32 Index);
	void OnTabClicked(int32 Index);

	/** Asks for confirmation before the session ends. */
	FReply OnLogoutClicked();
	/** Shows the modal confirmation window; returns once it has closed. */
	void ShowLogoutConfirmation();

	/** The status log area along the bottom of the panel. */
	TSharedRef<SWidget> MakeLogArea();
	/** Appends one status line, dropping the oldest beyond 50, and scrolls to it. */
	void AddLogLine(FString Line);
	TSharedRef<ITableRow> GenerateLogRow(TSharedPtr<FString> Item, const TSharedRef<STableViewBase>& OwnerTable);
	void ToggleLogExpanded();
	/** Whether a panel-local point lies in the band around the log's top edge. */
	bool IsOverDragHandle(const FGeometry& MyGeometry, const FVector2D& LocalPosition) const;

	TSharedPtr<SWidgetSwitcher> TabSwitcher;
	/** 0 Project, 1 Capture, 2 Video, 3 Model, 4 Notes. */
	int32 ActiveTab = 0;
	/** Kept so that its tab button can refresh it. */
	TSharedPtr<SOstraCaptureTab> CaptureTab;

	/** The log's lines, oldest first. */
	TArray<TSharedPtr<FString>> LogItems;
	TSharedPtr<SListView<TSharedPtr<FString>>> LogListView;
	bool bLogExpanded = true;
	/** Height of the whole log area while expanded. */
	float LogHeight = 80.f;
	bool bDraggingLog = false;
	float DragStartY = 0.f;
	float DragStartHeight = 0.f;
};
