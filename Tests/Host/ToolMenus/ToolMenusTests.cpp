/*
 * Tests how module-style menu extensions reach the host's tool menus. Startup callbacks registered
 * before FHostToolMenus::StartMenus wait in a queue, and those registered after it run at once.
 * Entries are owned by whatever owner scope is active when they are added, and UnregisterOwner
 * removes them by that owner. FExtender plays a module that adds one named entry to the Window
 * menu under its own owner and counts how often that ran and how often the entry was chosen. The
 * fixture calls FHostToolMenus::Reset after each test, and tests that need menus call StartMenus
 * themselves.
 */
#include "CoreMinimal.h"
#include "Host/HostToolMenus.h"
#include "Modules/ModuleManager.h"
#include "ToolMenus.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace
{
	// The menu that every FExtender entry goes into.
	const FName WindowMenu(TEXT("LevelEditor.MainMenu.Window"));

	/** An extension of the menus, as a module adds one. */
	struct FExtender
	{
		explicit FExtender(const TCHAR* InEntry) : EntryName(InEntry) {}

		void AddEntry()
		{
			// Counts each call, whether it comes from a startup callback or a direct call.
			++Runs;
			// Makes this object the owner of entries added until the scope ends. GetEntriesOwnedBy
			// and UnregisterOwner find the entries by that owner.
			FToolMenuOwnerScoped OwnerScoped(this);
			UToolMenus::Get()
			    ->ExtendMenu(WindowMenu)
			    ->FindOrAddSection(TEXT("WindowLayout"))
			    .AddMenuEntry(EntryName, FText::FromString(EntryName.ToString()), FText::GetEmpty(), FSlateIcon(),
			                  FUIAction(FExecuteAction::CreateLambda([this] { ++Chosen; })));
		}

		FName EntryName;
		int32 Runs = 0;
		int32 Chosen = 0;
	};

	class ToolMenusTest : public ::testing::Test
	{
	protected:
		// Resets the host menus after each test so menus, entries and queued callbacks do not
		// carry over.
		void TearDown() override { FHostToolMenus::Reset(); }
	};
} // namespace

TEST_F(ToolMenusTest, StartupCallbacksWaitForTheMenusAndRunAtOnceAfterwards)
{
	FExtender Early(TEXT("Early"));
	// CreateRaw binds a raw pointer, so Early must stay alive until its callback runs.
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(&Early, &FExtender::AddEntry));
	EXPECT_EQ(Early.Runs, 0);
	EXPECT_EQ(UToolMenus::Get(), nullptr);
	// Before StartMenus the callback is only queued, and no menus exist yet.
	EXPECT_EQ(FHostToolMenus::GetNumPendingStartupCallbacks(), 1);

	// Starting the menus runs the queued callback once and loads the ToolMenus module.
	FHostToolMenus::StartMenus();
	EXPECT_EQ(Early.Runs, 1);
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")));
	EXPECT_TRUE(UToolMenus::IsToolMenuUIEnabled());

	FExtender Late(TEXT("Late"));
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(&Late, &FExtender::AddEntry));
	// Registered after start, the callback runs at once and nothing is queued.
	EXPECT_EQ(Late.Runs, 1);
	EXPECT_EQ(FHostToolMenus::GetNumPendingStartupCallbacks(), 0);
	EXPECT_NE(FHostToolMenus::FindEntry(WindowMenu, TEXT("Early")), nullptr);
	EXPECT_NE(FHostToolMenus::FindEntry(WindowMenu, TEXT("Late")), nullptr);
}

TEST_F(ToolMenusTest, UnregisteringByObjectDropsOnlyThatObjectsWaitingCallbacks)
{
	FExtender Kept(TEXT("Kept"));
	FExtender Dropped(TEXT("Dropped"));
	// Dropped registers twice around Kept. Unregistering by object must remove both of Dropped's
	// registrations and keep Kept's.
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(&Dropped, &FExtender::AddEntry));
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(&Kept, &FExtender::AddEntry));
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(&Dropped, &FExtender::AddEntry));
	UToolMenus::UnRegisterStartupCallback(&Dropped);
	FHostToolMenus::StartMenus();
	EXPECT_EQ(Kept.Runs, 1);
	EXPECT_EQ(Dropped.Runs, 0);
}

TEST_F(ToolMenusTest, UnregisteringAnOwnerRemovesItsEntriesAndEmptiedSectionsOnly)
{
	FHostToolMenus::StartMenus();
	FExtender First(TEXT("First"));
	FExtender Second(TEXT("Second"));
	First.AddEntry();
	Second.AddEntry();
	{
		// First also owns a toolbar button in a section of its own.
		FToolMenuOwnerScoped OwnerScoped(&First);
		UToolMenus::Get()
		    ->ExtendMenu(TEXT("Toolbar"))
		    ->FindOrAddSection(TEXT("Own"))
		    .AddEntry(FToolMenuEntry::InitToolBarButton(TEXT("Button"), FUIAction()));
	}
	// 2 is First's Window entry plus its toolbar button.
	ASSERT_EQ(FHostToolMenus::GetEntriesOwnedBy(&First).Num(), 2);

	UToolMenus::Get()->UnregisterOwner(&First);
	EXPECT_EQ(FHostToolMenus::GetEntriesOwnedBy(&First).Num(), 0);
	// The Own section held only First's button, so it is removed with it.
	EXPECT_EQ(UToolMenus::Get()->FindMenu(TEXT("Toolbar"))->FindSection(TEXT("Own")), nullptr);
	// The shared section was made by the first owner, but still holds the second owner's entry.
	const TArray<FHostToolMenuEntryRef> SecondEntries = FHostToolMenus::GetEntriesOwnedBy(&Second);
	ASSERT_EQ(SecondEntries.Num(), 1);
	EXPECT_EQ(SecondEntries[0].MenuName, WindowMenu);
	EXPECT_EQ(SecondEntries[0].SectionName, FName(TEXT("WindowLayout")));
}

TEST_F(ToolMenusTest, AnEntryAddedAgainUnderItsNameReplacesTheFirst)
{
	FHostToolMenus::StartMenus();
	FExtender Extender(TEXT("Entry"));
	Extender.AddEntry();
	// The second call uses the same entry name, so it must replace the first entry, not add
	// another.
	Extender.AddEntry();
	EXPECT_EQ(FHostToolMenus::GetEntriesOwnedBy(&Extender).Num(), 1);
}

TEST_F(ToolMenusTest, ChoosingAnEntryRunsItsActionWhenItCanRun)
{
	FHostToolMenus::StartMenus();
	FExtender Extender(TEXT("Entry"));
	Extender.AddEntry();
	// ChooseEntry returns true when it ran the entry's action.
	EXPECT_TRUE(FHostToolMenus::ChooseEntry(WindowMenu, TEXT("Entry")));
	EXPECT_EQ(Extender.Chosen, 1);
	// An unknown entry name returns false.
	EXPECT_FALSE(FHostToolMenus::ChooseEntry(WindowMenu, TEXT("Missing")));

	bool bCanRun = false;
	int32 Runs = 0;
	UToolMenus::Get()
	    ->ExtendMenu(WindowMenu)
	    ->FindOrAddSection(TEXT("WindowLayout"))
	    .AddMenuEntry(TEXT("Guarded"), FText::GetEmpty(), FText::GetEmpty(), FSlateIcon(),
	                  FUIAction(FExecuteAction::CreateLambda([&] { ++Runs; }),
	                            FCanExecuteAction::CreateLambda([&] { return bCanRun; })));
	// While the guard returns false, the action does not run and ChooseEntry reports false.
	EXPECT_FALSE(FHostToolMenus::ChooseEntry(WindowMenu, TEXT("Guarded")));
	bCanRun = true;
	EXPECT_TRUE(FHostToolMenus::ChooseEntry(WindowMenu, TEXT("Guarded")));
	EXPECT_EQ(Runs, 1);
}

TEST_F(ToolMenusTest, ASectionStaysUsableWhileMoreSectionsAreAdded)
{
	FHostToolMenus::StartMenus();
	UToolMenu* Menu = UToolMenus::Get()->ExtendMenu(TEXT("Busy"));
	FToolMenuSection& First = Menu->FindOrAddSection(TEXT("First"));
	// Holding First across 40 more sections checks that the reference stays usable as the section
	// list grows.
	for (int32 Index = 0; Index < 40; ++Index)
	{
		Menu->FindOrAddSection(*FString::Printf(TEXT("Section%d"), Index));
	}
	First.AddEntry(FToolMenuEntry::InitToolBarButton(TEXT("Late"), FUIAction()));
	EXPECT_NE(FHostToolMenus::FindEntry(TEXT("Busy"), TEXT("Late")), nullptr);
	// 1 + 40 = 41 sections.
	EXPECT_EQ(Menu->GetSections().Num(), 41);
}

TEST_F(ToolMenusTest, UnloadingTheModuleTakesTheMenusAway)
{
	FHostToolMenus::StartMenus();
	// Unloading the module must remove the menus and turn off the menu UI.
	FModuleManager::Get().UnloadModule(TEXT("ToolMenus"));
	EXPECT_EQ(UToolMenus::Get(), nullptr);
	EXPECT_FALSE(UToolMenus::IsToolMenuUIEnabled());
	FExtender Waiting(TEXT("Waiting"));
	// With the module unloaded, a new callback waits in the queue instead of running.
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(&Waiting, &FExtender::AddEntry));
	EXPECT_EQ(Waiting.Runs, 0);
}

// As in the engine, an owner is named by a writable pointer or by a name; the scope that sets it is
// declared with the menus, not with the owner type.
TEST(HostToolMenusOwners, OwnersTakeTheEnginesArgumentsOnly)
{
	// All checked at compile time against the owner constructors.
	static_assert(std::is_constructible_v<FToolMenuOwner, void*>);
	static_assert(!std::is_constructible_v<FToolMenuOwner, const void*>);
	// A const owner pointer is refused, just as const void* is.
	static_assert(!std::is_constructible_v<FToolMenuOwner, const FExtender*>);
	static_assert(std::is_constructible_v<FToolMenuOwner, FName>);

	FExtender Extender(TEXT("HostTestOwnerEntry"));
	// The extender pointer converts to void*, so both name the same owner.
	EXPECT_TRUE(FToolMenuOwner(&Extender) == FToolMenuOwner(static_cast<void*>(&Extender)));
	// A name owner never equals a pointer owner, even when the name matches the entry name.
	EXPECT_FALSE(FToolMenuOwner(&Extender) == FToolMenuOwner(TEXT("HostTestOwnerEntry")));
}
