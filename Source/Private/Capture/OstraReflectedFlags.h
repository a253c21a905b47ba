// The property flags of the capture and note classes' reflected members, by what the Details panel
// and Blueprint scripts may do with them.

#pragma once

#include "UObject/ObjectMacros.h"

namespace OstraReflectedFlags
{
	/** Shown read-only in the Details panel, read-only to Blueprint scripts. */
	inline constexpr EPropertyFlags Visible = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	/** A component subobject: visible, and shown inline as the engine shows instanced subobjects. */
	inline constexpr EPropertyFlags Component = Visible | CPF_InstancedReference | CPF_ExportObject;
	/** Editable on defaults and instances, readable and writable from Blueprint scripts. */
	inline constexpr EPropertyFlags Editable = CPF_Edit | CPF_BlueprintVisible;
	/** Shown read-only in the Details panel only. */
	inline constexpr EPropertyFlags DetailsOnly = CPF_Edit | CPF_EditConst;

	/** The Details categories every marker actor hides. */
	inline constexpr const TCHAR* ActorHiddenCategories = TEXT("Rendering Replication Input LOD Actor Cooking");
	/** The Details categories every visualizer hides. */
	inline constexpr const TCHAR* VisualizerHiddenCategories = TEXT("Mobility VirtualTexture Trigger");
} // namespace OstraReflectedFlags
