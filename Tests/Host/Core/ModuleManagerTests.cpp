/*
 * Checks FModuleManager's lifecycle with two recording modules registered through
 * IMPLEMENT_MODULE. Each module appends its startup, shutdown and destruction to GEvents. SetUp
 * clears GEvents and TearDown unloads both modules, so each test starts with neither loaded. Tests
 * cover starting once per load, lookup that ignores case, a fresh instance after a reload,
 * shutdown in reverse load order, unknown names, and the registration lookup.
 */
#include "CoreMinimal.h"
#include "Host/HostLogCapture.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

namespace
{
	// What the test modules did, in order: "<Name>:Startup", "<Name>:Shutdown", "<Name>:Deleted".
	TArray<FString> GEvents;

	// N picks the name, so one template yields two distinct module types.
	template <int N> class TRecordingModule : public IModuleInterface
	{
	public:
		static const TCHAR* Name() { return N == 1 ? TEXT("HostTestModuleA") : TEXT("HostTestModuleB"); }
		~TRecordingModule() override { GEvents.Add(FString(Name()) + TEXT(":Deleted")); }
		void StartupModule() override { GEvents.Add(FString(Name()) + TEXT(":Startup")); }
		void ShutdownModule() override
		{
			// "(loaded)" is appended only if the manager still reports this module loaded while it
			// shuts down.
			GEvents.Add(FString(Name()) + TEXT(":Shutdown") +
			            (FModuleManager::Get().IsModuleLoaded(Name()) ? TEXT("(loaded)") : TEXT("")));
		}
	};
	using FModuleA = TRecordingModule<1>;
	using FModuleB = TRecordingModule<2>;

	class ModuleManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override { GEvents.Reset(); }
		void TearDown() override
		{
			FModuleManager::Get().UnloadModule(TEXT("HostTestModuleA"));
			FModuleManager::Get().UnloadModule(TEXT("HostTestModuleB"));
		}
	};
} // namespace

IMPLEMENT_MODULE(FModuleA, HostTestModuleA)
IMPLEMENT_MODULE(FModuleB, HostTestModuleB)

TEST_F(ModuleManagerTest, LoadingStartsTheModuleOnceAndUnloadingShutsItDownAndDeletesIt)
{
	FModuleManager& Manager = FModuleManager::Get();
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("HostTestModuleA")));
	IModuleInterface* First = Manager.LoadModule(TEXT("HostTestModuleA"));
	ASSERT_NE(First, nullptr);
	// A lowercase name returns the same instance, so lookup ignores case and a second load does
	// not start the module again.
	EXPECT_EQ(&Manager.LoadModuleChecked(TEXT("hosttestmodulea")), First);
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("HostTestModuleA")));
	EXPECT_EQ(Manager.GetModule(TEXT("HostTestModuleA")), First);

	EXPECT_TRUE(Manager.UnloadModule(TEXT("HostTestModuleA")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("HostTestModuleA")));
	// A module that is already unloaded makes UnloadModule return false.
	EXPECT_FALSE(Manager.UnloadModule(TEXT("HostTestModuleA")));
	// ShutdownModule still sees its module loaded, so it can ask the manager about itself.
	const TArray<FString> Expected = {TEXT("HostTestModuleA:Startup"), TEXT("HostTestModuleA:Shutdown(loaded)"),
	                                  TEXT("HostTestModuleA:Deleted")};
	EXPECT_EQ(GEvents, Expected);
}

TEST_F(ModuleManagerTest, LoadingAgainAfterUnloadingMakesAFreshModule)
{
	FModuleManager::Get().LoadModuleChecked(TEXT("HostTestModuleA"));
	FModuleManager::Get().UnloadModule(TEXT("HostTestModuleA"));
	FModuleManager::Get().LoadModuleChecked(TEXT("HostTestModuleA"));
	// The four events are Startup, Shutdown(loaded), Deleted and then Startup for the new
	// instance.
	EXPECT_EQ(GEvents.Num(), 4);
	EXPECT_EQ(GEvents.Last(), TEXT("HostTestModuleA:Startup"));
}

TEST_F(ModuleManagerTest, ShutdownUnloadsTheLastLoadedFirst)
{
	FModuleManager::Get().LoadModuleChecked(TEXT("HostTestModuleA"));
	FModuleManager::Get().LoadModuleChecked(TEXT("HostTestModuleB"));
	GEvents.Reset();
	FModuleManager::Get().UnloadModulesAtShutdown();
	// B was loaded last, so the events are B Shutdown, B Deleted, A Shutdown, A Deleted, with the
	// shutdowns at indexes 0 and 2.
	ASSERT_EQ(GEvents.Num(), 4);
	EXPECT_TRUE(GEvents[0].StartsWith(TEXT("HostTestModuleB:Shutdown")));
	EXPECT_TRUE(GEvents[2].StartsWith(TEXT("HostTestModuleA:Shutdown")));
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("HostTestModuleA")));
}

TEST_F(ModuleManagerTest, AnUnknownModuleIsNotLoadedAndLoadingItCheckedIsFatal)
{
	FHostLogCapture Capture;
	EXPECT_EQ(FModuleManager::Get().LoadModule(TEXT("NoSuchModule")), nullptr);
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("NoSuchModule")));
	EXPECT_FALSE(FModuleManager::Get().ModuleExists(TEXT("NoSuchModule")));
	// A failed load logs a message naming the module.
	EXPECT_TRUE(Capture.ContainsMessage(TEXT("NoSuchModule")));
	// The checked load aborts with the module name in its message.
	EXPECT_DEATH(FModuleManager::Get().LoadModuleChecked(TEXT("NoSuchModule")), "NoSuchModule");
}

TEST_F(ModuleManagerTest, TheRegistrationEntryCarriesTheModuleAndOwnerNames)
{
	EXPECT_NE(FModuleInitializerEntry::FindModule(TEXT("HostTestModuleA")), nullptr);
	// For this module, the owner name found is the module's own name.
	EXPECT_EQ(FModuleInitializerEntry::FindOwnerModule(TEXT("HostTestModuleA")), TEXT("HostTestModuleA"));
	EXPECT_EQ(FModuleInitializerEntry::FindModule(TEXT("NoSuchModule")), nullptr);
}
