// The asset registry: assets of packages in memory, and of the package files in the mounted content
// folders (read for their top-level objects only, never loaded).

#include "AssetRegistry/AssetRegistryModule.h"
#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	/** Package files bigger than this are not read for their assets. */
	constexpr int64 MaxScannedFileBytes = 64ll * 1024 * 1024;

	bool IsAssetObject(const UObject* Object)
	{
		return Object && !Object->IsGarbage() && !Object->HasAnyFlags(RF_Transient) &&
		       Object->HasAnyFlags(EObjectFlags(RF_Public | RF_Standalone));
	}

	/** The top-level objects of one package file, without loading it. */
	void ReadAssetsOfFile(const FString& Filename, const FString& PackageName, TArray<FAssetData>& Out)
	{
		const int64 Size = IFileManager::Get().FileSize(*Filename);
		FString Text;
		TSharedPtr<FJsonObject> Root;
		if (Size < 0 || Size > MaxScannedFileBytes || !FFileHelper::LoadFileToString(Text, *Filename) ||
		    !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) || !Root.IsValid())
		{
			return;
		}
		const TArray<TSharedPtr<FJsonValue>>* Objects = nullptr;
		if (!Root->TryGetArrayField(TEXT("objects"), Objects))
		{
			return;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Objects)
		{
			const TSharedPtr<FJsonObject> Entry = Value->Type == EJson::Object ? Value->AsObject() : nullptr;
			FString Name, ClassPath;
			double Outer = 0;
			if (Entry && Entry->TryGetStringField(TEXT("name"), Name) &&
			    Entry->TryGetStringField(TEXT("class"), ClassPath) && Entry->TryGetNumberField(TEXT("outer"), Outer) &&
			    Outer == -1 && !Name.IsEmpty())
			{
				Out.Add(FAssetData(FName(*PackageName), FName(*FPackageName::GetLongPackagePath(PackageName)),
				                   FName(*Name), FTopLevelAssetPath(ClassPath)));
			}
		}
	}

	class FHostAssetRegistry : public IAssetRegistry
	{
	public:
		bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& OutAssetData,
		                      bool bSearchSubClasses) const override
		{
			const UClass* Wanted =
			    Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *ClassPathName.ToString()));
			for (const FAssetData& Asset : Gather(false))
			{
				if (Asset.AssetClassPath == ClassPathName ||
				    (bSearchSubClasses && Wanted && Asset.IsInstanceOf(Wanted)))
				{
					OutAssetData.Add(Asset);
				}
			}
			return true;
		}

		bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive) const override
		{
			const FString Path = PackagePath.ToString();
			for (const FAssetData& Asset : Gather(false))
			{
				const FString AssetPath = Asset.PackagePath.ToString();
				if (AssetPath.Equals(Path, ESearchCase::IgnoreCase) ||
				    (bRecursive && AssetPath.StartsWith(Path + TEXT("/"), ESearchCase::IgnoreCase)))
				{
					OutAssetData.Add(Asset);
				}
			}
			return true;
		}

		bool GetAllAssets(TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets) const override
		{
			OutAssetData.Append(Gather(bIncludeOnlyOnDiskAssets));
			return true;
		}

		FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath) const override
		{
			for (const FAssetData& Asset : Gather(false))
			{
				if (Asset.GetObjectPathString().Equals(ObjectPath.GetAssetPathString(), ESearchCase::IgnoreCase))
				{
					return Asset;
				}
			}
			return FAssetData();
		}

		void AssetCreated(UObject* NewAsset) override
		{
			if (!NewAsset)
			{
				return;
			}
			InMemoryAssetCreated.Broadcast(NewAsset);
			AssetAdded.Broadcast(FAssetData(NewAsset));
		}

		void AssetDeleted(UObject* DeletedAsset) override
		{
			if (DeletedAsset)
			{
				AssetRemoved.Broadcast(FAssetData(DeletedAsset));
			}
		}

		FAssetAddedEvent& OnAssetAdded() override { return AssetAdded; }
		FAssetRemovedEvent& OnAssetRemoved() override { return AssetRemoved; }
		FInMemoryAssetCreatedEvent& OnInMemoryAssetCreated() override { return InMemoryAssetCreated; }

	private:
		/** Assets in memory (which win over their files), then those only on disk, sorted by path. */
		TArray<FAssetData> Gather(bool bOnlyOnDisk) const
		{
			TArray<FAssetData> Assets;
			TSet<FString> InMemoryPackages;
			TArray<UObject*> Packages;
			GetObjectsOfClass(UPackage::StaticClass(), Packages, true);
			for (UObject* Object : Packages)
			{
				const FString Name = Object->GetName();
				if (Object->IsGarbage() || FPackageName::GetPackageMountPoint(Name).IsEmpty())
				{
					continue;
				}
				InMemoryPackages.Add(Name);
				if (bOnlyOnDisk)
				{
					continue;
				}
				TArray<UObject*> TopLevel;
				GetObjectsWithOuter(Object, TopLevel, false);
				for (UObject* Asset : TopLevel)
				{
					if (IsAssetObject(Asset))
					{
						Assets.Add(FAssetData(Asset));
					}
				}
			}
			TArray<FString> Roots;
			FPackageName::QueryRootContentPaths(Roots);
			for (const FString& Root : Roots)
			{
				FString Probe = FPackageName::LongPackageNameToFilename(Root + TEXT("X"));
				if (Probe.IsEmpty())
				{
					continue;
				}
				const FString Folder = Probe.LeftChop(1);
				TArray<FString> Files;
				IFileManager::Get().FindFilesRecursive(Files, *Folder, TEXT("*.uasset"), true, false);
				for (const FString& File : Files)
				{
					FString PackageName;
					if (FPackageName::TryConvertFilenameToLongPackageName(File, PackageName) &&
					    (bOnlyOnDisk || !InMemoryPackages.Contains(PackageName)))
					{
						ReadAssetsOfFile(File, PackageName, Assets);
					}
				}
			}
			Assets.Sort([](const FAssetData& A, const FAssetData& B)
			            { return A.GetObjectPathString() < B.GetObjectPathString(); });
			return Assets;
		}

		FAssetAddedEvent AssetAdded;
		FAssetRemovedEvent AssetRemoved;
		FInMemoryAssetCreatedEvent InMemoryAssetCreated;
	};
} // namespace

IAssetRegistry* IAssetRegistry::Get()
{
	static FHostAssetRegistry Registry;
	return &Registry;
}

FAssetData::FAssetData(const UObject* InAsset)
{
	if (InAsset && InAsset->GetOuter() && InAsset->GetOuter() == InAsset->GetOutermost())
	{
		const FString Package = InAsset->GetOutermost()->GetName();
		PackageName = FName(*Package);
		PackagePath = FName(*FPackageName::GetLongPackagePath(Package));
		AssetName = FName(*InAsset->GetName());
		AssetClassPath = FTopLevelAssetPath(InAsset->GetClass());
	}
}

FAssetData::FAssetData(FName InPackageName, FName InPackagePath, FName InAssetName, FTopLevelAssetPath InAssetClassPath)
    : PackageName(InPackageName), PackagePath(InPackagePath), AssetName(InAssetName), AssetClassPath(InAssetClassPath)
{
}

FString FAssetData::GetObjectPathString() const
{
	return IsValid() ? PackageName.ToString() + TEXT(".") + AssetName.ToString() : FString();
}

UObject* FAssetData::GetAsset() const
{
	return IsValid() ? GetSoftObjectPath().TryLoad() : nullptr;
}

bool FAssetData::IsInstanceOf(const UClass* Class) const
{
	const UClass* Own = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *AssetClassPath.ToString()));
	return Own && Class && Own->IsChildOf(Class);
}

IMPLEMENT_MODULE(FAssetRegistryModule, AssetRegistry)
