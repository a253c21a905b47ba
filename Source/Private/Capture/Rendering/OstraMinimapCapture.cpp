#include "Capture/Rendering/OstraMinimapCapture.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Components/SceneCaptureComponent2D.h"
#include "Core/OstraLib.h"
#include "Editor.h"
#include "Engine/SceneCapture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "HAL/FileManager.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "RenderingThread.h"
#include "UObject/Package.h"

namespace
{
	/** Renders the level's base colour straight down into Target; false when the read-back fails. */
	bool RenderTopDown(UWorld& World, UTextureRenderTarget2D& Target, const FVector& Location, float OrthoWidth,
	                   TArray<FColor>& OutPixels)
	{
		FActorSpawnParameters Parameters;
		Parameters.bNoFail = true;
		Parameters.ObjectFlags |= RF_Transient;
		ASceneCapture2D* Actor = World.SpawnActor<ASceneCapture2D>(Location, FRotator(-90.0, 0.0, 0.0), Parameters);
		if (!Actor)
		{
			Target.ReleaseResource();
			return false;
		}
		USceneCaptureComponent2D* Capture = Actor->GetCaptureComponent2D();
		Capture->TextureTarget = &Target;
		Capture->ProjectionType = ECameraProjectionMode::Orthographic;
		Capture->OrthoWidth = OrthoWidth;
		Capture->PrimitiveRenderMode = ESceneCapturePrimitiveRenderMode::PRM_RenderScenePrimitives;
		Capture->CaptureSource = SCS_BaseColor;
		Capture->bCaptureEveryFrame = false;
		Capture->bCaptureOnMovement = false;
		// Every capture marker of the level stays out of the picture, not only those passed in.
		for (TActorIterator<AOstraCaptureMarker> It(&World); It; ++It)
		{
			Capture->HiddenActors.Add(*It);
		}
		Capture->CaptureScene();
		FlushRenderingCommands();

		FTextureRenderTargetResource* Resource = Target.GameThread_GetRenderTargetResource();
		const bool bRead = Resource && Resource->ReadPixels(OutPixels) &&
		                   OutPixels.Num() == FOstraMinimapCapture::Size * FOstraMinimapCapture::Size;
		Actor->Destroy();
		Target.ReleaseResource();
		return bRead;
	}
} // namespace

FOstraMinimapResult FOstraMinimapCapture::Capture(const TArray<AOstraCaptureMarker*>& Markers,
                                                  const FString& OutputFolder)
{
	FOstraMinimapResult Result;
	UWorld* World = (Markers.Num() > 0 && GEditor) ? GEditor->GetEditorWorldContext().World() : nullptr;
	if (!World)
	{
		return Result;
	}
	FString LocationError;
	if (!FOstraRenderManager::CheckMarkerLocations(Markers, LocationError))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra Minimap: %s"), *LocationError);
		return Result;
	}
	const double Largest = 3.4028234663852886e38;
	double MinX = Largest, MinY = Largest, MaxX = -Largest, MaxY = -Largest, MaxZ = -Largest;
	for (const AOstraCaptureMarker* Marker : Markers)
	{
		if (!IsValid(Marker))
		{
			continue;
		}
		const FVector Location = Marker->GetActorLocation();
		MinX = FMath::Min(MinX, Location.X), MaxX = FMath::Max(MaxX, Location.X);
		MinY = FMath::Min(MinY, Location.Y), MaxY = FMath::Max(MaxY, Location.Y);
		MaxZ = FMath::Max(MaxZ, Location.Z);
	}
	if (MinX > MaxX)
	{
		return Result;
	}

	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>(GetTransientPackage());
	Target->RenderTargetFormat = RTF_RGBA8;
	Target->InitAutoFormat(Size, Size);
	Target->UpdateResourceImmediate(true);

	const float Span = FMath::Max(float(MaxY - MinY), float(MaxX - MinX));
	const float HalfExtent = FMath::Max(Span * 0.65f, MinHalfExtentCm);
	const float OrthoWidth = 2.0f * HalfExtent;
	const double CentreX = (MinX + MaxX) / 2.0, CentreY = (MinY + MaxY) / 2.0;
	TArray<FColor> Pixels;
	if (!RenderTopDown(*World, *Target, FVector(CentreX, CentreY, MaxZ + CameraHeightAboveMarkersCm), OrthoWidth,
	                   Pixels))
	{
		return Result;
	}
	for (int32 Row = 0; Row < Size / 2; ++Row)
	{
		for (int32 Column = 0; Column < Size; ++Column)
		{
			Swap(Pixels[Row * Size + Column], Pixels[(Size - 1 - Row) * Size + Column]);
		}
	}

	IImageWrapperModule& ImageWrapperModule =
	    FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
	TSharedPtr<IImageWrapper> Writer = ImageWrapperModule.CreateImageWrapper(EImageFormat::JPEG);
	if (!Writer ||
	    !Writer->SetRaw(Pixels.GetData(), int64(Pixels.Num()) * sizeof(FColor), Size, Size, ERGBFormat::BGRA, 8))
	{
		return Result;
	}
	const TArray64<uint8> Jpeg = Writer->GetCompressed(JpegQuality);
	if (Jpeg.Num() == 0)
	{
		return Result;
	}
	IFileManager::Get().MakeDirectory(*OutputFolder, true);
	const FString TempPath = FPaths::Combine(OutputFolder, TEXT("_minimap.jpg"));
	if (!FFileHelper::SaveArrayToFile(Jpeg, *TempPath))
	{
		return Result;
	}
	FString Hash, Error;
	if (!FOstraLib::ContentHashFile(TempPath, Hash, Error))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra Minimap: could not hash '%s': %s"), *TempPath, *Error);
		IFileManager::Get().Delete(*TempPath);
		return Result;
	}
	const FString FileName = FString::Printf(TEXT("%s_minimap.jpg"), *Hash);
	const FString FilePath = FPaths::Combine(OutputFolder, FileName);
	if (!IFileManager::Get().Move(*FilePath, *TempPath, true))
	{
		return Result;
	}
	UE_LOG(LogTemp, Log, TEXT("Ostra Minimap: wrote '%s' (orthoWidth=%.0f cm, halfExtent=%.0f cm)"), *FileName,
	       OrthoWidth, HalfExtent);
	Result.FileName = FileName;
	Result.FilePath = FilePath;
	Result.MinX = (CentreY - HalfExtent) / 100.0;
	Result.MinY = (CentreX - HalfExtent) / 100.0;
	Result.MaxX = (CentreY + HalfExtent) / 100.0;
	Result.MaxY = (CentreX + HalfExtent) / 100.0;
	Result.bSuccess = true;
	return Result;
}
