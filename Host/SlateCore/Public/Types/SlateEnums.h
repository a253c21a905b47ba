#pragma once

#include "CoreMinimal.h"
#include "Misc/EnumClassFlags.h"

/** Horizontal placement of a child in its slot. */
enum EHorizontalAlignment : uint8
{
	HAlign_Fill,
	HAlign_Left,
	HAlign_Center,
	HAlign_Right,
};

/** Vertical placement of a child in its slot. */
enum EVerticalAlignment : uint8
{
	VAlign_Fill,
	VAlign_Top,
	VAlign_Center,
	VAlign_Bottom,
};

/** Layout direction of boxes, scroll boxes and bars. */
enum EOrientation : uint8
{
	Orient_Horizontal,
	Orient_Vertical,
};

/** Horizontal justification of the lines of a text block. */
namespace ETextJustify
{
	enum Type : uint8
	{
		Left,
		Center,
		Right,
	};
}

/** What happens to text wider than its box. */
enum class ETextOverflowPolicy : uint8
{
	Clip,
	Ellipsis,
};

/** How a widget's content is clipped. */
enum class EWidgetClipping : uint8
{
	Inherit,
	ClipToBounds,
	ClipToBoundsWithoutIntersecting,
	ClipToBoundsAlways,
	OnDemand,
};

/** Why a selection changed. */
namespace ESelectInfo
{
	enum Type : uint8
	{
		OnKeyPress,
		OnNavigation,
		OnMouseClick,
		Direct,
	};
}

/** How text was committed. */
namespace ETextCommit
{
	enum Type : uint8
	{
		Default,
		OnEnter,
		OnUserMovedFocus,
		OnCleared,
	};
}

/** How a focus change happened. */
enum class EFocusCause : uint8
{
	Mouse,
	Navigation,
	SetDirectly,
	Cleared,
	OtherWidgetLostFocus,
	WindowActivate,
};

/** What a widget invalidation asks for; layout is recomputed on every pass here, so it is only recorded. */
enum class EInvalidateWidgetReason : uint8
{
	None = 0,
	Layout = 1 << 0,
	Paint = 1 << 1,
	Volatility = 1 << 2,
	ChildOrder = 1 << 3,
	RenderTransform = 1 << 4,
	Visibility = 1 << 5,
	AttributeRegistration = 1 << 6,
	Prepass = 1 << 7,
	PaintAndVolatility = Paint | Volatility,
	LayoutAndVolatility = Layout | Volatility,
};
ENUM_CLASS_FLAGS(EInvalidateWidgetReason);
