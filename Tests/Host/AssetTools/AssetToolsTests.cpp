// New assets through the asset tools, the registry's created event, and queries by class and folder.

#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetToolsModule.h"
#include "HAL/FileManager.h"
#include "Host/HostObjects.h"
#include "Host/HostProject.h"
#include "LevelSequence.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	class FAssetToolsTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			const FString Project =
			    FPaths::Combine(FString(TEXT(OSTRA_BINARY_DIR)), TEXT("Testing"), TEXT("AssetToolsTest"),
			                    FString(testing::UnitTest::GetInstance()->current_test_info()->name()));
			IFileManager::Get().DeleteDirectory(*Project, false, true);
			FHostProject::SetProjectDir(Project);
		}
		void TearDown() override
		{
			for (const TCHAR* Name :
			     {TEXT("/Game/OstraVideo/Lobby"), TEXT("/Game/OstraVideo/Sub/Deep"), TEXT("/Game/Other/Elsewhere")})
			{
				if (UPackage* Package = FindPackage(nullptr, Name))
				{
					Package->MarkAsGarbage();
				}
			}
			FHostObjects::CollectGarbage();
		}

		IAssetTools& Tools() { return FAssetToolsModule::GetModule().Get(); }
	};
} // namespace

TEST_F(FAssetToolsTest, ANewAssetIsUnsavedAndAnnounced)
{
	TArray<FString> Announced;
	IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	const FDelegateHandle Handle = Registry.OnAssetAdded().AddLambda([&Announced](const FAssetData& Asset)
	                                                                 { Announced.Add(Asset.GetObjectPathString()); });

	UObject* Asset =
	    Tools().CreateAsset(TEXT("Lobby"), TEXT("/Game/OstraVideo"), ULevelSequence::StaticClass(), nullptr);
	Registry.OnAssetAdded().Remove(Handle);
	ASSERT_NE(Cast<ULevelSequence>(Asset), nullptr);
	EXPECT_EQ(Asset->GetPathName(), TEXT("/Game/OstraVideo/Lobby.Lobby"));
	EXPECT_TRUE(Asset->HasAllFlags(EObjectFlags(RF_Public | RF_Standalone | RF_Transactional)));
	EXPECT_TRUE(Asset->GetOutermost()->IsDirty());
	EXPECT_TRUE(Asset->GetOutermost()->HasAnyPackageFlags(PKG_NewlyCreated));
	EXPECT_FALSE(FPackageName::DoesPackageExist(TEXT("/Game/OstraVideo/Lobby")));
	EXPECT_EQ(Announced, TArray<FString>{TEXT("/Game/OstraVideo/Lobby.Lobby")});
}

TEST_F(FAssetToolsTest, NamesThatAreTakenOrCannotNameAPackageMakeNothing)
{
	ASSERT_NE(Tools().CreateAsset(TEXT("Lobby"), TEXT("/Game/OstraVideo"), ULevelSequence::StaticClass(), nullptr),
	          nullptr);
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Folder;
	};
	const FCase Cases[] = {
	    {TEXT("Lobby"), TEXT("/Game/OstraVideo")},
	    {TEXT(""), TEXT("/Game/OstraVideo")},
	    {TEXT("../Escape"), TEXT("/Game/OstraVideo")},
	    {TEXT("Has.Dot"), TEXT("/Game/OstraVideo")},
	    {TEXT("Ok"), TEXT("/Nowhere")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Tools().CreateAsset(Case.Name, Case.Folder, ULevelSequence::StaticClass(), nullptr), nullptr)
		    << Case.Name;
	}
	EXPECT_EQ(Tools().CreateAsset(TEXT("NoClass"), TEXT("/Game/OstraVideo"), nullptr, nullptr), nullptr);
}

TEST_F(FAssetToolsTest, TheRegistryFindsAssetsByClassAndFolderInMemoryAndOnDisk)
{
	UObject* Lobby =
	    Tools().CreateAsset(TEXT("Lobby"), TEXT("/Game/OstraVideo"), ULevelSequence::StaticClass(), nullptr);
	UObject* Deep =
	    Tools().CreateAsset(TEXT("Deep"), TEXT("/Game/OstraVideo/Sub"), ULevelSequence::StaticClass(), nullptr);
	ASSERT_NE(Tools().CreateAsset(TEXT("Elsewhere"), TEXT("/Game/Other"), ULevelSequence::StaticClass(), nullptr),
	          nullptr);
	// Saved and dropped from memory, Deep is found through its file.
	FSavePackageArgs Args;
	ASSERT_TRUE(UPackage::SavePackage(
	    Deep->GetOutermost(), Deep,
	    *FPackageName::LongPackageNameToFilename(TEXT("/Game/OstraVideo/Sub/Deep"), TEXT(".uasset")), Args));
	Deep->GetOutermost()->MarkAsGarbage();
	FHostObjects::CollectGarbage();
	ASSERT_EQ(FindPackage(nullptr, TEXT("/Game/OstraVideo/Sub/Deep")), nullptr);

	IAssetRegistry& Registry = IAssetRegistry::GetChecked();
	TArray<FAssetData> ByClass;
	Registry.GetAssetsByClass(FTopLevelAssetPath(ULevelSequence::StaticClass()), ByClass);
	TArray<FString> Paths;
	for (const FAssetData& Asset : ByClass)
	{
		Paths.Add(Asset.GetObjectPathString());
	}
	EXPECT_EQ(Paths, (TArray<FString>{TEXT("/Game/OstraVideo/Lobby.Lobby"), TEXT("/Game/OstraVideo/Sub/Deep.Deep"),
	                                  TEXT("/Game/Other/Elsewhere.Elsewhere")}));

	TArray<FAssetData> InFolder;
	Registry.GetAssetsByPath(FName(TEXT("/Game/OstraVideo")), InFolder, false);
	ASSERT_EQ(InFolder.Num(), 1);
	EXPECT_EQ(InFolder[0].GetAsset(), Lobby);
	InFolder.Reset();
	Registry.GetAssetsByPath(FName(TEXT("/Game/OstraVideo")), InFolder, true);
	ASSERT_EQ(InFolder.Num(), 2);
	// Asking for the asset on disk loads it.
	UObject* Loaded = InFolder[1].GetAsset();
	ASSERT_NE(Cast<ULevelSequence>(Loaded), nullptr);
	EXPECT_EQ(Loaded->GetPathName(), TEXT("/Game/OstraVideo/Sub/Deep.Deep"));
	EXPECT_FALSE(Registry.GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/OstraVideo/Missing.Missing"))).IsValid());
}
