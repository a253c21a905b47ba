// One reply in the Notes tab's conversation.

#pragma once

#include "CoreMinimal.h"
#include "Core/OstraTypes.h"
#include "Widgets/SCompoundWidget.h"

/** A reply's bubble with its author and time under it: the user's own on the right in orange, others' on the left. */
class SOstraNoteBubble : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraNoteBubble) {}
	SLATE_ARGUMENT(FOstraComment, Reply)
	/** The signed-in user's id; empty when signed out. */
	SLATE_ARGUMENT(FString, UserId)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
};
