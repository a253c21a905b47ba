#pragma once

// A fresh world with helpers that place basic shapes in it, for the trace and render tests.

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Host/HostMaterials.h"
#include "Host/HostObjects.h"
#include "Host/HostStaticMeshes.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

class FWorldSceneTest : public testing::Test
{
protected:
	void SetUp() override { World = NewObject<UWorld>(CreatePackage(nullptr)); }
	void TearDown() override
	{
		World->GetOutermost()->MarkAsGarbage();
		FHostObjects::CollectGarbage();
	}

	/** A static mesh actor of a basic shape, with a flat colour. */
	AStaticMeshActor* Place(const TCHAR* Shape, const FVector& Location,
	                        const FRotator& Rotation = FRotator::ZeroRotator, const FVector& Scale = FVector::OneVector,
	                        const FLinearColor& Color = FLinearColor::White)
	{
		AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(Location, Rotation);
		Actor->SetActorScale3D(Scale);
		UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
		Mesh->SetStaticMesh(FHostStaticMeshes::GetBasicShape(Shape));
		Mesh->SetMaterial(0, FHostMaterials::MakeColorMaterial(Actor, Color));
		return Actor;
	}

	/** A 40 m square floor at Z = 0. */
	AStaticMeshActor* PlaceFloor(const FLinearColor& Color = FLinearColor(0.5f, 0.5f, 0.5f))
	{
		return Place(TEXT("Plane"), FVector::ZeroVector, FRotator::ZeroRotator, FVector(40, 40, 1), Color);
	}

	UWorld* World = nullptr;
};
