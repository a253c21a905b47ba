#include "NotesTour.h"

#include "Core/OstraConstants.h"
#include "Core/OstraEditorSubsystem.h"
#include "Dashboard/Widgets/SOstraDashboardPanel.h"
#include "Framework/Docking/TabManager.h"
#include "Host/HostLoop.h"
#include "Host/HostSlate.h"
#include "Host/HostTabs.h"
#include "Misc/Paths.h"
#include "Notes/Widgets/SOstraNotesTab.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Text/STextBlock.h"

#include <cstdio>

namespace
{
	const FVector2D PanelSize(900, 760);
	const TCHAR* DemoAssetName = TEXT("Lobby Walkthrough");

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

	bool VisitNotesTab(FHostSlate& Panel, UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir,
	                   const FString& NoteName)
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
		// The asset change also slid the (closed) conversation layer out; it covers the list until it has gone. Each
		// camera card holds the notes made from one capture position, is named by the marker standing there and
		// tags how many are open; earlier runs' notes from the same spot share the reviewer's card.
		const auto OpenTags = [&]
		{
			TArray<TSharedRef<STextBlock>> Tags;
			for (const TSharedRef<STextBlock>& Text : Panel.FindWidgets<STextBlock>())
			{
				const FString Shown = Text->GetText().ToString();
				if (Shown.StartsWith(TEXT("[")) && Shown.EndsWith(TEXT(" OPEN]")))
				{
					Tags.Add(Text);
				}
			}
			return Tags;
		};
		const bool bArrived = TickUntil(Panel,
		                                [&]
		                                {
			                                return Subsystem.Notes.ContainsByPredicate(
			                                           [&](const FOstraNote& Note) { return Note.Name == NoteName; }) &&
			                                       !OpenTags().IsEmpty();
		                                });
		TickUntil(
		    Panel, [] { return false; }, 0.5);
		if (!bArrived)
		{
			return Fail("the lobby's notes did not arrive");
		}
		// Opens the cards one by one until the note shows.
		bool bShown = false;
		const TArray<TSharedRef<STextBlock>> Tags = OpenTags();
		for (int32 Index = 0; !bShown && Index < Tags.Num(); ++Index)
		{
			Panel.Click(Tags[Index]);
			Panel.Tick();
			bShown = Panel.FindText(NoteName).IsValid();
		}
		if (!bShown)
		{
			return Fail("the reviewer's note is not listed");
		}
		FHostSlate Notes(NotesTab.ToSharedRef(), FVector2D(Panel.GetSize().X, 640));
		Notes.Tick();
		if (!Save(Notes, ScreenshotDir, TEXT("NotesTab")))
		{
			return false;
		}
		if (!Panel.ClickText(NoteName))
		{
			return Fail("the reviewer's note is not listed");
		}
		// The replies arrive, and the conversation finishes sliding in.
		if (!TickUntil(Panel, [&] { return !Panel.FindText(TEXT("No comments yet.")).IsValid(); }))
		{
			return Fail("the reviewer's note's replies did not arrive");
		}
		TickUntil(
		    Panel, [] { return false; }, 0.5);
		Notes.Tick();
		return Save(Notes, ScreenshotDir, TEXT("NotesConversation"));
	}
} // namespace

bool RunNotesTour(UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir, const FString& NoteName)
{
	const TSharedPtr<SDockTab> Tab = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(OstraTabIds::OstraMainTab));
	if (!Tab.IsValid())
	{
		return Fail("the main tab did not open again");
	}
	FHostSlate Panel(Tab->GetContent(), PanelSize);
	bool bVisited = false;
	if (!TickUntil(Panel, [&] { return Panel.FindWidget<SOstraDashboardPanel>().IsValid(); }))
	{
		Fail("the dashboard is not shown");
	}
	else
	{
		bVisited = VisitNotesTab(Panel, Subsystem, ScreenshotDir, NoteName);
	}
	FHostTabs::CloseAllTabs();
	return bVisited;
}
