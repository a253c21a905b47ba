// Pieces the Capture tab's sections share: the collapsible header, the card, field labels and readouts.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

namespace OstraCaptureSectionParts
{
	/** A section header that folds its section through bExpanded, which must outlive the header. */
	TSharedRef<SWidget> MakeHeader(const FText& Title, bool& bExpanded, TSharedPtr<SWidget> First = nullptr,
	                               TSharedPtr<SWidget> Second = nullptr);
	/** The framed card the settings, tiles and recovery sit on. */
	TSharedRef<SWidget> MakeCard(TSharedRef<SWidget> Content, const FMargin& Padding);
	/** A muted label of a fixed width in front of a field. */
	TSharedRef<SWidget> MakeFieldLabel(const FText& Text, float Width);
	/** The small summary at the right of a section header. */
	TSharedRef<SWidget> MakeReadoutText(TAttribute<FText> Text);
	/** The visibility of a section's body. */
	EVisibility ShownWhen(bool bShown);
} // namespace OstraCaptureSectionParts
