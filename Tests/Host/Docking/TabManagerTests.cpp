#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"
#include "Host/HostLogCapture.h"
#include "Host/HostTabs.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Layout/SBorder.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace
{
	/** Whether a tab of type TabType can be brought to the front with arguments of these types. */
	template <typename TabType, typename... ArgTypes>
	constexpr bool CanActivateWith = requires(TabType& Tab, ArgTypes... Args)
	{
		Tab.ActivateInParent(Args...);
	};
	const FName TabA(TEXT("HostTestTabA"));
	const FName TabB(TEXT("HostTestTabB"));

	class TabManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Register(TabA, TEXT("Tab A"));
			Register(TabB, TEXT("Tab B"));
		}
		void TearDown() override
		{
			FHostTabs::CloseAllTabs();
			FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TabA);
			FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TabB);
		}

		FTabSpawnerEntry& Register(FName Id, const TCHAR* DisplayName)
		{
			return FGlobalTabmanager::Get()
			    ->RegisterNomadTabSpawner(Id, FOnSpawnTab::CreateLambda(
			                                      [this, Id](const FSpawnTabArgs& Args)
			                                      {
				                                      ++Spawns;
				                                      EXPECT_EQ(Args.GetTabId().TabType, Id);
				                                      TSharedRef<SBorder> Content = SNew(SBorder);
				                                      LastContent = Content;
				                                      return SNew(SDockTab).TabRole(ETabRole::NomadTab)[Content];
			                                      }))
			    .SetDisplayName(FText::FromString(DisplayName));
		}

		int32 Spawns = 0;
		TWeakPtr<SBorder> LastContent;
	};
} // namespace

TEST_F(TabManagerTest, InvokingOpensOneTabAndThenBringsItToTheFront)
{
	const TSharedPtr<SDockTab> First = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TabA));
	ASSERT_TRUE(First.IsValid());
	EXPECT_EQ(First->GetLayoutIdentifier().TabType, TabA);
	EXPECT_EQ(First->GetTabRole(), ETabRole::NomadTab);
	EXPECT_EQ(First->GetTabLabel().ToString(), TEXT("Tab A"));

	const TSharedPtr<SDockTab> Other = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TabB));
	EXPECT_EQ(FHostTabs::GetFrontTab(), Other);
	EXPECT_FALSE(First->IsForeground());

	EXPECT_EQ(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TabA)), First);
	EXPECT_EQ(Spawns, 2);
	EXPECT_EQ(FHostTabs::GetOpenTabs().Num(), 2);
	EXPECT_EQ(FHostTabs::GetFrontTab(), First);
	EXPECT_TRUE(First->IsForeground());

	// Invoked as inactive, an open tab stays where it is.
	FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TabB), true);
	EXPECT_EQ(FHostTabs::GetFrontTab(), First);
}

TEST_F(TabManagerTest, ClosingReleasesTheContentAndTheNextInvokeSpawnsAFreshTab)
{
	const TSharedPtr<SDockTab> Tab = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TabA));
	int32 ClosedCalls = 0;
	Tab->SetOnTabClosed(FOnTabClosedCallback::CreateLambda([&](TSharedRef<SDockTab>) { ++ClosedCalls; }));
	const TWeakPtr<SBorder> FirstContent = LastContent;
	ASSERT_TRUE(FirstContent.IsValid());

	EXPECT_TRUE(FHostTabs::CloseTab(Tab.ToSharedRef()));
	EXPECT_EQ(ClosedCalls, 1);
	EXPECT_FALSE(FirstContent.IsValid());
	EXPECT_FALSE(FHostTabs::FindOpenTab(TabA).IsValid());
	EXPECT_FALSE(FHostTabs::CloseTab(Tab.ToSharedRef()));

	const TSharedPtr<SDockTab> Reopened = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TabA));
	ASSERT_TRUE(Reopened.IsValid());
	EXPECT_NE(Reopened, Tab);
	EXPECT_EQ(Spawns, 2);
	EXPECT_TRUE(LastContent.IsValid());
}

TEST_F(TabManagerTest, WithoutASpawnerNothingOpens)
{
	FHostLogCapture Capture;
	EXPECT_FALSE(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("HostTestNoSuchTab"))).IsValid());
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TabA);
	EXPECT_FALSE(FGlobalTabmanager::Get()->HasTabSpawner(TabA));
	EXPECT_FALSE(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TabA)).IsValid());
	EXPECT_EQ(FHostTabs::GetOpenTabs().Num(), 0);
	EXPECT_EQ(Spawns, 0);
	EXPECT_TRUE(Capture.ContainsMessage(TEXT("HostTestNoSuchTab")));
}

TEST_F(TabManagerTest, UnregisteringASpawnerLeavesItsOpenTabOpen)
{
	const TSharedPtr<SDockTab> Tab = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TabA));
	// The engine's removal says nothing of whether there was a spawner: ask HasTabSpawner.
	static_assert(std::is_void_v<decltype(FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TabA))>);
	// A tab is brought to the front for a stated cause, never a bare number.
	static_assert(!CanActivateWith<SDockTab>);
	static_assert(!CanActivateWith<SDockTab, int32>);
	static_assert(CanActivateWith<SDockTab, ETabActivationCause>);
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TabA);
	EXPECT_FALSE(FGlobalTabmanager::Get()->HasTabSpawner(TabA));
	// A second removal of the same id is harmless.
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TabA);
	EXPECT_EQ(FHostTabs::FindOpenTab(TabA), Tab);
}

TEST_F(TabManagerTest, ATabsOwnLabelWinsOverItsSpawnersName)
{
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(
	    TabA, FOnSpawnTab::CreateLambda([](const FSpawnTabArgs&)
	                                    { return SNew(SDockTab).Label(FText::FromString(TEXT("Own label"))); }));
	EXPECT_EQ(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TabA))->GetTabLabel().ToString(), TEXT("Own label"));
}

TEST_F(TabManagerTest, ASpawnConditionThatFailsOpensNothing)
{
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(
	    TabA, FOnSpawnTab::CreateLambda([](const FSpawnTabArgs&) { return SNew(SDockTab); }),
	    FCanSpawnTab::CreateLambda([](const FSpawnTabArgs&) { return false; }));
	EXPECT_FALSE(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TabA)).IsValid());
}

TEST_F(TabManagerTest, HiddenSpawnersAreNotListedInTheWindowMenu)
{
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TabB, FOnSpawnTab()).SetMenuType(ETabSpawnerMenuType::Hidden);
	TArray<FName> Listed;
	for (const TSharedRef<FTabSpawnerEntry>& Spawner : FHostTabs::GetWindowMenuSpawners())
	{
		Listed.Add(Spawner->GetTabType());
	}
	EXPECT_TRUE(Listed.Contains(TabA));
	EXPECT_FALSE(Listed.Contains(TabB));
	EXPECT_TRUE(FGlobalTabmanager::Get()->HasTabSpawner(TabB));
}
