// The plug-in manager: mounting plug-in folders, finding plug-ins, reading descriptors.

#include "Dom/JsonObject.h"
#include "Host/HostPlugins.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
	// Copies each character into a std::string by converting it to char, so gtest can print and
	// compare the text; only characters that fit in one byte come through unchanged.
	std::string Narrow(const FString& Text)
	{
		std::string Out;
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			Out += char(Text[Index]);
		}
		return Out;
	}

	/** A scratch folder per test, removed afterwards. */
	class PluginManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The folder is named after the running test, so each test gets its own folder under
			// the temp directory; remove_all first clears anything left by an earlier run of the
			// same test.
			Root = std::filesystem::temp_directory_path() /
			       ("host_projects_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
			std::filesystem::remove_all(Root);
			std::filesystem::create_directories(Root);
			// The set of mounted plug-ins lives in the global IPluginManager and outlives a test,
			// so SetUp and TearDown both empty it; without this, a plug-in mounted in one test
			// would be found by the next.
			FHostPlugins::UnmountAll();
		}
		void TearDown() override
		{
			FHostPlugins::UnmountAll();
			std::filesystem::remove_all(Root);
		}

		// Writes Descriptor to Root/Folder/FileName and returns the folder, not the file, because
		// Mount takes a folder and looks for the descriptor inside it.
		FString MakePlugin(const char* Folder, const char* FileName, const FString& Descriptor)
		{
			const std::filesystem::path Dir = Root / Folder;
			std::filesystem::create_directories(Dir);
			const FString Path((Dir / FileName).string().c_str());
			EXPECT_TRUE(FFileHelper::SaveStringToFile(Descriptor, *Path));
			return FString(Dir.string().c_str());
		}

		std::filesystem::path Root;
	};
} // namespace

TEST_F(PluginManagerTest, StagedPluginIsFoundWithItsDescriptor)
{
	const FString Stage(TEXT(OSTRA_PLUGIN_STAGE_DIR));
	// Configuration stages the descriptor, so its absence is a fault of the build.
	ASSERT_TRUE(FPaths::FileExists(Stage / TEXT("OstraPlugin.uplugin")));
	FString Error;
	// The error text from Mount is streamed into the failure message, so a broken stage reports
	// why.
	ASSERT_TRUE(FHostPlugins::Mount(Stage, &Error)) << Narrow(Error);

	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
	ASSERT_TRUE(Plugin.IsValid());
	EXPECT_EQ(Narrow(Plugin->GetName()), "OstraPlugin");
	// Mount is expected to store the base directory as a full path, even when the stage folder is
	// given relative.
	EXPECT_EQ(Narrow(Plugin->GetBaseDir()), Narrow(FPaths::ConvertRelativePathToFull(Stage)));
	// The content directory is derived from the base directory by appending "/Content".
	EXPECT_EQ(Narrow(Plugin->GetContentDir()), Narrow(Plugin->GetBaseDir()) + "/Content");
	EXPECT_EQ(Narrow(Plugin->GetMountedAssetPath()), "/OstraPlugin/");

	// The descriptor reader agrees with a plain JSON read of the source descriptor.
	FString SourceText;
	// Reading the source descriptor rather than the staged copy means a stale or altered stage
	// also fails the comparison.
	ASSERT_TRUE(FFileHelper::LoadFileToString(SourceText, TEXT(OSTRA_SOURCE_DIR "/OstraPlugin.uplugin")));
	TSharedPtr<FJsonObject> Source;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(SourceText), Source));
	EXPECT_EQ(Narrow(Plugin->GetDescriptor().VersionName), Narrow(Source->GetStringField(TEXT("VersionName"))));
	// Guards against both reads returning an empty VersionName and the comparison above passing
	// anyway.
	EXPECT_FALSE(Plugin->GetDescriptor().VersionName.IsEmpty());
	EXPECT_EQ(Narrow(Plugin->GetDescriptor().FriendlyName), Narrow(Source->GetStringField(TEXT("FriendlyName"))));
	ASSERT_EQ(Plugin->GetDescriptor().Modules.Num(), 1);
	EXPECT_EQ(Narrow(Plugin->GetDescriptor().Modules[0].Name.ToString()), "OstraPlugin");
}

TEST_F(PluginManagerTest, UnmountedPluginIsNotFound)
{
	// SetUp unmounted everything, so the plug-in must not be found before this test mounts it.
	EXPECT_FALSE(IPluginManager::Get().FindPlugin(TEXT("OstraPlugin")).IsValid());
	const FString Folder =
	    MakePlugin("Demo", "OstraPlugin.uplugin", TEXT("{\"FileVersion\": 3, \"VersionName\": \"1.2.3\"}"));
	// The error argument is optional; this call passes none.
	ASSERT_TRUE(FHostPlugins::Mount(Folder));
	// The lowercase lookup must still succeed, so FindPlugin matches names without regard to case;
	// the name comes from the descriptor's file name, since this descriptor has no name field.
	EXPECT_TRUE(IPluginManager::Get().FindPlugin(TEXT("ostraplugin")).IsValid());
	EXPECT_EQ(IPluginManager::Get().GetEnabledPlugins().Num(), 1);

	EXPECT_TRUE(FHostPlugins::Unmount(TEXT("OstraPlugin")));
	EXPECT_FALSE(IPluginManager::Get().FindPlugin(TEXT("OstraPlugin")).IsValid());
	EXPECT_FALSE(FHostPlugins::Unmount(TEXT("OstraPlugin")));
}

TEST_F(PluginManagerTest, DescriptorFieldsAreRead)
{
	// Both the plug-in name (from "Sample.uplugin") and the FriendlyName field are "Sample", so
	// FindPlugin and GetFriendlyName read different sources to the same value.
	const FString Folder = MakePlugin(
	    "Full", "Sample.uplugin",
	    TEXT("{\"FileVersion\": 3, \"Version\": 7, \"VersionName\": \"0.9.1\", \"FriendlyName\": \"Sample\","
	         "\"CanContainContent\": true, \"IsBetaVersion\": true, \"EngineVersion\": \"5.6.0\","
	         "\"Modules\": [{\"Name\": \"Sample\", \"Type\": \"Editor\", \"LoadingPhase\": \"Default\","
	         "\"PlatformAllowList\": [\"Win64\"]}], \"Plugins\": [{\"Name\": \"Other\", \"Enabled\": true}]}"));
	ASSERT_TRUE(FHostPlugins::Mount(Folder));
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("Sample"));
	ASSERT_TRUE(Plugin.IsValid());
	const FPluginDescriptor& Descriptor = Plugin->GetDescriptor();
	EXPECT_EQ(Descriptor.FileVersion, 3);
	EXPECT_EQ(Descriptor.Version, 7);
	EXPECT_EQ(Narrow(Descriptor.VersionName), "0.9.1");
	EXPECT_EQ(Narrow(Plugin->GetFriendlyName()), "Sample");
	EXPECT_TRUE(Plugin->CanContainContent());
	EXPECT_TRUE(Descriptor.bIsBetaVersion);
	// The descriptor has no IsExperimentalVersion field, so this checks that a missing flag reads
	// as false.
	EXPECT_FALSE(Descriptor.bIsExperimentalVersion);
	EXPECT_EQ(Narrow(Descriptor.EngineVersion), "5.6.0");
	ASSERT_EQ(Descriptor.Modules.Num(), 1);
	EXPECT_EQ(Narrow(Descriptor.Modules[0].Type), "Editor");
	// ASSERT rather than EXPECT, so the indexing below is reached only when the arrays have the
	// expected length.
	ASSERT_EQ(Descriptor.Modules[0].PlatformAllowList.Num(), 1);
	ASSERT_EQ(Descriptor.Plugins.Num(), 1);
	EXPECT_TRUE(Descriptor.Plugins[0].bEnabled);
}

TEST_F(PluginManagerTest, BadFoldersMountNothing)
{
	struct FCase
	{
		const char* Folder;
		const char* File;
		const TCHAR* Text;
	};
	// Each case leaves the folder without a usable descriptor: no .uplugin file at all, truncated
	// JSON, an array at the top level, no FileVersion, or a module given as a string instead of an
	// object.
	const FCase Cases[] = {
	    {"NoDescriptor", "readme.txt", TEXT("hello")},
	    {"NotJson", "Broken.uplugin", TEXT("{\"FileVersion\": 3,")},
	    {"TopLevelArray", "Broken.uplugin", TEXT("[]")},
	    {"NoFileVersion", "Broken.uplugin", TEXT("{\"VersionName\": \"1.0\"}")},
	    {"BadModule", "Broken.uplugin", TEXT("{\"FileVersion\": 3, \"Modules\": [\"OstraPlugin\"]}")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Folder = MakePlugin(Case.Folder, Case.File, Case.Text);
		FString Error;
		// Every failure must come with a non-empty error text; the folder name is streamed so a
		// failing case can be identified.
		EXPECT_FALSE(FHostPlugins::Mount(Folder, &Error)) << Case.Folder;
		EXPECT_FALSE(Error.IsEmpty()) << Case.Folder;
		// Checked after each case: a rejected folder must register nothing, not even part of a
		// plug-in.
		EXPECT_EQ(IPluginManager::Get().GetEnabledPlugins().Num(), 0) << Case.Folder;
	}
	// A folder that does not exist also fails to mount.
	EXPECT_FALSE(FHostPlugins::Mount(FString((Root / "Missing").string().c_str())));
}
