#include "AssetToolsModule.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetTools, Log, All);

namespace
{
	class FHostAssetTools : public IAssetTools
	{
	public:
		UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass,
		                     UFactory* Factory, FName CallingContext) override
		{
			FString Folder = PackagePath;
			while (Folder.EndsWith(TEXT("/")))
			{
				Folder.LeftChopInline(1);
			}
			const FString PackageName = Folder + TEXT("/") + AssetName;
			if (!AssetClass || AssetClass->HasAnyClassFlags(CLASS_Abstract) || Factory != nullptr)
			{
				UE_LOG(LogAssetTools, Warning, TEXT("Cannot create an asset of that class here."));
				return nullptr;
			}
			FText Reason;
			if (AssetName.IsEmpty() || !FPackageName::IsValidLongPackageName(PackageName, false, &Reason))
			{
				UE_LOG(LogAssetTools, Warning, TEXT("Cannot create the asset %s: %s"), *PackageName,
				       *Reason.ToString());
				return nullptr;
			}
			// An existing asset is never replaced: the editor would ask first, and there is no one to ask.
			UPackage* Existing = FindPackage(nullptr, *PackageName);
			if ((Existing && StaticFindObject(nullptr, Existing, *AssetName)) ||
			    FPackageName::DoesPackageExist(PackageName))
			{
				UE_LOG(LogAssetTools, Warning, TEXT("An asset %s already exists."), *PackageName);
				return nullptr;
			}
			UPackage* Package = CreatePackage(*PackageName);
			Package->SetPackageFlags(PKG_NewlyCreated);
			UObject* Asset = StaticConstructObject(AssetClass, Package, FName(*AssetName),
			                                       EObjectFlags(RF_Public | RF_Standalone | RF_Transactional));
			Package->SetDirtyFlag(true);
			FAssetRegistryModule::AssetCreated(Asset);
			return Asset;
		}
	};
} // namespace

IAssetTools& FAssetToolsModule::Get() const
{
	static FHostAssetTools Tools;
	return Tools;
}

FAssetToolsModule& FAssetToolsModule::GetModule()
{
	return FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools"));
}

IMPLEMENT_MODULE(FAssetToolsModule, AssetTools)
