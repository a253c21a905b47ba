// The look shared by the panels' small modal dialogs: a dark body over a footer with two buttons.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Framework/SlateDelegates.h"
#include "Widgets/SWidget.h"

namespace OstraDialogFrame
{
	/** A footer button: flat, 28 high, white Regular 10 label on Colour. */
	TSharedRef<SWidget> MakeButton(const FText& Label, const FLinearColor& Colour, FOnClicked OnClicked);

	/** The dialog's content: Body centred in the dark area (padded 24, 20), then the footer bar holding the two
	 * buttons at its right, 8 apart. */
	TSharedRef<SWidget> MakeContent(const TSharedRef<SWidget>& Body, const TSharedRef<SWidget>& FirstButton,
	                                const TSharedRef<SWidget>& SecondButton);
} // namespace OstraDialogFrame
