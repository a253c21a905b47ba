/*
 * Defines the input event values passed to widget handlers. A shared base carries the held
 * modifier keys, and pointer, key and character events add their own data. Focus events carry only
 * a cause. All of them are plain values filled by their constructors and read through getters.
 */
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Types/SlateEnums.h"

/** Modifier keys held during an event. */
struct FModifierKeysState
{
	bool bShift = false;
	bool bControl = false;
	bool bAlt = false;
	bool IsShiftDown() const { return bShift; }
	bool IsControlDown() const { return bControl; }
	bool IsAltDown() const { return bAlt; }
};

/** Base of input events: the modifier keys. */
struct FInputEvent
{
	FInputEvent() = default;
	/* Explicit, so a modifier state does not silently turn into an event. */
	explicit FInputEvent(const FModifierKeysState& InModifiers) : ModifierKeys(InModifiers) {}
	bool IsShiftDown() const { return ModifierKeys.bShift; }
	bool IsControlDown() const { return ModifierKeys.bControl; }
	bool IsAltDown() const { return ModifierKeys.bAlt; }
	const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }

protected:
	FModifierKeysState ModifierKeys;
};

/** A mouse event: where the pointer is (window space), which button acted, and the wheel. */
struct FPointerEvent : public FInputEvent
{
	FPointerEvent() = default;
	FPointerEvent(const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition,
	              const TSet<FKey>& InPressedButtons, FKey InEffectingButton, float InWheelDelta,
	              const FModifierKeysState& InModifiers = FModifierKeysState())
	    : FInputEvent(InModifiers), ScreenSpacePosition(InScreenSpacePosition),
	      LastScreenSpacePosition(InLastScreenSpacePosition), PressedButtons(InPressedButtons),
	      EffectingButton(InEffectingButton), WheelDelta(InWheelDelta)
	{
	}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
	/* Movement since the previous position; e.g. moving from (10,5) to (14,2) gives (4,-3). */
	FVector2D GetCursorDelta() const { return ScreenSpacePosition - LastScreenSpacePosition; }
	/* Tests the set of buttons held during the event, which is separate from the effecting button
	   that caused it. */
	bool IsMouseButtonDown(FKey MouseButton) const { return PressedButtons.Contains(MouseButton); }
	/** The button pressed or released by this event. */
	FKey GetEffectingButton() const { return EffectingButton; }
	float GetWheelDelta() const { return WheelDelta; }
	const TSet<FKey>& GetPressedButtons() const { return PressedButtons; }

private:
	FVector2D ScreenSpacePosition = FVector2D(0, 0);
	FVector2D LastScreenSpacePosition = FVector2D(0, 0);
	TSet<FKey> PressedButtons;
	FKey EffectingButton;
	float WheelDelta = 0;
};

/** A key pressed or released. */
struct FKeyEvent : public FInputEvent
{
	FKeyEvent() = default;
	/* The character code defaults to 0, so an event built from just a key carries no character. */
	FKeyEvent(const FKey InKey, const FModifierKeysState& InModifiers = FModifierKeysState(),
	          uint32 InCharacterCode = 0)
	    : FInputEvent(InModifiers), Key(InKey), CharacterCode(InCharacterCode)
	{
	}
	FKey GetKey() const { return Key; }
	uint32 GetCharacter() const { return CharacterCode; }

private:
	FKey Key;
	uint32 CharacterCode = 0;
};

/** A character typed. */
struct FCharacterEvent : public FInputEvent
{
	FCharacterEvent() = default;
	/* Not explicit, so a bare TCHAR converts implicitly into a character event with no modifiers. */
	FCharacterEvent(TCHAR InCharacter, const FModifierKeysState& InModifiers = FModifierKeysState())
	    : FInputEvent(InModifiers), Character(InCharacter)
	{
	}
	TCHAR GetCharacter() const { return Character; }

private:
	TCHAR Character = 0;
};

/** Focus moved to or from a widget. */
struct FFocusEvent
{
	FFocusEvent() = default;
	explicit FFocusEvent(EFocusCause InCause) : Cause(InCause) {}
	EFocusCause GetCause() const { return Cause; }

private:
	/* Events built without a cause report SetDirectly. */
	EFocusCause Cause = EFocusCause::SetDirectly;
};
