#pragma once

// The colour picker: a window with the colour being edited, its sRGB hex value and OK / Cancel.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Misc/Attribute.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/SWindow.h"

/** A colour in linear space, as the picker reports it. */
DECLARE_DELEGATE_OneParam(FOnLinearColorValueChanged, FLinearColor);

/** How a colour picker opens. */
struct FColorPickerArgs
{
	FColorPickerArgs() = default;
	FColorPickerArgs(const FLinearColor& InInitialColor, FOnLinearColorValueChanged InOnColorCommitted)
	    : InitialColor(InInitialColor), OnColorCommitted(InOnColorCommitted)
	{
	}

	/** The colour shown first (linear). */
	FLinearColor InitialColor = FLinearColor::White;
	/** Whether alpha can be edited; without it the committed alpha is the initial one. */
	bool bUseAlpha = false;
	/** The gamma the swatches are shown with. */
	TAttribute<float> DisplayGamma = 2.2f;
	/** Opened as a modal window (Host opens every picker modally). */
	bool bIsModal = true;
	/** The widget whose window the picker belongs to. */
	TSharedPtr<SWidget> ParentWidget;
	/** Called with the colour when the user presses OK. */
	FOnLinearColorValueChanged OnColorCommitted;
	/** Called when the user cancels. */
	FSimpleDelegate OnColorPickerCancelled;
	/** Called when the window closes, either way. */
	FOnWindowClosed OnColorPickerWindowClosed;
};

/** The picker's content: old and new swatches, the "Hex sRGB" box, OK and Cancel. */
class SColorPicker : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SColorPicker) : _TargetColor(FLinearColor::White), _UseAlpha(false) {}
	SLATE_ATTRIBUTE(FLinearColor, TargetColor)
	SLATE_ARGUMENT(bool, UseAlpha)
	SLATE_ARGUMENT(TSharedPtr<SWindow>, ParentWindow)
	SLATE_EVENT(FOnLinearColorValueChanged, OnColorCommitted)
	SLATE_EVENT(FSimpleDelegate, OnColorPickerCancelled)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/** The colour being edited (linear). */
	FLinearColor GetNewColor() const { return NewColor; }
	/** Sets the colour being edited, as a drag over the colour wheel would. */
	void SetNewColor(const FLinearColor& Color);
	/** The colour as sRGB hex, "RRGGBB" (with "AA" when alpha is edited). */
	FString GetHexText() const;

private:
	void OnHexCommitted(const FText& Text);
	FReply OnOk();
	FReply OnCancel();

	FLinearColor OldColor = FLinearColor::White;
	FLinearColor NewColor = FLinearColor::White;
	bool bUseAlpha = false;
	bool bClosed = false;
	TWeakPtr<SWindow> ParentWindow;
	FOnLinearColorValueChanged OnColorCommitted;
	FSimpleDelegate OnCancelled;
};

/** Opens a colour picker; true when it opened. Host runs it as a modal window and returns when it closes. */
bool OpenColorPicker(const FColorPickerArgs& Args);
/** Closes an open colour picker; nothing when none is open. */
void DestroyColorPicker();
