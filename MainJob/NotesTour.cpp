#include "NotesTour.h"

#include "Core/OstraEditorSubsystem.h"
#include "Host/HostSlate.h"
#include "Host/HostTabs.h"
#include "MainJobDriver.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	using Driver = FMainJobDriver;
	const FVector2D PanelSize(900, 760);
	const TCHAR* DemoAssetName = TEXT("Lobby Walkthrough");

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
				return Driver::Fail(TEXT("the demo lobby's card is not shown"));
			}
		}
		if (!Driver::TickUntil(Panel, [&] { return Subsystem.ActiveAsset.Name == DemoAssetName; }))
		{
			return Driver::Fail(TEXT("the demo lobby did not become the active asset"));
		}
		if (!Panel.ClickText(TEXT("Notes")))
		{
			return Driver::Fail(TEXT("the Notes tab button is not shown"));
		}
		const TSharedPtr<SWidget> NotesTab = Panel.FindWidgetByType(TEXT("SOstraNotesTab"));
		if (!NotesTab.IsValid())
		{
			return Driver::Fail(TEXT("the Notes tab is not shown"));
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
		const bool bArrived =
		    Driver::TickUntil(Panel,
		                      [&]
		                      {
			                      return Subsystem.Notes.ContainsByPredicate([&](const FOstraNote& Note)
			                                                                 { return Note.Name == NoteName; }) &&
			                             !OpenTags().IsEmpty();
		                      });
		Driver::TickUntil(
		    Panel, [] { return false; }, 0.5);
		if (!bArrived)
		{
			return Driver::Fail(TEXT("the lobby's notes did not arrive"));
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
			return Driver::Fail(TEXT("the reviewer's note is not listed"));
		}
		FHostSlate Notes(NotesTab.ToSharedRef(), FVector2D(Panel.GetSize().X, 640));
		Notes.Tick();
		if (!Driver::Save(Notes, ScreenshotDir, TEXT("NotesTab.png")))
		{
			return false;
		}
		if (!Panel.ClickText(NoteName))
		{
			return Driver::Fail(TEXT("the reviewer's note is not listed"));
		}
		// The replies arrive, and the conversation finishes sliding in.
		if (!Driver::TickUntil(Panel, [&] { return !Panel.FindText(TEXT("No comments yet.")).IsValid(); }))
		{
			return Driver::Fail(TEXT("the reviewer's note's replies did not arrive"));
		}
		Driver::TickUntil(
		    Panel, [] { return false; }, 0.5);
		Notes.Tick();
		return Driver::Save(Notes, ScreenshotDir, TEXT("NotesConversation.png"));
	}
} // namespace

bool RunNotesTour(UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir, const FString& NoteName)
{
	const TSharedPtr<SDockTab> Tab = Driver::OpenTab(TEXT("Ostra"));
	if (!Tab.IsValid())
	{
		return Driver::Fail(TEXT("the main tab did not open again"));
	}
	FHostSlate Panel(Tab->GetContent(), PanelSize);
	bool bVisited = false;
	if (!Driver::TickUntil(Panel, [&] { return Panel.FindWidgetByType(TEXT("SOstraDashboardPanel")).IsValid(); }))
	{
		Driver::Fail(TEXT("the dashboard is not shown"));
	}
	else
	{
		bVisited = VisitNotesTab(Panel, Subsystem, ScreenshotDir, NoteName);
	}
	FHostTabs::CloseAllTabs();
	return bVisited;
}
