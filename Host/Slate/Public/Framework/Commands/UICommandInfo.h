#pragma once

#include "CoreMinimal.h"

/** How a menu entry or toolbar button presents its action. */
enum class EUserInterfaceActionType : uint8
{
	None,
	Button,
	ToggleButton,
	RadioButton,
	Check,
	CollapsedButton,
};
