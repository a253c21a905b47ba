#include "HostNotesTour.h"

#include "Core/OstraEditorSubsystem.h"
#include "Host/HostLoop.h"
#include "Host/HostSlate.h"
#include "Misc/Paths.h"
#include "Notes/Widgets/SOstraNotesTab.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Text/STextBlock.h"

#include <cstdio>

namespace
{
	const TCHAR* DemoAssetName = TEXT("Lobby Walkthrough");
	const TCHAR* DemoNoteName = TEXT("Warmer light here");

	bool Fail(const char* What)
	{
		std::fprintf(stderr, "ostra_host: %s\n", What);
		return false;
	}

	bool TickUntil(FHostSlate& Slate, TFunction<bool()> Condition, double Seconds = 30.0)
	{
		return FHostLoop::PumpUntil(
		    [&]
		    {
			    Slate.Tick();
			    return Condition();
		    },
		    Seconds);
	}

	bool Save(FHostSlate& Slate, const FString& Folder, const TCHAR* Name)
	{
		const FString Path = FPaths::Combine(Folder, FString(Name) + TEXT(".png"));
		if (!Slate.PaintToPng(Path))
		{
			return Fail("a screenshot could not be written");
		}
		std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*Path));
		return true;
	}
} // namespace

bool RunNotesTour(FHostSlate& Panel, UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir)
{
	// The project's one environment asset is the lobby: its card is the big button under the selectors.
	if (Subsystem.ActiveAsset.Name != DemoAssetName)
	{
		TSharedPtr<SButton> Card;
		for (const TSharedRef<SButton>& Button : Panel.FindWidgets<SButton>())
		{
			if (Panel.GetRect(Button).GetSize().Y > 100.f)
			{
				Card = Button;
				break;
			}
		}
		if (!Card.IsValid() || !Panel.Click(Card.ToSharedRef()))
		{
			return Fail("the demo lobby's card is not shown");
		}
	}
	if (!TickUntil(Panel, [&] { return Subsystem.ActiveAsset.Name == DemoAssetName; }))
	{
		return Fail("the demo lobby did not become the active asset");
	}
	if (!Panel.ClickText(TEXT("Notes")))
	{
		return Fail("the Notes tab button is not shown");
	}
	const TSharedPtr<SOstraNotesTab> NotesTab = Panel.FindWidget<SOstraNotesTab>();
	if (!NotesTab.IsValid())
	{
		return Fail("the Notes tab is not shown");
	}
	// Clicks go to the panel as the user sees it; the screenshots show the tab alone.
	// The asset change also slid the (closed) conversation layer out; it covers the list until it has gone. The
	// lobby's grid node holds its two open notes; its card is named by the marker at its capture position.
	const bool bArrived = TickUntil(Panel, [&] { return Panel.FindText(TEXT("[2 OPEN]")).IsValid(); });
	TickUntil(
	    Panel, [] { return false; }, 0.5);
	if (!bArrived || !Panel.ClickText(TEXT("[2 OPEN]")))
	{
		return Fail("the lobby's notes did not arrive");
	}
	FHostSlate Notes(NotesTab.ToSharedRef(), FVector2D(Panel.GetSize().X, 640));
	Notes.Tick();
	if (!Save(Notes, ScreenshotDir, TEXT("NotesTab")))
	{
		return false;
	}
	if (!Panel.ClickText(DemoNoteName))
	{
		return Fail("the demo note is not listed");
	}
	// The replies arrive, and the conversation finishes sliding in.
	if (!TickUntil(Panel, [&] { return !Panel.FindText(TEXT("No comments yet.")).IsValid(); }))
	{
		return Fail("the demo note's replies did not arrive");
	}
	TickUntil(
	    Panel, [] { return false; }, 0.5);
	Notes.Tick();
	return Save(Notes, ScreenshotDir, TEXT("NotesConversation"));
}
