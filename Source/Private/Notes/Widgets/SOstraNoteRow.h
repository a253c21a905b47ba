// One note's row in a card of the Notes tab.

#pragma once

#include "CoreMinimal.h"
#include "Core/OstraTypes.h"
#include "Widgets/SCompoundWidget.h"

class FOstraNotesFlow;

/**
 * A note's number, title, author, date and version, with its preview and frame buttons; a click opens its
 * conversation. Each click reaches the flow weakly and keeps the row's copy of the note.
 */
class SOstraNoteRow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraNoteRow) : _Index(0) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraNotesFlow>, Flow)
	SLATE_ARGUMENT(TSharedPtr<FOstraNote>, Note)
	/** The row's place in its card, from 0: it numbers the row and stripes the rows. */
	SLATE_ARGUMENT(int32, Index)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
};
