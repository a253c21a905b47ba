// Drawing helpers shared by the Video tab's panes.

#pragma once

#include "CoreMinimal.h"
#include "Framework/SlateDelegates.h"
#include "Misc/Attribute.h"

class SWidget;
struct FSlateBrush;

namespace OstraVideoTabWidgets
{
	/** A titled bar with an optional widget at its right. */
	TSharedRef<SWidget> MakeSectionBar(const FText& Title, TSharedPtr<SWidget> RightWidget);
	/** A white rounded box brush of that corner radius; one per radius, kept for the module's life. */
	const FSlateBrush* GetRoundedBrush(float Radius);
	/** The square tick box of cards and cut rows. */
	TSharedRef<SWidget> MakeTickBox(float Size, TAttribute<bool> IsChecked, FOnClicked OnClicked, bool bEnabled);
} // namespace OstraVideoTabWidgets
