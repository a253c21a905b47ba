// The Notes tab's conversation layer.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraNotesFlow;
class SEditableTextBox;
class SScrollBox;
enum class EOstraNoteConversationChange : uint8;

/**
 * The flow's open note: its name, group and version, the back, preview and status buttons, its replies as
 * bubbles and the reply box. It is rebuilt whenever the note is opened or its replies arrive.
 */
class SOstraNoteConversation : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraNoteConversation) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraNotesFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	void HandleConversationChanged(EOstraNoteConversationChange Change);
	void Rebuild();
	TSharedRef<SWidget> BuildHeader() const;
	TSharedRef<SWidget> BuildFooter();
	void PostReply();

	TSharedPtr<FOstraNotesFlow> Flow;
	TSharedPtr<SScrollBox> RepliesScrollBox;
	TSharedPtr<SEditableTextBox> ReplyTextBox;
};
