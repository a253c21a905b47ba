/*
 * Renders the editor world from a viewport client's camera into pixels and saves them as an image.
 * MakeView turns the client's camera into a render view. DrawFrame renders that view, picks an
 * exposure from the average luminance and stores it on the client's view state. SaveScreenshot
 * draws through the focused level viewport and the editor world.
 */
#include "Host/HostLevelViewport.h"

#include "Editor.h"
#include "EditorViewportClient.h"
#include "HAL/FileManager.h"
#include "Host/HostSceneViewState.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "LevelEditorViewport.h"
#include "Misc/Paths.h"

FHostRenderView FHostLevelViewport::MakeView(const FEditorViewportClient& Client, int32 Width, int32 Height)
{
	FHostRenderView View;
	View.Location = Client.GetViewLocation();
	View.Rotation = Client.GetViewRotation();
	View.FOVDegrees = Client.ViewFOV;
	View.OrthoWidth = Client.OrthoWidth;
	View.Width = Width;
	View.Height = Height;
	View.bDrawEditorPrimitives = true;
	// The orthographic views look along a fixed axis from far away, through the view location.
	const double Far = 500000.0;
	switch (Client.GetViewportType())
	{
	case LVT_OrthoXY:
		View.Projection = EHostProjection::Orthographic;
		View.Rotation = FRotator(-90, 0, 0);
		View.Location = Client.GetViewLocation() + FVector(0, 0, Far);
		break;
	case LVT_OrthoNegativeXY:
		View.Projection = EHostProjection::Orthographic;
		View.Rotation = FRotator(90, 0, 0);
		View.Location = Client.GetViewLocation() - FVector(0, 0, Far);
		break;
	case LVT_OrthoXZ:
		View.Projection = EHostProjection::Orthographic;
		View.Rotation = FRotator(0, 90, 0);
		View.Location = Client.GetViewLocation() - FVector(0, Far, 0);
		break;
	case LVT_OrthoNegativeXZ:
		View.Projection = EHostProjection::Orthographic;
		View.Rotation = FRotator(0, -90, 0);
		View.Location = Client.GetViewLocation() + FVector(0, Far, 0);
		break;
	case LVT_OrthoYZ:
		View.Projection = EHostProjection::Orthographic;
		View.Rotation = FRotator(0, 180, 0);
		View.Location = Client.GetViewLocation() + FVector(Far, 0, 0);
		break;
	case LVT_OrthoNegativeYZ:
		View.Projection = EHostProjection::Orthographic;
		View.Rotation = FRotator(0, 0, 0);
		View.Location = Client.GetViewLocation() - FVector(Far, 0, 0);
		break;
	// Freelook keeps the client's own location and rotation.
	case LVT_OrthoFreelook:
		View.Projection = EHostProjection::Orthographic;
		break;
	case LVT_Perspective:
	// Any type not listed above falls back to a perspective view.
	default:
		View.Projection = EHostProjection::Perspective;
		break;
	}
	return View;
}

void FHostLevelViewport::DrawFrame(FEditorViewportClient& Client, const UWorld& World, int32 Width, int32 Height,
                                   TArray<FColor>& OutPixels)
{
	FHostRenderResult Result;
	FHostRenderer::Render(World, MakeView(Client, Width, Height), Result);
	const float Luminance = FHostRenderer::AverageLuminance(Result);
	// Aims the average luminance at 0.18, clamped to [1/16, 16]; for example, a luminance of 0.36
	// gives 0.5, and a black frame (0) gives 16.
	const float Exposure = FMath::Clamp(Luminance > 0.0f ? 0.18f / Luminance : 16.0f, 1.0f / 16.0f, 16.0f);
	if (!Client.GetViewState())
	{
		// The view state is allocated on the first draw so that the exposure has somewhere to be
		// stored.
		Client.ViewState.Allocate();
	}
	static_cast<FHostSceneViewState*>(Client.GetViewState())->SetLastEyeAdaptationExposure(Exposure);
	OutPixels.SetNumUninitialized(Result.LitColor.Num());
	for (int32 Index = 0; Index < Result.LitColor.Num(); ++Index)
	{
		FLinearColor Exposed = Result.LitColor[Index] * Exposure;
		// Alpha is forced to 1 so the image is fully opaque whatever alpha the render produced.
		Exposed.A = 1.0f;
		OutPixels[Index] = Exposed.ToFColorSRGB();
	}
}

bool FHostLevelViewport::SaveScreenshot(const FString& Path, int32 Width, int32 Height)
{
	UWorld* World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	FLevelEditorViewportClient* Client = GCurrentLevelEditingViewportClient;
	// Fails without an editor world or a focused level viewport, and for a zero or negative size.
	if (!World || !Client || Width <= 0 || Height <= 0)
	{
		return false;
	}
	TArray<FColor> Pixels;
	DrawFrame(*Client, *World, Width, Height, Pixels);
	// Creates the folder tree first, so saving into a new folder works.
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
	// The FColor pixels are read as BGRA8 in sRGB, matching the ToFColorSRGB conversion in
	// DrawFrame.
	const FImageView Image(Pixels.GetData(), Width, Height, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	return FImageUtils::SaveImageByExtension(*Path, Image);
}
