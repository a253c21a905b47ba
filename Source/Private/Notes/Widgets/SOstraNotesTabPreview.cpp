// Previews of a note in the standalone viewer.

#include "Notes/Widgets/SOstraNotesTab.h"

void SOstraNotesTab::OpenNotePreview(TSharedPtr<FOstraNote> Note)
{
	// The viewer hand-off is not wired to the tab yet.
}
