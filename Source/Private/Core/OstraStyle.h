// The plug-in's style set, its shared fonts and widget styles, and the builders of the panels' recurring pieces.

#pragma once

#include "CoreMinimal.h"

class ISlateStyle;

/** The plug-in's own style set ("OstraPluginStyle") with its logo, toolbar and capture-tool brushes. */
namespace OstraStyle
{
	/** Builds and registers the style set; a set registered before is removed first. */
	void Initialize();
	/** Unregisters and releases the style set; does nothing when none exists. */
	void Shutdown();
	/** The registered style set; valid only between Initialize and Shutdown. */
	const ISlateStyle& Get();
	/** The name the style set is registered under, usable at any time. */
	FName GetStyleSetName();
}
