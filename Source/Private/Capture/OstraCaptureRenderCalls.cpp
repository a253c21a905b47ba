#include "Capture/OstraCaptureRenderCalls.h"

#include "Capture/Rendering/OstraRenderManager.h"
#include "Capture/Rendering/OstraSinglePhotoCapture.h"
#include "Model/OstraModelExporter.h"

namespace
{
	FOstraCaptureRenderCalls MakeDefaults()
	{
		FOstraCaptureRenderCalls Calls;
		Calls.RenderPanoramas = [](const TArray<AOstraCaptureMarker*>& Markers, EOstraExportFormat Format,
		                           FString& OutError, FOstraCaptureRenderCalls::FPanoramaDone OnDone)
		{ return FOstraRenderManager::RenderMarkersAsync(Markers, Format, OutError, MoveTemp(OnDone)); };
		Calls.CancelPanoramas = [] { FOstraRenderManager::CancelRender(); };
		Calls.RenderPhotos = [](const TArray<AOstraCaptureMarker*>& Markers, const FString& OutputRoot,
		                        const FIntPoint& Size, FString& OutError, FOstraCaptureRenderCalls::FPhotosDone OnDone)
		{ return FOstraSinglePhotoCapture::RenderMarkersAsync(Markers, OutputRoot, Size, OutError, MoveTemp(OnDone)); };
		Calls.HasMarkedModels = [](UWorld* World) { return FOstraModelExporter::GetMarkedActors(World).Num() > 0; };
		Calls.ExportMarkedModels = [](UOstraEditorSubsystem* Subsystem, TFunction<void(bool, FString)> OnDone)
		{ FOstraModelExporter::ExportMarkedModels(Subsystem, MoveTemp(OnDone)); };
		return Calls;
	}
} // namespace

FOstraCaptureRenderCalls& FOstraCaptureRenderCalls::Get()
{
	static FOstraCaptureRenderCalls Calls = MakeDefaults();
	return Calls;
}

void FOstraCaptureRenderCalls::ResetToDefaults()
{
	Get() = MakeDefaults();
}
