#pragma once

// Host's stock meshes: the engine's basic shapes, as level files and plug-in code find them by path
// ("/Engine/BasicShapes/Cube.Cube", ".../Sphere", ".../Cylinder", ".../Cone", ".../Plane").

#include "CoreMinimal.h"
#include "Engine/StaticMesh.h"

/** Makes Host's meshes. */
struct ENGINE_API FHostStaticMeshes
{
	/**
	 * Creates the five basic shapes (100 cm across, the plane 100 x 100 cm), each in its own package
	 * under "/Engine/BasicShapes", when they are missing, with simple collision shapes in their body
	 * setups; they are never collected.
	 */
	static void EnsureBasicShapes();

	/** A basic shape by name ("Cube", "Sphere", ...), made when missing; null for an unknown name. */
	static UStaticMesh* GetBasicShape(const FString& Name);

	/** A new mesh of a shape inside Outer (the transient package when null), with an empty body setup. */
	static UStaticMesh* MakeMesh(UObject* Outer, EHostMeshShape Shape, const FVector& Size, FName Name = NAME_None);
};
