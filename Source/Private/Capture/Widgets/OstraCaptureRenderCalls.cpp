#include "Capture/Widgets/OstraCaptureRenderCalls.h"

#include "Model/OstraModelExporter.h"

namespace
{
	FOstraCaptureRenderCalls MakeDefaults()
	{
		FOstraCaptureRenderCalls Calls;
		// Until the render manager's batch and the single-photo capture are built no render can start; in
		// the render manager's words.
		Calls.RenderPanoramas = [](const TArray<AOstraCaptureMarker*>&, EOstraExportFormat, FString& OutError,
		                           FOstraCaptureRenderCalls::FPanoramaDone)
		{
			OutError = TEXT("Movie Pipeline Queue subsystem is not available.");
			return false;
		};
		Calls.CancelPanoramas = [] {};
		Calls.RenderPhotos = [](const TArray<AOstraCaptureMarker*>&, const FString&, const FIntPoint&,
		                        FString& OutError, FOstraCaptureRenderCalls::FPhotosDone)
		{
			OutError = TEXT("Movie Pipeline Queue subsystem is not available.");
			return false;
		};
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
