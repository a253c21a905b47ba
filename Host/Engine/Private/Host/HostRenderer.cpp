/*
 * Ray-traces a world's host scene on the CPU into per-pixel base colour, lit colour, depth and
 * object-id buffers, then optionally passes the result to the overlay for editor drawing. ViewAxes
 * gives the camera basis, turned for cube faces. PixelRay maps a pixel centre to a ray for each
 * projection, and ProjectPoint does the inverse, from a world point to a pixel and depth, which
 * the overlay and text drawing rely on. Render syncs the scene and shades each row in parallel
 * through up to eight translucent layers. AverageLuminance reduces the lit buffer to one number.
 */
#include "Host/HostRenderer.h"

#include "Async/ParallelFor.h"
#include "Engine/Texture2D.h"
#include "Engine/World.h"
#include "Host/HostMeshGeometry.h"
#include "HostRendererOverlay.h"

namespace
{
	// Narrows the double-precision vector to single precision, the form CastViewRay takes for its
	// origin and direction.
	FVector3f ToFloat(const FVector& V)
	{
		return FVector3f(float(V.X), float(V.Y), float(V.Z));
	}

	// Nearest-texel lookup with wrapping. The fractional part of UV is used, so 1.25 samples like
	// 0.25 and -0.25 like 0.75. For example, U = 0.25 on a 64-texel-wide texture gives X = 16. A
	// texture with no size yields white, which leaves the material colour unchanged when
	// multiplied.
	FLinearColor SampleTexture(const UTexture2D& Texture, const FVector2f& UV)
	{
		const int32 SizeX = Texture.GetSizeX(), SizeY = Texture.GetSizeY();
		if (SizeX <= 0 || SizeY <= 0)
		{
			return FLinearColor::White;
		}
		const float U = UV.X - FMath::FloorToFloat(UV.X), V = UV.Y - FMath::FloorToFloat(UV.Y);
		// The clamp keeps the index inside the texture when U * SizeX rounds up to SizeX.
		const int32 X = FMath::Clamp(int32(U * SizeX), 0, SizeX - 1);
		const int32 Y = FMath::Clamp(int32(V * SizeY), 0, SizeY - 1);
		return FLinearColor(Texture.HostGetPixel(X, Y));
	}

	/**
	 * The surface's base colour at a hit: material colour times its texture at the hit's UV. Its
	 * alpha is the opacity: 1 unless the surface is translucent.
	 */
	FLinearColor SurfaceColor(const FHostScenePrimitive& Primitive, const FHostRayHit& Hit)
	{
		FLinearColor Color = Primitive.BaseColor;
		// Read before the texel multiply, because Color *= Texel also scales alpha.
		const float Opacity = Color.A;
		const FHostMeshGeometry& Geometry = *Primitive.Geometry;
		float TextureAlpha = 1.0f;
		// The texture is only applied when there is one UV per vertex; otherwise the material
		// colour alone is used.
		if (Primitive.BaseColorTexture && Geometry.UVs.Num() == Geometry.Positions.Num())
		{
			const uint32* Tri = &Geometry.Indices[Hit.TriangleIndex * 3];
			// Barycentric weights: vertex 0 gets 1 - U - V, vertex 1 gets U, vertex 2 gets V. For
			// example, U = 0.2 and V = 0.3 give W = 0.5.
			const float W = 1.0f - Hit.U - Hit.V;
			const FVector2f UV = Geometry.UVs[Tri[0]] * W + Geometry.UVs[Tri[1]] * Hit.U + Geometry.UVs[Tri[2]] * Hit.V;
			const FLinearColor Texel = SampleTexture(*Primitive.BaseColorTexture, UV);
			Color *= Texel;
			TextureAlpha = Texel.A;
		}
		// Texture alpha only counts when bTextureAlpha is set. For example, opacity 0.5 times
		// texel alpha 0.4 gives 0.2.
		Color.A = Primitive.bTranslucent
		              ? FMath::Clamp(Opacity * (Primitive.bTextureAlpha ? TextureAlpha : 1.0f), 0.0f, 1.0f)
		              : 1.0f;
		return Color;
	}

	/** Translucent surfaces a view ray passes through before it stops. */
	constexpr int32 MaxTranslucentLayers = 8;

	/** The interpolated vertex normal in world space, turned towards the viewer. */
	FVector SmoothNormal(const FHostScenePrimitive& Primitive, const FHostRayHit& Hit, const FVector& Direction)
	{
		const FHostMeshGeometry& Geometry = *Primitive.Geometry;
		// The hit's face normal is the fallback when the mesh lacks per-vertex normals or the
		// interpolated normal cancels to zero.
		FVector Normal(Hit.Normal);
		if (Geometry.Normals.Num() == Geometry.Positions.Num())
		{
			const uint32* Tri = &Geometry.Indices[Hit.TriangleIndex * 3];
			const float W = 1.0f - Hit.U - Hit.V;
			const FVector Local(Geometry.Normals[Tri[0]] * W + Geometry.Normals[Tri[1]] * Hit.U +
			                    Geometry.Normals[Tri[2]] * Hit.V);
			const FVector World = Primitive.NormalToWorld.TransformVector(Local).GetSafeNormal();
			if (!World.IsNearlyZero())
			{
				Normal = World;
			}
		}
		// Flipped to face against the ray, so back faces are lit like front faces.
		return FVector::DotProduct(Normal, Direction) > 0 ? -Normal : Normal;
	}

	FLinearColor SkyAt(const FHostRenderView& View, const FVector& Direction)
	{
		// A vertical gradient from a fixed horizon colour to View.SkyColor straight up. Downward
		// rays keep the horizon colour, and Z = 0.5 mixes the two half and half.
		const float Up = float(FMath::Clamp(Direction.Z, -1.0, 1.0));
		const FLinearColor Horizon(0.78f, 0.82f, 0.86f, 1.0f);
		const float T = FMath::Clamp(Up, 0.0f, 1.0f);
		return Horizon * (1.0f - T) + View.SkyColor * T;
	}
} // namespace

// Rotation X is forward, Y is right and Z is up. For cube-face projection, faces 1 to 5 look back,
// right, left, up and down; face 0 or any other value keeps the plain basis.
void FHostRenderer::ViewAxes(const FHostRenderView& View, FVector& OutForward, FVector& OutRight, FVector& OutUp)
{
	const FRotationMatrix Rotation(View.Rotation);
	const FVector F = Rotation.GetUnitAxis(EAxis::X), R = Rotation.GetUnitAxis(EAxis::Y),
	              U = Rotation.GetUnitAxis(EAxis::Z);
	OutForward = F, OutRight = R, OutUp = U;
	if (View.Projection != EHostProjection::CubeFace)
	{
		return;
	}
	switch (View.CubeFace)
	{
	case 1:
		OutForward = -F, OutRight = -R, OutUp = U;
		break;
	case 2:
		OutForward = R, OutRight = -F, OutUp = U;
		break;
	case 3:
		OutForward = -R, OutRight = F, OutUp = U;
		break;
	case 4:
		OutForward = U, OutRight = R, OutUp = -F;
		break;
	case 5:
		OutForward = -U, OutRight = R, OutUp = F;
		break;
	default:
		break;
	}
}

void FHostRenderer::PixelRay(const FHostRenderView& View, double PixelX, double PixelY, FVector& OutOrigin,
                             FVector& OutDirection)
{
	FVector F, R, U;
	ViewAxes(View, F, R, U);
	// NX and NY run from -1 to 1 with Y flipped so row 0 is the top. For example, Width 200 and
	// PixelX 150 give NX = 0.5. Aspect (height / width) shrinks the vertical extent, so FOVDegrees
	// and OrthoWidth span the horizontal.
	const double NX = 2.0 * PixelX / View.Width - 1.0;
	const double NY = 1.0 - 2.0 * PixelY / View.Height;
	const double Aspect = double(View.Height) / View.Width;
	OutOrigin = View.Location;
	switch (View.Projection)
	{
	case EHostProjection::Orthographic:
		// Parallel rays start on a plane OrthoWidth wide, centred on the view location.
		OutOrigin = View.Location + R * (NX * View.OrthoWidth * 0.5) + U * (NY * View.OrthoWidth * 0.5 * Aspect);
		OutDirection = F;
		break;
	case EHostProjection::Equirectangular:
	{
		// Longitude spans -pi to pi across the width, and latitude spans pi/2 at the top to -pi/2
		// at the bottom. The centre pixel looks along F.
		const double Longitude = (PixelX / View.Width - 0.5) * 2.0 * UE_PI;
		const double Latitude = (0.5 - PixelY / View.Height) * UE_PI;
		OutDirection = (F * (FMath::Cos(Latitude) * FMath::Cos(Longitude)) +
		                R * (FMath::Cos(Latitude) * FMath::Sin(Longitude)) + U * FMath::Sin(Latitude))
		                   .GetSafeNormal();
		break;
	}
	case EHostProjection::CubeFace:
		// A 90-degree horizontal field, since tan 45 degrees is 1.
		OutDirection = (F + R * NX + U * NY * Aspect).GetSafeNormal();
		break;
	case EHostProjection::Perspective:
	default:
	{
		const double TanHalf = FMath::Tan(FMath::DegreesToRadians(double(View.FOVDegrees)) * 0.5);
		OutDirection = (F + R * (NX * TanHalf) + U * (NY * TanHalf * Aspect)).GetSafeNormal();
		break;
	}
	}
}

// Inverse of PixelRay. It returns false for points behind the orthographic plane, at the eye for
// equirectangular, or within 1 unit ahead for perspective and cube faces. Depth is distance along
// forward, or radial distance for equirectangular, matching Render's depth buffer.
bool FHostRenderer::ProjectPoint(const FHostRenderView& View, const FVector& Point, FVector2D& OutPixel,
                                 double& OutDepth)
{
	FVector F, R, U;
	ViewAxes(View, F, R, U);
	const FVector Delta = Point - View.Location;
	const double Z = FVector::DotProduct(Delta, F), X = FVector::DotProduct(Delta, R),
	             Y = FVector::DotProduct(Delta, U);
	const double Aspect = double(View.Height) / View.Width;
	double NX = 0, NY = 0;
	switch (View.Projection)
	{
	case EHostProjection::Orthographic:
		NX = X / (View.OrthoWidth * 0.5);
		NY = Y / (View.OrthoWidth * 0.5 * Aspect);
		OutDepth = Z;
		if (Z < 0)
		{
			return false;
		}
		break;
	case EHostProjection::Equirectangular:
	{
		const double Distance = Delta.Size();
		if (Distance < UE_KINDA_SMALL_NUMBER)
		{
			return false;
		}
		const double Longitude = FMath::Atan2(X, Z), Latitude = FMath::Asin(FMath::Clamp(Y / Distance, -1.0, 1.0));
		// For example, a point straight to the right (X > 0, Z = 0) has longitude pi/2 and lands
		// at column 0.75 * Width.
		OutPixel = FVector2D((Longitude / (2.0 * UE_PI) + 0.5) * View.Width, (0.5 - Latitude / UE_PI) * View.Height);
		OutDepth = Distance;
		return true;
	}
	case EHostProjection::CubeFace:
	case EHostProjection::Perspective:
	default:
	{
		// Also keeps the division below away from a near-zero Z.
		if (Z <= 1.0)
		{
			return false;
		}
		const double TanHalf = View.Projection == EHostProjection::CubeFace
		                           ? 1.0
		                           : FMath::Tan(FMath::DegreesToRadians(double(View.FOVDegrees)) * 0.5);
		NX = X / (Z * TanHalf);
		NY = Y / (Z * TanHalf * Aspect);
		OutDepth = Z;
		break;
	}
	}
	// Points outside -1..1 map off the image; the pixel writers clip them.
	OutPixel = FVector2D((NX + 1.0) * 0.5 * View.Width, (1.0 - NY) * 0.5 * View.Height);
	return true;
}

void FHostRenderer::Render(const UWorld& World, const FHostRenderView& View, FHostRenderResult& OutResult)
{
	// Negative sizes count as zero. The buffers are left uninitialized because every pixel is
	// written below.
	const int32 Width = FMath::Max(View.Width, 0), Height = FMath::Max(View.Height, 0);
	OutResult.Width = Width;
	OutResult.Height = Height;
	const int64 Count = int64(Width) * Height;
	OutResult.BaseColor.SetNumUninitialized(Count);
	OutResult.LitColor.SetNumUninitialized(Count);
	OutResult.Depth.SetNumUninitialized(Count);
	OutResult.ObjectIds.SetNumUninitialized(Count);
	if (Count == 0)
	{
		return;
	}
	const FHostWorldScene& Scene = World.GetHostScene();
	// Synced once here before the parallel rows read the primitives.
	Scene.Sync();
	const TArray<FHostScenePrimitive>& Primitives = Scene.GetPrimitives();
	const FVector Sun = View.SunDirection.GetSafeNormal();
	FVector Forward, Right, Up;
	ViewAxes(View, Forward, Right, Up);
	const bool bRadialDepth = View.Projection == EHostProjection::Equirectangular;

	// Each row writes only its own indices, so rows need no locking.
	ParallelFor(Height,
	            [&](int32 Row)
	            {
		            for (int32 Column = 0; Column < Width; ++Column)
		            {
			            const int64 Index = int64(Row) * Width + Column;
			            FVector Origin, Direction;
			            PixelRay(View, Column + 0.5, Row + 0.5, Origin, Direction);
			            // Front to back through translucent surfaces: each adds its colour by its opacity
			            // and lets the rest through. Depth and id come from the first surface that is more
			            // than half opaque, as a depth pass of translucent materials would leave them.
			            FLinearColor Base(0, 0, 0, 0), Lit(0, 0, 0, 0);
			            float Through = 1.0f;
			            float Travelled = 0.0f;
			            bool bDepthSet = false;
			            // Defaults kept when the ray escapes or no surface on it is more than half
			            // opaque.
			            OutResult.Depth[Index] = View.MaxDistance;
			            OutResult.ObjectIds[Index] = 0;
			            // Stops after MaxTranslucentLayers surfaces or once under 0.1% of the
			            // light still passes.
			            for (int32 Layer = 0; Layer < MaxTranslucentLayers && Through > 0.001f; ++Layer)
			            {
				            const FVector Start = Origin + Direction * double(Travelled);
				            FHostRayHit Hit;
				            // Each cast resumes at Travelled with the remaining range, so the
				            // total stays within MaxDistance.
				            if (!Scene.CastViewRay(ToFloat(Start), ToFloat(Direction), View.MaxDistance - Travelled,
				                                   View.Filter, Hit))
				            {
					            // The sky adds to Lit only, weighted by what still passes; Base
					            // gets nothing from it.
					            Lit += SkyAt(View, Direction) * Through;
					            break;
				            }
				            const float Distance = Travelled + Hit.Distance;
				            const FHostScenePrimitive& Primitive = Primitives[Hit.PrimitiveIndex];
				            const FLinearColor Surface = SurfaceColor(Primitive, Hit);
				            // The last layer counts as opaque and takes all the remaining light.
				            const float Alpha = Layer == MaxTranslucentLayers - 1 ? 1.0f : Surface.A;
				            // Just past the surface, so that the next cast does not meet it again.
				            Travelled = Distance + 0.01f;
				            // Fully transparent layers add nothing, but Travelled has already
				            // moved past them.
				            if (Alpha <= 0.0f)
				            {
					            continue;
				            }
				            if (!bDepthSet && Alpha > 0.5f)
				            {
					            bDepthSet = true;
					            OutResult.ObjectIds[Index] = Primitive.ObjectId;
					            OutResult.Depth[Index] =
					                bRadialDepth ? Distance : float(Distance * FVector::DotProduct(Direction, Forward));
				            }
				            FLinearColor Shaded = Surface;
				            if (!Primitive.bUnlit)
				            {
					            const FVector Normal = SmoothNormal(Primitive, Hit, Direction);
					            const FVector Point = Origin + Direction * double(Distance);
					            double SunLight = FMath::Max(FVector::DotProduct(Normal, Sun), 0.0);
					            if (SunLight > 0.0)
					            {
						            FHostRayHit Blocker;
						            // The start is lifted 0.5 along the face normal so the shadow
						            // ray does not hit its own surface. Any hit within MaxDistance
						            // counts as a blocker, translucent ones included.
						            const FVector ShadowOrigin = Point + FVector(Hit.Normal) * 0.5;
						            if (Scene.CastViewRay(ToFloat(ShadowOrigin), ToFloat(Sun), View.MaxDistance,
						                                  View.Filter, Blocker))
						            {
							            SunLight = 0.0;
						            }
					            }
					            // Ambient ranges from 0.2 facing down to 0.5 facing up; the sun
					            // term is scaled by 0.85.
					            const float Ambient = float(0.35 + 0.15 * Normal.Z);
					            Shaded = Surface * (View.SkyColor * Ambient + View.SunColor * float(SunLight * 0.85));
				            }
				            // Front-to-back compositing. For example, two layers of alpha 0.5 add
				            // weights 0.5 and 0.25 and leave Through at 0.25. Base's alpha ends as
				            // the total coverage.
				            Base += FLinearColor(Surface.R, Surface.G, Surface.B, 1.0f) * (Alpha * Through);
				            Lit += FLinearColor(Shaded.R, Shaded.G, Shaded.B, 1.0f) * (Alpha * Through);
				            Through *= 1.0f - Alpha;
				            if (Travelled >= View.MaxDistance)
				            {
					            break;
				            }
			            }
			            Lit.A = 1.0f;
			            OutResult.BaseColor[Index] = Base;
			            OutResult.LitColor[Index] = Lit;
		            }
	            });

	// Runs after all rows finish, on the calling thread.
	if (View.bDrawEditorPrimitives)
	{
		FHostRendererOverlay::Draw(World, View, OutResult);
	}
}

// Rec. 709 luminance weights on the linear lit colour, averaged over all pixels; an empty buffer
// gives 0.
float FHostRenderer::AverageLuminance(const FHostRenderResult& Result)
{
	if (Result.LitColor.Num() == 0)
	{
		return 0.0f;
	}
	double Sum = 0.0;
	for (const FLinearColor& Color : Result.LitColor)
	{
		Sum += 0.2126 * Color.R + 0.7152 * Color.G + 0.0722 * Color.B;
	}
	return float(Sum / Result.LitColor.Num());
}
