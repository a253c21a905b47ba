#pragma once

// UStaticMesh: a mesh asset with its bounds, its material slots and its collision (body setup).

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Host/HostMeshGeometry.h"

class UBodySetup;
class UMaterialInterface;

/** The shapes Host's static meshes can be (Host draws and traces these exactly). */
enum class EHostMeshShape : uint8
{
	/** No geometry. */
	None,
	/** A box, centred on the origin. */
	Cube,
	/** A sphere, centred on the origin. */
	Sphere,
	/** A cylinder along Z, centred on the origin. */
	Cylinder,
	/** A cone along Z, its base at -Z. */
	Cone,
	/** A square in the XY plane, facing +Z. */
	Plane,
};

/** A mesh asset. */
class ENGINE_API UStaticMesh : public UObject
{
	HOST_DECLARE_CLASS(UStaticMesh, UObject)

public:
	UStaticMesh() = default;
	~UStaticMesh() override;

	/** The mesh's collision; null when it has none. */
	UBodySetup* GetBodySetup() const { return BodySetup; }
	void SetBodySetup(UBodySetup* InBodySetup) { BodySetup = InBodySetup; }
	/** Makes an empty body setup when the mesh has none. */
	void CreateBodySetup();

	/** The mesh's local bounds. */
	FBoxSphereBounds GetBounds() const { return FBoxSphereBounds(GetBoundingBox()); }
	FBox GetBoundingBox() const;

	/** The material of a slot; null when the slot is empty or missing. */
	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;
	void SetMaterial(int32 MaterialIndex, UMaterialInterface* NewMaterial);
	int32 GetNumMaterials() const { return Materials.Num(); }

	/** The mesh's geometry: a shape of the given size (full extents in centimetres). */
	EHostMeshShape GetHostShape() const { return Shape; }
	FVector GetHostShapeSize() const { return ShapeSize; }
	void SetHostShape(EHostMeshShape InShape, const FVector& InSize);

	/** The mesh's triangles (made from its shape, or given by SetHostGeometry). */
	const FHostMeshGeometry& GetHostGeometry() const { return Geometry; }
	/** Replaces the triangles (the shape becomes None). */
	void SetHostGeometry(FHostMeshGeometry InGeometry);
	/** Counts the changes of the triangles, so that cached copies know when to rebuild. */
	uint32 GetHostGeometryRevision() const { return GeometryRevision; }

private:
	friend struct FHostEngineClassRegistration;

	TObjectPtr<UBodySetup> BodySetup;
	TArray<TObjectPtr<UMaterialInterface>> Materials;
	EHostMeshShape Shape = EHostMeshShape::None;
	FVector ShapeSize = FVector::ZeroVector;
	FHostMeshGeometry Geometry;
	uint32 GeometryRevision = 0;
};
