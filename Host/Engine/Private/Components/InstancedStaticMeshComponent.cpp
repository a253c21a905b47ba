/*
 * Keeps a list of mesh instances whose matrices are stored relative to the component, and converts
 * world-space input and output through the component's current world transform. Each edit to the
 * list recomputes bounds and marks render state dirty. CalcBounds then encloses every instance's
 * copy of the mesh box in world space. An instance's index is its position in PerInstanceSMData.
 */
#include "Components/InstancedStaticMeshComponent.h"

#include "Engine/StaticMesh.h"
#include "Host/HostSceneRevision.h"

namespace
{
	// Rebuilds a transform from a matrix: scale is the length of each scaled axis, rotation is the
	// matrix's quaternion and translation is its origin.
	FTransform ToTransform(const FMatrix& Matrix)
	{
		const FVector Scale(Matrix.GetScaledAxis(EAxis::X).Size(), Matrix.GetScaledAxis(EAxis::Y).Size(),
		                    Matrix.GetScaledAxis(EAxis::Z).Size());
		return FTransform(Matrix.ToQuat(), Matrix.GetOrigin(), Scale);
	}
} // namespace

UInstancedStaticMeshComponent::~UInstancedStaticMeshComponent() = default;

// With bWorldSpace, multiplying by the inverse of the component's world matrix takes a world
// placement into component space; GetInstanceTransform applies the forward matrix to reverse this.
FMatrix UInstancedStaticMeshComponent::ToRelativeMatrix(const FTransform& Transform, bool bWorldSpace) const
{
	const FMatrix Matrix = Transform.ToMatrixWithScale();
	return bWorldSpace ? Matrix * GetComponentTransform().ToMatrixWithScale().Inverse() : Matrix;
}

int32 UInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform, bool bWorldSpace)
{
	FInstancedStaticMeshInstanceData& Instance = PerInstanceSMData.AddDefaulted_GetRef();
	Instance.Transform = ToRelativeMatrix(InstanceTransform, bWorldSpace);
	UpdateBounds();
	MarkRenderStateDirty();
	// The new element was appended, so its index is the last one; the first instance gets 0.
	return PerInstanceSMData.Num() - 1;
}

bool UInstancedStaticMeshComponent::UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform,
                                                            bool bWorldSpace, bool bMarkRenderStateDirty,
                                                            bool bTeleport)
{
	if (!PerInstanceSMData.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	PerInstanceSMData[InstanceIndex].Transform = ToRelativeMatrix(NewInstanceTransform, bWorldSpace);
	UpdateBounds();
	// Traces follow at once, whatever the caller asked of the render state.
	FHostSceneRevision::Bump();
	if (bMarkRenderStateDirty)
	{
		MarkRenderStateDirty();
	}
	return true;
}

bool UInstancedStaticMeshComponent::RemoveInstance(int32 InstanceIndex)
{
	if (!PerInstanceSMData.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	// Later instances move down: removing index 2 of five makes the old index 3 the new index 2.
	PerInstanceSMData.RemoveAt(InstanceIndex);
	UpdateBounds();
	MarkRenderStateDirty();
	return true;
}

void UInstancedStaticMeshComponent::ClearInstances()
{
	PerInstanceSMData.Empty();
	UpdateBounds();
	MarkRenderStateDirty();
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform,
                                                         bool bWorldSpace) const
{
	if (!PerInstanceSMData.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	// Stored matrices are component-relative, so world output appends the component's world
	// matrix; local output multiplies by identity.
	const FMatrix Matrix = PerInstanceSMData[InstanceIndex].Transform *
	                       (bWorldSpace ? GetComponentTransform().ToMatrixWithScale() : FMatrix::Identity);
	OutInstanceTransform = ToTransform(Matrix);
	return true;
}

FBoxSphereBounds UInstancedStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	UStaticMesh* Mesh = GetStaticMesh();
	// With no mesh or no instances the result is the scene component's zero-size bounds at the
	// component location.
	if (!Mesh || PerInstanceSMData.Num() == 0)
	{
		return USceneComponent::CalcBounds(LocalToWorld);
	}
	const FBox MeshBox = Mesh->GetBoundingBox();
	const FMatrix ToWorld = LocalToWorld.ToMatrixWithScale();
	FVector Min(UE_BIG_NUMBER), Max(-UE_BIG_NUMBER);
	for (const FInstancedStaticMeshInstanceData& Instance : PerInstanceSMData)
	{
		const FMatrix M = Instance.Transform * ToWorld;
		// Each bit of Corner picks Min or Max on one axis: Corner 5 (bits 1 and 4) gives (Max.X,
		// Min.Y, Max.Z).
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			const FVector P = M.TransformPosition(FVector((Corner & 1) ? MeshBox.Max.X : MeshBox.Min.X,
			                                              (Corner & 2) ? MeshBox.Max.Y : MeshBox.Min.Y,
			                                              (Corner & 4) ? MeshBox.Max.Z : MeshBox.Min.Z));
			Min = FVector(FMath::Min(Min.X, P.X), FMath::Min(Min.Y, P.Y), FMath::Min(Min.Z, P.Z));
			Max = FVector(FMath::Max(Max.X, P.X), FMath::Max(Max.Y, P.Y), FMath::Max(Max.Z, P.Z));
		}
	}
	return FBoxSphereBounds(FBox(Min, Max));
}
