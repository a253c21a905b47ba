// The shared dark colour scheme of the plug-in's panels.

#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"

// Each colour is given as 8-bit sRGB and decoded to linear light through the engine's sRGB table.
// The constants have internal linkage: every file that includes this header builds its own copy
// when the library loads, and nothing writes them afterwards.
namespace OstraColors
{
	/** Panels (Capture, Model and Project tabs) and the help tab. */
	static const FLinearColor Background = FLinearColor(FColor(0x1E, 0x1E, 0x1E, 0xFF));
	/** Bands: the context header, tab bands, the Notes filter bar and overlay. */
	static const FLinearColor HeaderBackground = FLinearColor(FColor(0x23, 0x22, 0x21, 0xFF));
	/** Collapsible section headers and list header bands. */
	static const FLinearColor SectionBackground = FLinearColor(FColor(0x3A, 0x39, 0x37, 0xFF));
	/** Section titles. */
	static const FLinearColor SectionTitle = FLinearColor(FColor(0xE9, 0xE9, 0xE9, 0xFF));
	/** The inside of cards. */
	static const FLinearColor CardFill = FLinearColor(FColor(0x33, 0x32, 0x30, 0xFF));
	/** The one-pixel frame of cards and framed boxes. */
	static const FLinearColor CardBorder = FLinearColor(FColor(0x3F, 0x3E, 0x3C, 0xFF));
	/** Small secondary buttons. */
	static const FLinearColor ButtonFill = FLinearColor(FColor(0x4C, 0x4B, 0x4A, 0xFF));
	/** Secondary and waiting buttons. */
	static const FLinearColor ButtonMuted = FLinearColor(FColor(0x4A, 0x49, 0x48, 0xFF));
	/** Titles. */
	static const FLinearColor TextBright = FLinearColor(FColor(0xF0, 0xF0, 0xF0, 0xFF));
	/** Body and secondary-button text. */
	static const FLinearColor TextBody = FLinearColor(FColor(0xDC, 0xDC, 0xDC, 0xFF));
	/** Field labels and status text. */
	static const FLinearColor TextMuted = FLinearColor(FColor(0x9B, 0x9B, 0x9B, 0xFF));
	/** Hints and quiet icons. */
	static const FLinearColor TextSubtle = FLinearColor(FColor(0x8E, 0x8E, 0x8E, 0xFF));
	/** Secondary lines. */
	static const FLinearColor TextDim = FLinearColor(FColor(0x7D, 0x7D, 0x7D, 0xFF));
	/** The accent: the active asset's card, accent texts. */
	static const FLinearColor Accent = FLinearColor(FColor(0xE0, 0x4A, 0x1E, 0xFF));
	/** The main action button of a view. */
	static const FLinearColor PrimaryButton = FLinearColor(FColor(0xD8, 0x45, 0x1B, 0xFF));
	/** Chip fill. */
	static const FLinearColor ChipFill = FLinearColor(FColor(0x5A, 0x21, 0x16, 0xFF));
	/** Chip text. */
	static const FLinearColor ChipText = FLinearColor(FColor(0xFF, 0x5A, 0x2B, 0xFF));
	/** Success states. */
	static const FLinearColor Success = FLinearColor(FColor(0x8F, 0xD4, 0x8F, 0xFF));
	/** Errors and removal. */
	static const FLinearColor Error = FLinearColor(FColor(0xD9, 0x53, 0x4F, 0xFF));
	/** Primary row text. */
	static const FLinearColor TextPrimary = FLinearColor(FColor(0xEC, 0xEC, 0xEC, 0xFF));
	/** Separators and quiet glyphs. */
	static const FLinearColor Separator = FLinearColor(FColor(0x6D, 0x6D, 0x6D, 0xFF));
	/** A footer's render button while nothing is chosen to render (the Capture and Video tabs). */
	static const FLinearColor IdleRenderButton = FLinearColor(FColor(0x14, 0x14, 0x14, 0xFF));
	/** The line above a footer's main button, darker than the bands around it. */
	static const FLinearColor FooterDivider = FLinearColor(FColor(0x13, 0x13, 0x12, 0xFF));

	// Colours given in linear light, as the panels that use them were drawn.
	/** The orange of the Notes tab: the user's own messages, open notes and its main buttons. */
	static const FLinearColor Orange = FLinearColor(0.65f, 0.06f, 0.01f);
	/** The dark fill behind the Notes tab's orange filter chip. */
	static const FLinearColor OrangeDark = FLinearColor(0.055f, 0.014f, 0.007f);
	/** The green of the Notes tab: resolved notes and its resolved filter. */
	static const FLinearColor Resolved = FLinearColor(0.127f, 0.583f, 0.247f);
	/** The dark fill behind the Notes tab's resolved filter chip. */
	static const FLinearColor ResolvedDark = FLinearColor(0.018f, 0.061f, 0.028f);
	/** The fill behind the dashboard and the sign-in panel. */
	static const FLinearColor DashboardBackground = FLinearColor(0.02f, 0.02f, 0.02f, 1.f);
	/** The dashboard's top bar. */
	static const FLinearColor DashboardBar = FLinearColor(0.04f, 0.04f, 0.04f, 1.f);
	/** The dashboard's welcome line and the sign-in panel's subtitle. */
	static const FLinearColor DashboardSubtitle = FLinearColor(0.28f, 0.28f, 0.28f, 1.f);
	/** The dashboard's tabs that are not shown. */
	static const FLinearColor DashboardInactiveTab = FLinearColor(0.5f, 0.5f, 0.55f, 1.f);
	/** The sign-in card. */
	static const FLinearColor LoginCard = FLinearColor(0.03f, 0.03f, 0.03f, 1.f);
	/** The sign-in button while it waits for the browser. */
	static const FLinearColor LoginWaitingButton = FLinearColor(0.08f, 0.08f, 0.08f, 1.f);
	/** Error messages on the dark panels: the sign-in panel, the project and Notes tabs. */
	static const FLinearColor ErrorText = FLinearColor(1.0f, 0.38f, 0.38f, 1.f);
	/** The dashboard's log panel. */
	static const FLinearColor LogBackground = FLinearColor(0.02f, 0.02f, 0.025f, 1.f);
	/** The strip that resizes the log panel. */
	static const FLinearColor LogDragStrip = FLinearColor(0.12f, 0.12f, 0.14f, 1.f);
	/** The log panel's header band. */
	static const FLinearColor LogHeader = FLinearColor(0.04f, 0.04f, 0.05f, 1.f);
	/** The log panel's lines and label. */
	static const FLinearColor LogText = FLinearColor(0.55f, 0.55f, 0.60f, 1.f);
	/** The log panel's expand chevron. */
	static const FLinearColor LogChevron = FLinearColor(0.50f, 0.50f, 0.55f, 1.f);

	// The colours below belong to one tab each; a colour two tabs share moves up to the shared ones above.

	// The Capture tab.
	/** The fill of a queue row's "Rendered" chip. */
	static const FLinearColor CaptureRenderedChipFill = FLinearColor(FColor(0x2F, 0x4A, 0x2F, 0xFF));
	/** The icon of a CREATE tile whose marker exists already. */
	static const FLinearColor CaptureTileIconDisabled = FLinearColor(1.f, 1.f, 1.f, 0.35f);

	// The Video tab.
	/** The Video tab's outer frame, the line between its panes and the fill of its section bars. */
	static const FLinearColor VideoFrame = FLinearColor(FColor(0x33, 0x33, 0x33, 0xFF));
	/** The titles of the Video tab's section bars. */
	static const FLinearColor VideoSectionTitle = FLinearColor(FColor(0xC8, 0xC8, 0xC8, 0xFF));
	/** The Video tab's accent: Rescan, Resume upload, the selected card's frame, the upload switch when on and the
	 * render button when cuts are ticked. */
	static const FLinearColor VideoAccent = FLinearColor(FColor(0xEF, 0x52, 0x23, 0xFF));
	/** The dot beside "Watching". */
	static const FLinearColor VideoWatchingDot = FLinearColor(FColor(0x4C, 0xAF, 0x72, 0xFF));
	/** "Watching", the add-sequence link and the count of a sequence's selected cuts. */
	static const FLinearColor VideoQuietText = FLinearColor(FColor(0x9A, 0x9A, 0x9A, 0xFF));
	/** The frame of the add-sequence box. */
	static const FLinearColor VideoAddSequenceFrame = FLinearColor(FColor(0x4A, 0x4A, 0x4A, 0xFF));
	/** The frame of a sequence card that is not selected. */
	static const FLinearColor VideoCardFrame = FLinearColor(FColor(0x3A, 0x3A, 0x3A, 0xFF));
	/** The inside of a sequence card that is not selected. */
	static const FLinearColor VideoCardFill = FLinearColor(FColor(0x24, 0x24, 0x24, 0xFF));
	/** The inside of the selected sequence card. */
	static const FLinearColor VideoSelectedCardFill = FLinearColor(FColor(0x2A, 0x21, 0x1D, 0xFF));
	/** The name of a sequence without a camera. */
	static const FLinearColor VideoNoCameraName = FLinearColor(FColor(0xCF, 0xCF, 0xCF, 0xFF));
	/** "No camera found" under such a name. */
	static const FLinearColor VideoNoCameraWarning = FLinearColor(FColor(0xC9, 0x82, 0x2F, 0xFF));
	/** The name of the selected sequence. */
	static const FLinearColor VideoSelectedCardName = FLinearColor(FColor(0xFF, 0xFF, 0xFF, 0xFF));
	/** Names, cut labels, the values of facts and the upload switch's label. */
	static const FLinearColor VideoText = FLinearColor(FColor(0xE6, 0xE6, 0xE6, 0xFF));
	/** Summaries, cut frame ranges, labels of facts and settings, the upload target and the footer line. */
	static const FLinearColor VideoSecondaryText = FLinearColor(FColor(0x8A, 0x8A, 0x8A, 0xFF));
	/** The selected card's summary and open chevron. */
	static const FLinearColor VideoSelectedCardDetail = FLinearColor(FColor(0xC9, 0xA3, 0x96, 0xFF));
	/** The frame ranges of the selected card's cuts. */
	static const FLinearColor VideoSelectedCutFrames = FLinearColor(FColor(0xB0, 0x92, 0x87, 0xFF));
	/** The closed chevron of a card that is not selected. */
	static const FLinearColor VideoChevron = FLinearColor(FColor(0x7E, 0x7E, 0x7E, 0xFF));
	/** A ticked box. */
	static const FLinearColor VideoTickOn = FLinearColor(FColor(0x2F, 0x6F, 0xD0, 0xFF));
	/** The frame of an unticked box. */
	static const FLinearColor VideoTickFrame = FLinearColor(FColor(0x55, 0x55, 0x55, 0xFF));
	/** The inside of an unticked box. */
	static const FLinearColor VideoTickFill = FLinearColor(FColor(0x1B, 0x1B, 0x1B, 0xFF));
	/** The frame of a box that cannot be ticked. */
	static const FLinearColor VideoTickDisabled = FLinearColor(FColor(0x4A, 0x4A, 0x4A, 0xFF));
	/** The preview behind a cut's still. */
	static const FLinearColor VideoPreviewFill = FLinearColor(FColor(0x16, 0x16, 0x16, 0xFF));
	/** The preview's placeholder text. */
	static const FLinearColor VideoPreviewPlaceholder = FLinearColor(FColor(0x5C, 0x5C, 0x5C, 0xFF));
	/** The upload switch when off. */
	static const FLinearColor VideoSwitchOff = FLinearColor(FColor(0x3A, 0x3A, 0x3A, 0xFF));
	/** The line above the footer. */
	static const FLinearColor VideoFooterLine = FLinearColor(FColor(0x2C, 0x2C, 0x2C, 0xFF));

	// The Notes tab.
	/** The Notes tab's and its conversation's background, and the reply bar's fill. */
	static const FLinearColor NotesBackground = FLinearColor(0.01f, 0.01f, 0.01f, 1.f);
	/** The fill of the marker-size and search bands. */
	static const FLinearColor NotesBandFill = FLinearColor(0.016f, 0.016f, 0.016f, 1.f);
	/** The filter chips when off and the refresh button. */
	static const FLinearColor NotesButtonFill = FLinearColor(0.05f, 0.05f, 0.05f, 1.f);
	/** The filter chips' labels when off and the rows' chevrons. */
	static const FLinearColor NotesQuietText = FLinearColor(0.35f, 0.35f, 0.35f, 1.f);
	/** The labels of the marker-size fields. */
	static const FLinearColor NotesFieldLabel = FLinearColor(0.45f, 0.45f, 0.45f, 1.f);
	/** The refresh button's label and the preview and frame icons. */
	static const FLinearColor NotesIcon = FLinearColor(0.55f, 0.55f, 0.55f, 1.f);
	/** A group card's fill. */
	static const FLinearColor NotesCardFill = FLinearColor(0.024f, 0.024f, 0.024f, 1.f);
	/** A group card's expand arrow. */
	static const FLinearColor NotesCardArrow = FLinearColor(0.48f, 0.48f, 0.48f, 1.f);
	/** A group card's title. */
	static const FLinearColor NotesCardTitle = FLinearColor(0.92f, 0.92f, 0.92f, 1.f);
	/** The rail left of a card's notes. */
	static const FLinearColor NotesCardRail = FLinearColor(0.22f, 0.22f, 0.22f, 1.f);
	/** Secondary lines: a card's summary, a row's number, author and version. */
	static const FLinearColor NotesSecondaryText = FLinearColor(0.4f, 0.4f, 0.4f, 1.f);
	/** An open note's title in its row. */
	static const FLinearColor NotesRowTitle = FLinearColor(0.9f, 0.9f, 0.9f, 1.f);
	/** The line under each note row, and the Reopen button. */
	static const FLinearColor NotesRowLine = FLinearColor(0.085f, 0.085f, 0.085f, 1.f);
	/** The fill of the first, third, ... note row of a card. */
	static const FLinearColor NotesRowEven = FLinearColor(0.031f, 0.031f, 0.031f, 1.f);
	/** The fill of the second, fourth, ... note row of a card. */
	static const FLinearColor NotesRowOdd = FLinearColor(0.042f, 0.042f, 0.042f, 1.f);
	/** The conversation's subtitle: the note's group and version. */
	static const FLinearColor NotesConversationSubtitle = FLinearColor(0.18f, 0.18f, 0.18f, 1.f);
	/** "No comments yet." */
	static const FLinearColor NotesNoComments = FLinearColor(0.25f, 0.25f, 0.25f, 1.f);
	/** The bubble of another user's reply. */
	static const FLinearColor NotesBubble = FLinearColor(0.032f, 0.032f, 0.032f, 1.f);
	/** The text of another user's reply. */
	static const FLinearColor NotesBubbleText = FLinearColor(0.862f, 0.862f, 0.862f, 1.f);
	/** The author and time under a reply. */
	static const FLinearColor NotesBubbleMeta = FLinearColor(0.16f, 0.16f, 0.16f, 1.f);

	// The Project, Model and dashboard panels.
	/** The organisation's name in the Project tab's breadcrumb. */
	static const FLinearColor BreadcrumbOrganisation = FLinearColor(FColor(0xA9, 0xA9, 0xA9, 0xFF));
	/** The backdrop of an asset card's thumbnail. */
	static const FLinearColor ThumbnailBackdrop = FLinearColor(FColor(0x10, 0x10, 0x10, 0xFF));
	/** The word shown on an asset card that has no thumbnail yet. */
	static const FLinearColor ThumbnailPlaceholder = FLinearColor(FColor(0x5C, 0x5B, 0x58, 0xFF));
	/** The fill of the pager bar under the asset cards. */
	static const FLinearColor PagerFill = FLinearColor(FColor(0x2B, 0x2A, 0x29, 0xFF));
	/** The frame of a pager button that can be pressed. */
	static const FLinearColor PagerButtonFrame = FLinearColor(FColor(0x6A, 0x69, 0x68, 0xFF));
	/** The prompt above the name field of the new project and new asset dialogs. */
	static const FLinearColor DialogPrompt = FLinearColor(0.7f, 0.7f, 0.7f, 1.f);
	/** The question of the log-out confirmation. */
	static const FLinearColor DialogQuestion = FLinearColor(0.85f, 0.85f, 0.85f, 1.f);

	/** An opaque colour from 8-bit sRGB components, decoded like the constants above. */
	inline FLinearColor Hex(uint8 R, uint8 G, uint8 B)
	{
		return FLinearColor(FColor(R, G, B, 255));
	}
	/** The same from 0xRRGGBB. */
	inline FLinearColor Hex(uint32 Rgb)
	{
		return Hex(uint8(Rgb >> 16), uint8(Rgb >> 8), uint8(Rgb));
	}
	/** An opaque grey of that linear intensity. */
	inline FLinearColor Grey(float Linear)
	{
		return FLinearColor(Linear, Linear, Linear, 1.f);
	}
} // namespace OstraColors
