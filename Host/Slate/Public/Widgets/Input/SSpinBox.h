/*
 * Implements a numeric field widget for integer and floating-point types. Its value comes from a
 * bound Value attribute when there is one, otherwise from InternalValue. Drag, wheel and typed
 * text all pass through CommitValue, which clamps to the optional MinValue and MaxValue, stores
 * InternalValue and fires OnValueChanged; only typed text also fires OnValueCommitted. Typed
 * characters collect in EditedText, which is shown instead of the formatted value until Enter or
 * focus loss parses it.
 */
#pragma once

#include "Brushes/SlateRoundedBoxBrush.h"
#include "Fonts/SlateFontInfo.h"
#include "Framework/SlateDelegates.h"
#include "Host/HostSlateFonts.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"
#include <cmath>
#include <type_traits>

/**
 * A number field: drag sideways to change the value by Delta per unit moved (snapped to Delta),
 * turn the wheel to step by Delta, or click and type a value and press Enter. Every way of
 * changing it is held to MinValue..MaxValue and calls OnValueChanged; typed values also call
 * OnValueCommitted.
 */
template <typename NumericType> class SSpinBox : public SLeafWidget
{
public:
	using FOnValueChanged = TDelegate<void(NumericType)>;
	using FOnValueCommitted = TDelegate<void(NumericType, ETextCommit::Type)>;

	// With nothing set, Delta is 0, which StepSize treats as 1, and leaving the limits unset means
	// no clamping at all.
	SLATE_BEGIN_ARGS(SSpinBox)
	    : _Value(NumericType(0)), _Delta(NumericType(0)), _Font(FSlateFontInfo(FName(TEXT("Regular")), 10)),
	      _MinDesiredWidth(0.f)
	{
	}
	SLATE_ATTRIBUTE(NumericType, Value)
	SLATE_ATTRIBUTE(TOptional<NumericType>, MinValue)
	SLATE_ATTRIBUTE(TOptional<NumericType>, MaxValue)
	SLATE_ATTRIBUTE(NumericType, Delta)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(float, MinDesiredWidth)
	SLATE_EVENT(FOnValueChanged, OnValueChanged)
	SLATE_EVENT(FOnValueCommitted, OnValueCommitted)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		ValueAttribute = InArgs._Value;
		MinValue = InArgs._MinValue;
		MaxValue = InArgs._MaxValue;
		Delta = InArgs._Delta;
		Font = InArgs._Font;
		MinDesiredWidth = InArgs._MinDesiredWidth;
		OnValueChanged = InArgs._OnValueChanged;
		OnValueCommitted = InArgs._OnValueCommitted;
		// The starting value is taken without clamping, whereas SetValue clamps.
		InternalValue = ValueAttribute.Get();
	}

	/** The value shown: the bound Value, or the last value set when Value is not bound. */
	NumericType GetValue() const { return ValueAttribute.IsBound() ? ValueAttribute.Get() : InternalValue; }
	/** Sets the value (held to the limits) without calling any event. */
	void SetValue(const TAttribute<NumericType>& InValue)
	{
		ValueAttribute = InValue;
		// When InValue is a binding, GetValue keeps reading that binding, so this clamped copy is
		// used only while Value is unbound.
		InternalValue = Clamp(ValueAttribute.Get());
	}
	/** The text being typed (empty when not typing). */
	const FString& GetEditedText() const { return EditedText; }
	/** The value as the field shows it. */
	FString GetValueAsText() const { return Format(GetValue()); }

	virtual bool SupportsKeyboardFocus() const override { return true; }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
		{
			return FReply::Unhandled();
		}
		// Every press starts as a possible click: the origin and starting value are recorded here,
		// so later moves are measured from the press rather than added up.
		bDragging = false;
		DragStartX = float(MouseEvent.GetScreenSpacePosition().X);
		DragStartValue = double(GetValue());
		// Capturing the mouse sends later moves and the release here even off the widget;
		// OnMouseMove ignores motion without capture.
		return FReply::Handled().CaptureMouse(this->AsShared());
	}

	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		if (!this->HasMouseCapture())
		{
			return FReply::Unhandled();
		}
		const float Moved = float(MouseEvent.GetScreenSpacePosition().X) - DragStartX;
		// A few units of slack tell a click from a drag.
		if (!bDragging && FMath::Abs(Moved) < 3.f)
		{
			return FReply::Handled();
		}
		// Once past the slack, the drag stays live even if the pointer returns near the start,
		// because bDragging is cleared only on press and release.
		bDragging = true;
		// Dragging discards half-typed text so the field shows the dragged value.
		EditedText.Empty();
		const double Step = StepSize();
		double Proposed = DragStartValue + double(Moved) * Step;
		// Snaps to whole multiples of Step, not to offsets from the start value. With Delta 0.5,
		// start 1.2 and a 5-unit move, 3.7 / 0.5 = 7.4 rounds to 7, giving 3.5.
		Proposed = std::round(Proposed / Step) * Step;
		// Drag changes are not commits, so only OnValueChanged fires.
		CommitValue(FromDouble(Proposed), false, ETextCommit::Default);
		return FReply::Handled();
	}

	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		if (!this->HasMouseCapture() || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
		{
			return FReply::Unhandled();
		}
		bDragging = false;
		return FReply::Handled().ReleaseMouseCapture();
	}

	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		// Only the sign of the wheel delta counts: a positive delta moves one Step up, and zero or
		// negative moves one Step down. An int field with Delta 0 at 5 goes to 6.
		const double Step = StepSize() * (MouseEvent.GetWheelDelta() > 0 ? 1.0 : -1.0);
		CommitValue(FromDouble(double(GetValue()) + Step), false, ETextCommit::Default);
		return FReply::Handled();
	}

	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override
	{
		const TCHAR Character = InCharacterEvent.GetCharacter();
		if (Character == TEXT('\b'))
		{
			// Backspace drops the last typed character; on empty text it stays empty.
			EditedText = EditedText.LeftChop(1);
			return FReply::Handled();
		}
		// Control characters and DEL are left unhandled; letters are accepted here and rejected
		// later when parsed.
		if (Character < 0x20 || Character == 0x7F)
		{
			return FReply::Unhandled();
		}
		EditedText.AppendChar(Character);
		return FReply::Handled();
	}

	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override
	{
		if (InKeyEvent.GetKey() == EKeys::Enter)
		{
			// Enter is handled even with nothing typed; CommitTypedText then returns without
			// changing anything.
			CommitTypedText(ETextCommit::OnEnter);
			return FReply::Handled();
		}
		// Escape is claimed only when there is typed text to discard; otherwise it returns
		// Unhandled so the event can go elsewhere.
		if (InKeyEvent.GetKey() == EKeys::Escape && !EditedText.IsEmpty())
		{
			EditedText.Empty();
			return FReply::Handled();
		}
		return FReply::Unhandled();
	}

	virtual void OnFocusLost(const FFocusEvent& InFocusEvent) override
	{
		// Leaving the field commits typed text, marked OnCleared when focus was cleared and
		// OnUserMovedFocus otherwise.
		CommitTypedText(InFocusEvent.GetCause() == EFocusCause::Cleared ? ETextCommit::OnCleared
		                                                                : ETextCommit::OnUserMovedFocus);
	}

	virtual FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override
	{
		return FCursorReply::Cursor(EMouseCursor::ResizeLeftRight);
	}

protected:
	virtual FVector2D ComputeDesiredSize(float) const override
	{
		const FVector2D Text = FHostSlateFonts::Measure(ShownText(), Font.Get());
		// Width is the larger of the text width and MinDesiredWidth, plus 6 on each side: text 40
		// wide with a minimum of 60 gives 72.
		return FVector2D(FMath::Max(float(Text.X), MinDesiredWidth.Get(0.f)) + 2.f * TextPadding,
		                 FHostSlateFonts::GetLineHeight(Font.Get()) + 2.f * VerticalPadding);
	}

	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override
	{
		// Function-local statics are built once and shared by every instance of the same
		// NumericType.
		static const FSlateRoundedBoxBrush Background(FLinearColor(FColor(0x0F, 0x0F, 0x0F)), 4.f,
		                                              FLinearColor(FColor(0x38, 0x38, 0x38)), 1.f);
		static const FSlateRoundedBoxBrush Fill(FLinearColor(FColor(0x26, 0x26, 0x26)), 4.f);
		const bool bEnabled = this->ShouldBeEnabled(bParentEnabled);
		const ESlateDrawEffect Effect = bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
		const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
		const FVector2D Size = AllottedGeometry.GetLocalSize();
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Background, Effect,
		                           Tint);
		// With both limits known, a fill shows where the value sits between them.
		const TOptional<NumericType> Low = MinValue.Get(TOptional<NumericType>());
		const TOptional<NumericType> High = MaxValue.Get(TOptional<NumericType>());
		// Requiring High above Low also keeps the divisor below from being zero.
		if (Low.IsSet() && High.IsSet() && High.GetValue() > Low.GetValue())
		{
			const double Fraction =
			    (double(GetValue()) - double(Low.GetValue())) / (double(High.GetValue()) - double(Low.GetValue()));
			// Range 0..10 with value 2.5 gives a fraction of 0.25, so 25 units of a 100-wide
			// field; the clamp stops a bound value outside the limits from overfilling.
			const float Width = float(Size.X * FMath::Clamp(Fraction, 0.0, 1.0));
			if (Width > 0.f)
			{
				FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
				                           AllottedGeometry.ToPaintGeometry(FVector2D(Width, Size.Y)), &Fill, Effect,
				                           Tint);
			}
		}
		FLinearColor TextColor = InWidgetStyle.GetForegroundColor() * Tint;
		if (!bEnabled)
		{
			// Disabled text is drawn at 45% of its alpha on top of the disabled draw effect.
			TextColor.A *= 0.45f;
		}
		const FString Text = ShownText();
		const FVector2D TextSize(FHostSlateFonts::Measure(Text, Font.Get()).X,
		                         FHostSlateFonts::GetLineHeight(Font.Get()));
		FSlateDrawElement::MakeText(
		    OutDrawElements, LayerId + 2,
		    AllottedGeometry.ToPaintGeometry(TextSize, FVector2D(TextPadding, (Size.Y - TextSize.Y) * 0.5)), Text,
		    Font.Get(), Effect, TextColor);
		// Background, fill and text use LayerId, +1 and +2; the highest layer used is returned.
		return LayerId + 2;
	}

private:
	static constexpr float TextPadding = 6.f;
	static constexpr float VerticalPadding = 3.f;

	FString ShownText() const { return EditedText.IsEmpty() ? Format(GetValue()) : EditedText; }

	static FString Format(NumericType Value)
	{
		if constexpr (std::is_floating_point_v<NumericType>)
		{
			// %g keeps six significant digits, so 1234567 shows as 1.23457e+06.
			return FString::Printf(TEXT("%g"), double(Value));
		}
		else
		{
			return FString::Printf(TEXT("%lld"), static_cast<long long>(Value));
		}
	}

	/** The value change per unit dragged and per wheel notch: Delta, or 1 when Delta is unset. */
	double StepSize() const
	{
		const double Step = double(Delta.Get(NumericType(0)));
		// A Delta of zero or below falls back to 1.
		return Step > 0.0 ? Step : 1.0;
	}

	static NumericType FromDouble(double Value)
	{
		if constexpr (std::is_floating_point_v<NumericType>)
		{
			return NumericType(Value);
		}
		else
		{
			// Integer types round to nearest with halves away from zero: 2.5 gives 3, and -2.5
			// gives -3.
			return NumericType(std::llround(Value));
		}
	}

	NumericType Clamp(NumericType Value) const
	{
		const TOptional<NumericType> Low = MinValue.Get(TOptional<NumericType>());
		const TOptional<NumericType> High = MaxValue.Get(TOptional<NumericType>());
		// Each limit is optional and checked on its own; High is applied last, so it wins if Low
		// lies above it.
		if (Low.IsSet() && Value < Low.GetValue())
		{
			Value = Low.GetValue();
		}
		if (High.IsSet() && Value > High.GetValue())
		{
			Value = High.GetValue();
		}
		return Value;
	}

	void CommitValue(NumericType Proposed, bool bCommitted, ETextCommit::Type CommitKind)
	{
		const NumericType NewValue = Clamp(Proposed);
		// InternalValue changes even while Value is bound, but GetValue keeps reading the binding,
		// so the owner must update its source from OnValueChanged for the change to show.
		InternalValue = NewValue;
		OnValueChanged.ExecuteIfBound(NewValue);
		if (bCommitted)
		{
			OnValueCommitted.ExecuteIfBound(NewValue, CommitKind);
		}
	}

	void CommitTypedText(ETextCommit::Type CommitKind)
	{
		if (EditedText.IsEmpty())
		{
			return;
		}
		// The typed text is cleared before parsing, so text that fails to parse is discarded
		// rather than kept for correction.
		const FString Typed = EditedText.TrimStartAndEnd();
		EditedText.Empty();
		// Text that is no number leaves the value as it was.
		TCHAR* End = nullptr;
		const double Parsed = std::wcstod(*Typed, &End);
		// Rejects empty input, trailing characters (12px) and infinities or NaN; "1e3" passes as
		// 1000, and "2.6" on an integer field becomes 3.
		if (Typed.IsEmpty() || !End || *End != 0 || !std::isfinite(Parsed))
		{
			return;
		}
		CommitValue(FromDouble(Parsed), true, CommitKind);
	}

	TAttribute<NumericType> ValueAttribute;
	TAttribute<TOptional<NumericType>> MinValue;
	TAttribute<TOptional<NumericType>> MaxValue;
	TAttribute<NumericType> Delta;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<float> MinDesiredWidth;
	FOnValueChanged OnValueChanged;
	FOnValueCommitted OnValueCommitted;
	// Consulted only while ValueAttribute is unbound.
	NumericType InternalValue = NumericType(0);
	FString EditedText;
	bool bDragging = false;
	// Screen-space X, so the drag distance is independent of the widget's geometry.
	float DragStartX = 0.f;
	double DragStartValue = 0.0;
};
