#pragma once

#include "CoreMinimal.h"

/** Whether a widget is drawn, takes space and can be hit by the mouse. */
struct EVisibility
{
	enum class EValue : uint8
	{
		Visible,
		Collapsed,
		Hidden,
		HitTestInvisible,
		SelfHitTestInvisible,
		All,
	};

	static const EVisibility Visible;
	static const EVisibility Collapsed;
	static const EVisibility Hidden;
	static const EVisibility HitTestInvisible;
	static const EVisibility SelfHitTestInvisible;
	static const EVisibility All;

	constexpr EVisibility() : Value(EValue::Visible) {}

	bool operator==(const EVisibility& Other) const { return Value == Other.Value; }
	bool operator!=(const EVisibility& Other) const { return Value != Other.Value; }

	/** Drawn (not collapsed or hidden). */
	bool IsVisible() const { return Value != EValue::Collapsed && Value != EValue::Hidden; }
	/** The widget itself takes mouse hits. */
	bool IsHitTestVisible() const { return Value == EValue::Visible; }
	/** Its children may take mouse hits. */
	bool AreChildrenHitTestVisible() const { return Value == EValue::Visible || Value == EValue::SelfHitTestInvisible; }
	FString ToString() const;

private:
	constexpr explicit EVisibility(EValue InValue) : Value(InValue) {}
	EValue Value;
};
