// Shared fixture of the render pass tests: a project folder of its own, the staged plug-in mounted, and a
// world with helpers that place labelled shapes in it.

#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

class AOstraCaptureMarker;
class AStaticMeshActor;

namespace OstraRenderTest
{
	/** A fresh project folder and world per test, both removed afterwards. */
	class RenderTest : public ::testing::Test
	{
	protected:
		void SetUp() override;
		void TearDown() override;

		/** A static mesh actor of a basic shape ("Cube", "Sphere", "Plane", ...) with the given label. */
		AStaticMeshActor* Place(const TCHAR* Shape, const FString& Label, const FVector& Location,
		                        const FVector& Scale = FVector::OneVector);
		/** A capture marker at Location. */
		AOstraCaptureMarker* PlaceMarker(const FVector& Location, const FString& Name = FString());
		/** A folder of its own below the project's Saved folder, created. */
		FString MakeFolder(const FString& Name);

		FString Root;
		UWorld* World = nullptr;
	};

	/** Writes Text to Path (folders created). */
	void WriteFile(const FString& Path, const FString& Text);
	/** The names of the files directly in Folder, sorted. */
	TArray<FString> ListFiles(const FString& Folder);
	/** SHA-256 of a file as 64 lowercase hex digits. */
	FString Sha256Hex(const FString& Path);
} // namespace OstraRenderTest
