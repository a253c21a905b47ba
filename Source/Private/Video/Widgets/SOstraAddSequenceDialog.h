// The modal dialog that asks for a new sequence's name and its first camera's name.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

/** Opens the add-sequence dialog; no instance of this class is ever made. */
class SOstraAddSequenceDialog : public SCompoundWidget
{
public:
	/**
	 * Shows the dialog modally and returns when it has closed. "Create" with both names filled calls
	 * OnCreate(sequence name, camera name) while the dialog is still open, then closes it.
	 */
	static void Open(TFunction<void(FString, FString)> OnCreate);
};
