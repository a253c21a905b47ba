#pragma once

#include "CoreMinimal.h"
#include "Host/HostSlateImage.h"
#include "Input/Events.h"
#include "Layout/ArrangedChildren.h"
#include "Widgets/SWidget.h"

class STextBlock;
class SButton;

/**
 * A headless widget tree for tests and screenshots: the root fills a surface of a given size.
 * Every query lays the tree out first (attributes are re-read at each pass), so results follow
 * bound values. Input goes through the same routing as a window's: presses bubble from the
 * deepest widget under the pointer up to the first that handles them, a widget holding the mouse
 * capture gets the pointer's events, hover follows the pointer.
 */
class FHostSlate
{
public:
	explicit FHostSlate(TSharedRef<SWidget> InRoot, const FVector2D& InSize = FVector2D(800, 600));
	~FHostSlate();
	FHostSlate(const FHostSlate&) = delete;
	FHostSlate& operator=(const FHostSlate&) = delete;

	const TSharedRef<SWidget>& GetRoot() const { return Root; }
	const FVector2D& GetSize() const { return Size; }
	void SetSize(const FVector2D& InSize) { Size = InSize; }

	// Layout and queries.

	/** Computes desired sizes and arranges the tree, twice so that wrapping on the last width settles. */
	void Layout();
	/** Every drawn widget with its geometry, parents before children, in painting order. */
	TArray<FArrangedWidget> GetArrangedWidgets();
	/** The geometry of a drawn widget; false when it is not drawn. */
	bool GetGeometry(const TSharedRef<SWidget>& Widget, FGeometry& OutGeometry);
	/** The window-space rectangle of a drawn widget (empty when it is not drawn). */
	FSlateRect GetRect(const TSharedRef<SWidget>& Widget);
	/** Drawn widgets whose type name (as given to SNew) is TypeName. */
	TArray<TSharedRef<SWidget>> FindWidgetsByType(const FString& TypeName);
	TSharedPtr<SWidget> FindWidgetByType(const FString& TypeName, int32 Index = 0);
	/** Drawn widgets of class T (or derived from it). */
	template <typename T> TArray<TSharedRef<T>> FindWidgets()
	{
		TArray<TSharedRef<T>> Result;
		for (const FArrangedWidget& Arranged : GetArrangedWidgets())
		{
			if (std::shared_ptr<T> Cast = std::dynamic_pointer_cast<T>(Arranged.Widget.GetStd()))
			{
				Result.Add(TSharedRef<T>(SharedPointerInternals::FFromStd(), Cast));
			}
		}
		return Result;
	}
	template <typename T> TSharedPtr<T> FindWidget(int32 Index = 0)
	{
		TArray<TSharedRef<T>> All = FindWidgets<T>();
		return All.IsValidIndex(Index) ? TSharedPtr<T>(All[Index]) : TSharedPtr<T>();
	}
	/** The drawn text block showing exactly Text (the Index-th one). */
	TSharedPtr<STextBlock> FindText(const FString& Text, int32 Index = 0);
	/** The drawn text block whose text contains Part. */
	TSharedPtr<STextBlock> FindTextContaining(const FString& Part);
	/** The button around the drawn text block showing Text. */
	TSharedPtr<SButton> FindButtonWithText(const FString& Text);
	/** The texts of all drawn text blocks, in painting order. */
	TArray<FString> GetAllTexts();

	// Input.

	/** Presses and releases the left button at the widget's centre; returns whether the release was handled. */
	bool Click(const TSharedRef<SWidget>& Widget);
	/** Clicks the text block showing Text; false when there is none. */
	bool ClickText(const FString& Text);
	bool ClickAt(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton);
	FReply MouseDown(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton);
	FReply MouseUp(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton);
	FReply MouseMove(const FVector2D& Position);
	/** Turns the wheel at Position (positive scrolls up / towards the start). */
	FReply Scroll(const FVector2D& Position, float WheelDelta);
	/** Presses at From, moves in Steps steps to To, releases there. */
	void Drag(const FVector2D& From, const FVector2D& To, int32 Steps = 4, const FKey& Button = EKeys::LeftMouseButton);
	/** The cursor the widgets under Position ask for. */
	EMouseCursor::Type QueryCursor(const FVector2D& Position);
	/** Gives keyboard focus to Widget. */
	void SetFocus(const TSharedRef<SWidget>& Widget);
	/** Takes keyboard focus away as a click elsewhere would (text boxes commit as the user moving focus). */
	void MoveFocusAway();
	/** Clears keyboard focus (text boxes commit as cleared). */
	void ClearFocus();
	/** Types Text into the focused widget, one character event each. */
	bool TypeText(const FString& Text);
	/** Clicks Widget to focus it, as a user would, then types Text; false when it took no focus or a key. */
	bool TypeInto(const TSharedRef<SWidget>& Widget, const FString& Text);
	/** Presses and releases a key on the focused widget; returns whether the press was handled. */
	bool PressKey(const FKey& Key);
	/** Presses Enter on the focused widget. */
	bool PressEnter() { return PressKey(EKeys::Enter); }

	// Drop-down selectors (combo boxes). Combo is the combo box, or a widget holding one.

	/** Opens the combo's menu with a click on its button, as a user would; returns whether it is open. */
	bool OpenCombo(const TSharedRef<SWidget>& Combo);
	/** Opens the combo and clicks its Index-th option, as a user picks one; false when there is no such option. */
	bool PickComboOption(const TSharedRef<SWidget>& Combo, int32 Index);
	/** Opens the combo and clicks the option showing Text; false when no option shows it. */
	bool PickComboOptionWithText(const TSharedRef<SWidget>& Combo, const FString& Text);
	/** The texts of the combo's options, opening the menu to read them (it stays open). */
	TArray<FString> GetComboOptionTexts(const TSharedRef<SWidget>& Combo);

	// Time and painting.

	/** Lays out and ticks every drawn widget (parents first) with DeltaSeconds. */
	void Tick(float DeltaSeconds = 1.f / 60.f);
	/** Lays out and paints the tree into an image of the surface's size. */
	FHostSlateImage Paint(const FColor& Background = FColor(0, 0, 0, 255));
	/** Paints and saves a PNG; returns whether it was written. */
	bool PaintToPng(const FString& Path, const FColor& Background = FColor(0, 0, 0, 255));
	/** Paints and reads one pixel. */
	FColor GetPixel(int32 X, int32 Y);

private:
	/** The widgets under Position, root first, with their geometry. */
	TArray<FArrangedWidget> HitPath(const FVector2D& Position);
	/** The widgets from the root down to Widget; empty when Widget is not drawn. */
	TArray<FArrangedWidget> PathTo(const SWidget* Widget);
	FReply RouteMouse(const FVector2D& Position, const FKey& Button, float WheelDelta, int32 Kind);
	void ProcessReply(const FReply& Reply);
	void UpdateHover(const TArray<FArrangedWidget>& Path, const FPointerEvent& Event);

	TSharedRef<SWidget> Root;
	FVector2D Size;
	FVector2D LastPointer = FVector2D(-1, -1);
	TSet<FKey> PressedButtons;
	TArray<TWeakPtr<SWidget>> Hovered;
};
