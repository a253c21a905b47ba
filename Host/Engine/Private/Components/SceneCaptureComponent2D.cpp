/*
 * Renders the world from a capture component into its render target's pixel array. CaptureScene
 * builds a view from the component's world transform and projection settings, turns the hidden and
 * show-only lists into a filter, runs the host renderer, then converts each pixel according to
 * CaptureSource. HideComponent and HideActorComponents only fill the lists, which are read at the
 * next capture.
 */
#include "Components/SceneCaptureComponent2D.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/SceneCapture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Host/HostRenderer.h"

USceneCaptureComponent2D::~USceneCaptureComponent2D() = default;

ASceneCapture2D::ASceneCapture2D()
{
	// The capture component is the actor's root, so moving the actor moves the camera.
	CaptureComponent2D = CreateDefaultSubobject<USceneCaptureComponent2D>(TEXT("NewSceneCaptureComponent2D"));
	RootComponent = CaptureComponent2D;
}

ASceneCapture2D::~ASceneCapture2D() = default;

void USceneCaptureComponent2D::HideActorComponents(AActor* InActor, bool bIncludeFromChildActors)
{
	if (!InActor)
	{
		return;
	}
	TArray<UPrimitiveComponent*> Components;
	// Only primitive components are gathered; other components on the actor are not added.
	InActor->GetComponents(Components);
	for (UPrimitiveComponent* Component : Components)
	{
		HideComponent(Component);
	}
}

void USceneCaptureComponent2D::HideComponent(UPrimitiveComponent* InComponent)
{
	if (InComponent)
	{
		// AddUnique keeps a component listed once however often it is hidden; entries are weak
		// pointers, so destroyed components are skipped at capture time.
		HiddenComponents.AddUnique(InComponent);
	}
}

void USceneCaptureComponent2D::CaptureScene()
{
	UWorld* World = GetWorld();
	UTextureRenderTarget2D* Target = TextureTarget;
	if (!World || !Target)
	{
		return;
	}
	// A target with no host resource yet gets one before its pixels are written.
	if (!Target->HostHasResource())
	{
		Target->UpdateResourceImmediate(true);
	}

	FHostRenderView View;
	const FTransform Transform = GetComponentTransform();
	View.Location = Transform.GetLocation();
	View.Rotation = Transform.Rotator();
	View.Projection = ProjectionType == ECameraProjectionMode::Orthographic ? EHostProjection::Orthographic
	                                                                        : EHostProjection::Perspective;
	View.FOVDegrees = FOVAngle;
	View.OrthoWidth = OrthoWidth;
	View.Width = Target->SizeX;
	View.Height = Target->SizeY;
	// A capture sees the level as the game does: no editor-only or hidden-in-game primitives.
	View.Filter.bGameView = true;
	for (AActor* Actor : HiddenActors)
	{
		if (Actor)
		{
			View.Filter.HiddenActors.Add(Actor);
		}
	}
	for (const TWeakObjectPtr<UPrimitiveComponent>& Component : HiddenComponents)
	{
		if (UPrimitiveComponent* Live = Component.Get())
		{
			View.Filter.HiddenComponents.Add(Live);
		}
	}
	if (PrimitiveRenderMode == ESceneCapturePrimitiveRenderMode::PRM_UseShowOnlyList)
	{
		for (AActor* Actor : ShowOnlyActors)
		{
			if (Actor)
			{
				View.Filter.ShowOnlyActors.Add(Actor);
			}
		}
		if (View.Filter.ShowOnlyActors.Num() == 0)
		{
			// An empty show-only list shows nothing.
			View.Filter.ShowOnlyActors.Add(nullptr);
		}
	}

	FHostRenderResult Result;
	FHostRenderer::Render(*World, View, Result);
	TArray<FLinearColor>& Pixels = Target->HostPixels();
	Pixels.SetNumUninitialized(int64(Result.Width) * Result.Height);
	for (int32 Index = 0; Index < Pixels.Num(); ++Index)
	{
		switch (CaptureSource)
		{
		case SCS_BaseColor:
			Pixels[Index] = Result.BaseColor[Index];
			break;
		case SCS_SceneDepth:
		case SCS_DeviceDepth:
			// Depth goes into red with full opacity; green and blue stay zero.
			Pixels[Index] = FLinearColor(Result.Depth[Index], 0.0f, 0.0f, 1.0f);
			break;
		case SCS_SceneColorSceneDepth:
			// Lit colour keeps its RGB and carries depth in alpha.
			Pixels[Index] = Result.LitColor[Index].CopyWithNewOpacity(Result.Depth[Index]);
			break;
		default:
			// Any other source gets the lit colour.
			Pixels[Index] = Result.LitColor[Index];
			break;
		}
	}
	if (Target->IsEightBit())
	{
		// An 8-bit surface keeps only what its bytes can hold.
		for (FLinearColor& Pixel : Pixels)
		{
			Pixel = Pixel.GetClamped();
		}
	}
}
