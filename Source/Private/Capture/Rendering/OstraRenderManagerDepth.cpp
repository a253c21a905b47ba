// The depth pass: six 90-degree depth captures around a marker, resampled to the equirectangular panorama
// and stored as an 8-bit grey JPEG.

#include "Capture/Rendering/OstraRenderManager.h"

#include "Async/ParallelFor.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Components/SceneCaptureComponent2D.h"
#include "Core/OstraLog.h"
#include "Engine/SceneCapture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "RenderingThread.h"
#include "UObject/Package.h"

namespace
{
	/** One cube face: its rotation and the unit axes the resampling projects onto. */
	struct FDepthFace
	{
		FRotator Rotation;
		FVector Forward;
		FVector Right;
		FVector Up;
	};

	FVector AxisOrZero(const FMatrix& Matrix, EAxis::Type Axis)
	{
		const FVector V = Matrix.GetScaledAxis(Axis);
		return V.SizeSquared() < 1e-8 ? FVector::ZeroVector : V.GetSafeNormal();
	}

	/** +X, -X, +Y, -Y, -Z, +Z, as pitch, yaw, roll. */
	const TArray<FDepthFace>& DepthFaces()
	{
		static const TArray<FDepthFace> Faces = []
		{
			const FRotator Rotations[6] = {FRotator(0, 0, 0),   FRotator(0, 180, 0), FRotator(0, 90, 0),
			                               FRotator(0, -90, 0), FRotator(-90, 0, 0), FRotator(90, 0, 0)};
			TArray<FDepthFace> Out;
			for (const FRotator& Rotation : Rotations)
			{
				const FRotationMatrix Matrix(Rotation);
				Out.Add(FDepthFace{Rotation, AxisOrZero(Matrix, EAxis::X), AxisOrZero(Matrix, EAxis::Y),
				                   AxisOrZero(Matrix, EAxis::Z)});
			}
			return Out;
		}();
		return Faces;
	}

	FVector MarkerOrigin(const AOstraCaptureMarker& Marker)
	{
		const USceneComponent* Root = Marker.GetRootComponent();
		return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
	}
} // namespace

FVector3f FOstraRenderManager::PanoramaDirection(int32 Column, int32 Row, int32 Height)
{
	const float Pi = 3.1415927f;
	const float HalfPi = 1.5707964f;
	const float Step = Pi / float(Height);
	const float Lambda = Pi - float(Column) * Step;
	const float Phi = HalfPi - float(Row) * Step;
	const float CosPhi = FMath::Cos(Phi);
	return FVector3f(CosPhi * FMath::Sin(Lambda), CosPhi * FMath::Cos(Lambda), FMath::Sin(Phi));
}

void FOstraRenderManager::ResampleDepthFaces(const TArray<FFloat16Color> (&Faces)[6], int32 Width, int32 Height,
                                             TArray<float>& OutDepth)
{
	const TArray<FDepthFace>& FaceAxes = DepthFaces();
	OutDepth.SetNumZeroed(int64(Width) * Height);
	constexpr int32 Size = DepthFaceSize;
	ParallelFor(Height,
	            [&](int32 Row)
	            {
		            for (int32 Column = 0; Column < Width; ++Column)
		            {
			            const FVector Direction(PanoramaDirection(Column, Row, Height));
			            int32 Best = 0;
			            float Largest = float(FVector::DotProduct(Direction, FaceAxes[0].Forward));
			            for (int32 Face = 1; Face < 6; ++Face)
			            {
				            const float S = float(FVector::DotProduct(Direction, FaceAxes[Face].Forward));
				            if (S > Largest)
				            {
					            Largest = S;
					            Best = Face;
				            }
			            }
			            const float U = float(FVector::DotProduct(Direction, FaceAxes[Best].Right) / double(Largest));
			            const float V = float(FVector::DotProduct(Direction, FaceAxes[Best].Up) / double(Largest));
			            const int32 X = FMath::Clamp(int32(U * 512.0f + 512.0f), 0, Size - 1);
			            const int32 Y = FMath::Clamp(int32((1.0f - V) * 512.0f), 0, Size - 1);
			            const TArray<FFloat16Color>& Pixels = Faces[Best];
			            OutDepth[int64(Row) * Width + Column] =
			                Pixels.Num() == Size * Size ? Pixels[Y * Size + X].R.GetFloat() : 0.0f;
		            }
	            });
}

void FOstraRenderManager::DepthToGrey(const TArray<float>& Depth, TArray<uint8>& OutGrey)
{
	// Open sky reads back as an infinite depth; letting it into the maximum would turn every finite pixel
	// black, so the scale comes from the finite depths and the rest is drawn as far away.
	float Largest = 0.0001f;
	for (const float Value : Depth)
	{
		if (FMath::IsFinite(Value) && Value > Largest)
		{
			Largest = Value;
		}
	}
	OutGrey.SetNumUninitialized(Depth.Num());
	for (int32 Index = 0; Index < Depth.Num(); ++Index)
	{
		const float Value = Depth[Index];
		OutGrey[Index] =
		    FMath::IsFinite(Value) ? uint8(FMath::Clamp(int32(Value / Largest * 255.0f), 0, 255)) : uint8(255);
	}
}

void FOstraRenderManager::RenderDepthPass(UWorld* World, AOstraCaptureMarker* Marker, const FString& OutputFolder)
{
	if (!World || !Marker)
	{
		return;
	}
	const FVector Origin = MarkerOrigin(*Marker);
	const TArray<FDepthFace>& FaceAxes = DepthFaces();

	UTextureRenderTarget2D* Targets[6] = {};
	ASceneCapture2D* Captures[6] = {};
	for (int32 Face = 0; Face < 6; ++Face)
	{
		UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>(GetTransientPackage());
		Target->RenderTargetFormat = RTF_RGBA16f;
		Target->InitAutoFormat(DepthFaceSize, DepthFaceSize);
		Target->UpdateResourceImmediate(true);
		Targets[Face] = Target;

		FActorSpawnParameters Spawn;
		Spawn.ObjectFlags = RF_Transient;
		Spawn.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
		Spawn.bNoFail = true;
		ASceneCapture2D* Capture = World->SpawnActor<ASceneCapture2D>(Origin, FaceAxes[Face].Rotation, Spawn);
		Captures[Face] = Capture;
		if (!Capture)
		{
			continue;
		}
		Capture->SetActorScale3D(FVector::OneVector);
		USceneCaptureComponent2D* Component = Capture->GetCaptureComponent2D();
		Component->TextureTarget = Target;
		Component->ProjectionType = ECameraProjectionMode::Perspective;
		Component->FOVAngle = 90.0f;
		Component->PrimitiveRenderMode = ESceneCapturePrimitiveRenderMode::PRM_RenderScenePrimitives;
		Component->CaptureSource = SCS_SceneDepth;
		Component->bCaptureEveryFrame = false;
		Component->bCaptureOnMovement = false;
		Component->CaptureScene();
	}
	FlushRenderingCommands();

	TArray<FFloat16Color> Faces[6];
	for (int32 Face = 0; Face < 6; ++Face)
	{
		if (FTextureRenderTargetResource* Resource = Targets[Face]->GameThread_GetRenderTargetResource())
		{
			Resource->ReadFloat16Pixels(Faces[Face]);
		}
		Targets[Face]->ReleaseResource();
		if (Captures[Face])
		{
			Captures[Face]->Destroy();
		}
	}

	TArray<float> Depth;
	ResampleDepthFaces(Faces, PassWidth, PassHeight, Depth);
	TArray<uint8> Grey;
	DepthToGrey(Depth, Grey);

	IImageWrapperModule& ImageWrapperModule = FModuleManager::LoadModuleChecked<IImageWrapperModule>("ImageWrapper");
	const TSharedPtr<IImageWrapper> Jpeg = ImageWrapperModule.CreateImageWrapper(EImageFormat::JPEG);
	if (!Jpeg.IsValid() || !Jpeg->SetRaw(Grey.GetData(), Grey.Num(), PassWidth, PassHeight, ERGBFormat::Gray, 8))
	{
		return;
	}
	const TArray64<uint8> Bytes = Jpeg->GetCompressed(70);
	if (Bytes.Num() == 0)
	{
		return;
	}
	const FString Path = FPaths::Combine(OutputFolder, TEXT("depth_tmp.jpg"));
	if (!FFileHelper::SaveArrayToFile(Bytes, *Path))
	{
		UE_LOG(LogOstraRender, Warning, TEXT("Ostra depth: write failed '%s'"), *Path);
	}
}
