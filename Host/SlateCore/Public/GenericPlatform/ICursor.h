#pragma once

#include "CoreMinimal.h"

/** The mouse cursor shapes a widget can ask for. */
namespace EMouseCursor
{
	enum Type : uint8
	{
		None,
		Default,
		TextEditBeam,
		ResizeLeftRight,
		ResizeUpDown,
		ResizeSouthEast,
		ResizeSouthWest,
		CardinalCross,
		Crosshairs,
		Hand,
		GrabHand,
		GrabHandClosed,
		SlashedCircle,
		EyeDropper,
	};
}
