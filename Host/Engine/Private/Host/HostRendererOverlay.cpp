/*
 * Draws editor primitives into a finished render's colour buffers on the CPU. It walks the
 * persistent level's actors and their primitive components and skips those the view filter hides.
 * It then draws billboard sprites, text components, and lines gathered from scene proxies' dynamic
 * mesh elements. Each element is projected with FHostRenderer::ProjectPoint. Sprites, discs and
 * lines are written through Plot, which clips to the image, can depth-test against the scene depth
 * and alpha-blends into both LitColor and BaseColor. Depth and ObjectIds are not written here, so
 * overlay elements test only against scene depth, not against each other.
 */
#include "HostRendererOverlay.h"

#include "Components/BillboardComponent.h"
#include "Engine/Texture2D.h"
#include "Host/HostMaterials.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "HostRendererText.h"
#include "PrimitiveSceneProxy.h"

namespace
{
	/** Lines are bent by the equirectangular projection: they are drawn in short pieces there. */
	int32 PiecesFor(const FHostRenderView& View)
	{
		// The 48 pieces are equal lengths in world space, and each is projected as a straight
		// segment.
		return View.Projection == EHostProjection::Equirectangular ? 48 : 1;
	}

	// Game views drop hidden-in-game, editor-only and hidden elements. A non-empty ShowOnlyActors
	// list admits only its actors, and the hidden-actor and hidden-component lists always apply.
	bool IsExcluded(const FHostRenderView& View, const UPrimitiveComponent& Component, const AActor& Owner)
	{
		const FHostSceneViewFilter& Filter = View.Filter;
		if (Filter.bGameView &&
		    (Component.bHiddenInGame || Component.IsEditorOnly() || Owner.IsEditorOnly() || Owner.IsHidden()))
		{
			return true;
		}
		if (Filter.ShowOnlyActors.Num() > 0 && !Filter.ShowOnlyActors.Contains(&Owner))
		{
			return true;
		}
		return Filter.HiddenActors.Contains(&Owner) || Filter.HiddenComponents.Contains(&Component);
	}

	void Plot(FHostRenderResult& Result, int32 X, int32 Y, double Depth, const FLinearColor& Color, bool bDepthTest)
	{
		if (X < 0 || Y < 0 || X >= Result.Width || Y >= Result.Height)
		{
			return;
		}
		const int64 Index = int64(Y) * Result.Width + X;
		// A small bias keeps lines lying on a surface in front of it.
		if (bDepthTest && Depth > Result.Depth[Index] * 1.002 + 2.0)
		{
			return;
		}
		const float Alpha = FMath::Clamp(Color.A, 0.0f, 1.0f);
		FLinearColor Blended = Result.LitColor[Index] * (1.0f - Alpha) + Color * Alpha;
		Blended.A = 1.0f;
		Result.LitColor[Index] = Blended;
		// Also written to BaseColor, so the overlay shows in both buffers.
		Result.BaseColor[Index] = Blended;
	}

	/** A thick segment between two projected points, depth interpolated along it. */
	void RasterSegment(FHostRenderResult& Result, const FVector2D& A, double DepthA, const FVector2D& B, double DepthB,
	                   float Thickness, const FLinearColor& Color, bool bDepthTest)
	{
		// Lines are at least 1 pixel wide. The bounding box is padded by a pixel, and segments
		// wholly off the image are skipped.
		const double HalfWidth = FMath::Max(double(Thickness), 1.0) * 0.5;
		const double MinX = FMath::Min(A.X, B.X) - HalfWidth - 1, MaxX = FMath::Max(A.X, B.X) + HalfWidth + 1;
		const double MinY = FMath::Min(A.Y, B.Y) - HalfWidth - 1, MaxY = FMath::Max(A.Y, B.Y) + HalfWidth + 1;
		if (MaxX < 0 || MaxY < 0 || MinX > Result.Width || MinY > Result.Height)
		{
			return;
		}
		const FVector2D Delta = B - A;
		const double LengthSquared = Delta.X * Delta.X + Delta.Y * Delta.Y;
		for (int32 Y = FMath::Max(int32(MinY), 0); Y <= FMath::Min(int32(MaxY), Result.Height - 1); ++Y)
		{
			for (int32 X = FMath::Max(int32(MinX), 0); X <= FMath::Min(int32(MaxX), Result.Width - 1); ++X)
			{
				const FVector2D P(X + 0.5, Y + 0.5);
				// Projects the pixel centre onto the segment. Clamping T gives rounded ends, and a
				// zero-length segment draws a dot around A. Depth is interpolated linearly in
				// screen space.
				double T = LengthSquared > 0 ? ((P.X - A.X) * Delta.X + (P.Y - A.Y) * Delta.Y) / LengthSquared : 0;
				T = FMath::Clamp(T, 0.0, 1.0);
				const FVector2D Closest = A + Delta * T;
				const double DX = P.X - Closest.X, DY = P.Y - Closest.Y;
				if (DX * DX + DY * DY <= HalfWidth * HalfWidth)
				{
					Plot(Result, X, Y, DepthA + (DepthB - DepthA) * T, Color, bDepthTest);
				}
			}
		}
	}
} // namespace

void FHostRendererOverlay::DrawLine(const FHostRenderView& View, const FHostDrawnLine& Line, FHostRenderResult& Result)
{
	// Only SDPG_World lines are hidden by nearer scene surfaces; lines in other groups draw on
	// top.
	const bool bDepthTest = Line.DepthPriorityGroup == SDPG_World;
	const int32 Pieces = PiecesFor(View);
	for (int32 Piece = 0; Piece < Pieces; ++Piece)
	{
		FVector From = FMath::Lerp(Line.Start, Line.End, double(Piece) / Pieces);
		FVector To = FMath::Lerp(Line.Start, Line.End, double(Piece + 1) / Pieces);
		if (View.Projection == EHostProjection::Perspective || View.Projection == EHostProjection::CubeFace)
		{
			// Clip against a near plane 1 cm in front of the eye.
			FVector Forward, Right, Up;
			FHostRenderer::ViewAxes(View, Forward, Right, Up);
			// The 1.5 offset puts the clip plane beyond ProjectPoint's 1-unit cutoff, so a clipped
			// end still projects. The crossing is at t = ZFrom / (ZFrom - ZTo); for example, ZFrom
			// = -1 and ZTo = 3 give t = 0.25. The 1e-6 nudge keeps the end on the visible side.
			const double ZFrom = FVector::DotProduct(From - View.Location, Forward) - 1.5;
			const double ZTo = FVector::DotProduct(To - View.Location, Forward) - 1.5;
			if (ZFrom <= 0 && ZTo <= 0)
			{
				continue;
			}
			if (ZFrom <= 0)
			{
				From = FMath::Lerp(From, To, ZFrom / (ZFrom - ZTo) + 1e-6);
			}
			else if (ZTo <= 0)
			{
				To = FMath::Lerp(From, To, ZFrom / (ZFrom - ZTo) - 1e-6);
			}
		}
		FVector2D A, B;
		double DepthA = 0, DepthB = 0;
		// A piece is dropped if either end cannot be projected.
		if (!FHostRenderer::ProjectPoint(View, From, A, DepthA) || !FHostRenderer::ProjectPoint(View, To, B, DepthB))
		{
			continue;
		}
		// A piece crossing the equirectangular seam would run across the whole picture.
		if (View.Projection == EHostProjection::Equirectangular && FMath::Abs(A.X - B.X) > View.Width * 0.5)
		{
			continue;
		}
		RasterSegment(Result, A, DepthA, B, DepthB, Line.Thickness, Line.Color, bDepthTest);
	}
}

void FHostRendererOverlay::DrawSprite(const FHostRenderView& View, const UBillboardComponent& Billboard,
                                      FHostRenderResult& Result)
{
	// Billboards without a sprite use the default sprite.
	const UTexture2D* Sprite = Billboard.Sprite ? Billboard.Sprite.Get() : FHostMaterials::GetDefaultSprite();
	if (!Sprite || Sprite->GetSizeX() <= 0 || Sprite->GetSizeY() <= 0)
	{
		return;
	}
	const FVector Centre = Billboard.GetComponentLocation();
	FVector2D Pixel;
	double Depth = 0;
	if (!FHostRenderer::ProjectPoint(View, Centre, Pixel, Depth))
	{
		return;
	}
	// World size: a texel per unit, times the component's scale; a screen-size scaled sprite grows
	// with its distance so that it keeps its size on screen.
	double HalfWidth = Sprite->GetSizeX() * Billboard.GetComponentScale().X * 0.5;
	if (Billboard.bIsScreenSizeScaled)
	{
		HalfWidth *= Billboard.ScreenSize * Depth;
	}
	FVector Forward, Right, Up;
	FHostRenderer::ViewAxes(View, Forward, Right, Up);
	FVector2D Edge;
	double EdgeDepth = 0;
	// The on-screen half width is measured by projecting a point HalfWidth to the right of the
	// centre. HalfY follows the texture's aspect.
	if (!FHostRenderer::ProjectPoint(View, Centre + Right * HalfWidth, Edge, EdgeDepth))
	{
		return;
	}
	const double HalfX = FMath::Abs(Edge.X - Pixel.X);
	const double HalfY = HalfX * Sprite->GetSizeY() / Sprite->GetSizeX();
	// Sprites under half a pixel wide or over four image widths are skipped.
	if (HalfX < 0.5 || HalfX > View.Width * 4.0)
	{
		return;
	}
	for (int32 Y = int32(Pixel.Y - HalfY); Y <= int32(Pixel.Y + HalfY); ++Y)
	{
		for (int32 X = int32(Pixel.X - HalfX); X <= int32(Pixel.X + HalfX); ++X)
		{
			// The loop bounds truncate toward zero and may include extra pixels; the 0..1 test
			// below skips them. Sampling is nearest-texel, and the whole sprite tests at the
			// centre's depth.
			const double U = (X + 0.5 - (Pixel.X - HalfX)) / (2.0 * HalfX);
			const double V = (Y + 0.5 - (Pixel.Y - HalfY)) / (2.0 * HalfY);
			if (U < 0.0 || U >= 1.0 || V < 0.0 || V >= 1.0)
			{
				continue;
			}
			const FLinearColor Texel(
			    Sprite->HostGetPixel(int32(U * Sprite->GetSizeX()), int32(V * Sprite->GetSizeY())));
			if (Texel.A > 0.0f)
			{
				Plot(Result, X, Y, Depth, Texel, true);
			}
		}
	}
}

// Radius is in pixels, not world units, and the whole disc tests at the centre's depth.
void FHostRendererOverlay::DrawDisc(const FHostRenderView& View, const FVector& Centre, double Radius,
                                    const FLinearColor& Color, FHostRenderResult& Result)
{
	FVector2D Pixel;
	double Depth = 0;
	if (!FHostRenderer::ProjectPoint(View, Centre, Pixel, Depth))
	{
		return;
	}
	for (int32 Y = int32(Pixel.Y - Radius) - 1; Y <= int32(Pixel.Y + Radius) + 1; ++Y)
	{
		for (int32 X = int32(Pixel.X - Radius) - 1; X <= int32(Pixel.X + Radius) + 1; ++X)
		{
			const double DX = X + 0.5 - Pixel.X, DY = Y + 0.5 - Pixel.Y;
			if (DX * DX + DY * DY <= Radius * Radius)
			{
				Plot(Result, X, Y, Depth, Color, true);
			}
		}
	}
}

void FHostRendererOverlay::Draw(const UWorld& World, const FHostRenderView& View, FHostRenderResult& Result)
{
	const ULevel* Level = World.PersistentLevel;
	if (!Level)
	{
		return;
	}
	const FHostWorldScene& Scene = World.GetHostScene();
	// A minimal view and family, so proxies can report relevance and emit dynamic elements for one
	// view.
	FSceneViewFamily Family;
	Family.bIsGameView = View.Filter.bGameView;
	Family.bDrawEditorPrimitives = true;
	FSceneView SceneView;
	SceneView.Family = &Family;
	SceneView.ViewLocation = View.Location;
	SceneView.ViewRotation = View.Rotation;
	SceneView.bUsesEditorCompositing = !View.Filter.bGameView;
	// Views points at the local SceneView, which must stay alive through GetDynamicMeshElements.
	const TArray<const FSceneView*> Views = {&SceneView};

	for (AActor* Actor : Level->Actors)
	{
		if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || Actor->IsTemporarilyHiddenInEditor(true))
		{
			continue;
		}
		TArray<UPrimitiveComponent*> Components;
		Actor->GetComponents(Components);
		for (UPrimitiveComponent* Component : Components)
		{
			if (!IsValid(Component) || !Component->IsRegistered() || !Component->ShouldRender() ||
			    IsExcluded(View, *Component, *Actor))
			{
				continue;
			}
			// Billboards are drawn only as sprites and skip the text and proxy steps.
			if (const UBillboardComponent* Billboard = Cast<UBillboardComponent>(Component))
			{
				DrawSprite(View, *Billboard, Result);
				continue;
			}
			// Called for every remaining component; DrawComponent itself returns for anything that
			// is not a text component.
			FHostRendererText::DrawComponent(View, *Component, Result);
			FPrimitiveSceneProxy* Proxy = Scene.GetSceneProxy(*Component);
			if (!Proxy)
			{
				continue;
			}
			const FPrimitiveViewRelevance Relevance = Proxy->GetViewRelevance(&SceneView);
			if (!Relevance.bDrawRelevance || !Relevance.bDynamicRelevance)
			{
				continue;
			}
			FMeshElementCollector Collector(1);
			// The collector has one view and the mask 1u selects view 0, whose lines are read
			// below.
			Proxy->GetDynamicMeshElements(Views, Family, 1u, Collector);
			for (const FHostDrawnLine& Line : Collector.GetLines(0))
			{
				DrawLine(View, Line, Result);
			}
		}
	}
}
