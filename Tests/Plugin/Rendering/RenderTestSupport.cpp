#include "RenderTestSupport.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "HAL/FileManager.h"
#include "Host/HostConfig.h"
#include "Host/HostMaterials.h"
#include "Host/HostObjects.h"
#include "Host/HostPlugins.h"
#include "Host/HostProject.h"
#include "Host/HostStaticMeshes.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"

// OpenSSL's type UI is renamed while its headers are read: the engine's object macros hold that name.
#define UI UI_ST
THIRD_PARTY_INCLUDES_START
#include <openssl/sha.h>
THIRD_PARTY_INCLUDES_END
#undef UI

namespace OstraRenderTest
{
	void RenderTest::SetUp()
	{
		Root = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")), TEXT("Render"));
		IFileManager::Get().MakeDirectory(*Root, true);
		FHostProject::SetProjectDir(FPaths::Combine(Root, TEXT("Project")));
		FHostConfig::ReloadFromDisk();
		ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_RENDER_TEST_PLUGIN_DIR)));
		World = NewObject<UWorld>(CreatePackage(nullptr));
	}

	void RenderTest::TearDown()
	{
		World->GetOutermost()->MarkAsGarbage();
		FHostObjects::CollectGarbage();
		IFileManager::Get().DeleteDirectory(*Root, false, true);
	}

	AStaticMeshActor* RenderTest::Place(const TCHAR* Shape, const FString& Label, const FVector& Location,
	                                    const FVector& Scale)
	{
		AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
		Actor->SetActorScale3D(Scale);
		Actor->SetActorLabel(Label);
		UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
		Mesh->SetStaticMesh(FHostStaticMeshes::GetBasicShape(Shape));
		Mesh->SetMaterial(0, FHostMaterials::MakeColorMaterial(Actor, FLinearColor(0.6f, 0.6f, 0.6f)));
		return Actor;
	}

	AOstraCaptureMarker* RenderTest::PlaceMarker(const FVector& Location, const FString& Name)
	{
		AOstraCaptureMarker* Marker = World->SpawnActor<AOstraCaptureMarker>(Location, FRotator::ZeroRotator);
		Marker->MarkerName = Name;
		return Marker;
	}

	FString RenderTest::MakeFolder(const FString& Name)
	{
		const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraCaptures"), Name);
		IFileManager::Get().MakeDirectory(*Folder, true);
		return Folder;
	}

	void WriteFile(const FString& Path, const FString& Text)
	{
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path));
	}

	TArray<FString> ListFiles(const FString& Folder)
	{
		TArray<FString> Names;
		IFileManager::Get().FindFiles(Names, *FPaths::Combine(Folder, TEXT("*")), true, false);
		Names.Sort();
		return Names;
	}

	FString Sha256Hex(const FString& Path)
	{
		TArray<uint8> Bytes;
		if (!FFileHelper::LoadFileToArray(Bytes, *Path))
		{
			return FString();
		}
		uint8 Digest[SHA256_DIGEST_LENGTH];
		SHA256(Bytes.GetData(), Bytes.Num(), Digest);
		FString Out;
		for (const uint8 Byte : Digest)
		{
			Out += FString::Printf(TEXT("%02x"), Byte);
		}
		return Out;
	}
} // namespace OstraRenderTest
