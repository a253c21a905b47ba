// The Capture tab's render settings and the texts that follow its state and the service selection.

#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	/** The active asset when a subsystem exists and the asset has an id. */
	const FOstraAsset* FindActiveAsset()
	{
		const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
		return Subsystem && !Subsystem->ActiveAsset.Id.IsEmpty() ? &Subsystem->ActiveAsset : nullptr;
	}

	FText ExportFormatText(EOstraExportFormat Format)
	{
		switch (Format)
		{
		case EOstraExportFormat::Jpg:
			return FText::AsCultureInvariant(TEXT("JPG"));
		case EOstraExportFormat::Exr:
			return FText::AsCultureInvariant(TEXT("EXR"));
		default:
			return FText::AsCultureInvariant(TEXT("KTX2"));
		}
	}
} // namespace

FText GetResolutionLabel(EOstraRenderResolution Resolution)
{
	const TCHAR* Short = Resolution == EOstraRenderResolution::Res_2K   ? TEXT("2K")
	                     : Resolution == EOstraRenderResolution::Res_8K ? TEXT("8K")
	                                                                    : TEXT("4K");
	const FIntPoint Size = ResolutionToSize(Resolution);
	return FText::AsCultureInvariant(FString::Printf(TEXT("%s (%d x %d)"), Short, Size.X, Size.Y));
}

FText SOstraCaptureTab::GetSelectedResolutionText() const
{
	return GetResolutionLabel(SelectedResolution);
}

FText SOstraCaptureTab::GetSelectedExportFormatText() const
{
	return ExportFormatText(SelectedExportFormat);
}

void SOstraCaptureTab::HandleResolutionSelectionChanged(TSharedPtr<EOstraRenderResolution> Item, ESelectInfo::Type)
{
	if (Item.IsValid())
	{
		SelectedResolution = *Item;
	}
}

void SOstraCaptureTab::HandleExportFormatSelectionChanged(TSharedPtr<EOstraExportFormat> Item, ESelectInfo::Type)
{
	if (Item.IsValid())
	{
		SelectedExportFormat = *Item;
	}
}

FText SOstraCaptureTab::GetContextStatusText() const
{
	if (bIsRendering)
	{
		return LOCTEXT("ContextRendering", "RENDERING...");
	}
	if (const FOstraAsset* Asset = FindActiveAsset())
	{
		return Asset->LatestVersion != 0
		           ? FText::Format(LOCTEXT("ContextVersion", "V{0}"), FText::AsNumber(Asset->LatestVersion))
		           : LOCTEXT("ContextNotExported", "NOT EXPORTED");
	}
	return LOCTEXT("ContextNoAsset", "NO ASSET LINKED");
}

FText SOstraCaptureTab::GetVersionLabelText() const
{
	if (const FOstraAsset* Asset = FindActiveAsset())
	{
		if (Asset->LatestVersion != 0)
		{
			return FText::Format(LOCTEXT("VersionArrow", "VERSION {0} \u2192 {1}"),
			                     FText::AsNumber(Asset->LatestVersion), FText::AsNumber(Asset->LatestVersion + 1));
		}
		return FText::Format(LOCTEXT("VersionFirst", "VERSION \u2014 \u2192 {0}"), FText::AsNumber(1));
	}
	return LOCTEXT("VersionNoAsset", "NO ASSET LINKED");
}

FText SOstraCaptureTab::GetRenderButtonText() const
{
	const int32 Cameras = SelectedMarkers.Num();
	if (const FOstraAsset* Asset = FindActiveAsset())
	{
		const FText Next = FText::AsNumber(Asset->GetNextVersion());
		return Cameras < 2 ? FText::Format(LOCTEXT("ExportVersionBtn", "Export Version: {0}"), Next)
		                   : FText::Format(LOCTEXT("ExportVersionBtnN", "Export Version: {0}  ({1} cameras)"), Next,
		                                   FText::AsNumber(Cameras));
	}
	return Cameras < 2
	           ? LOCTEXT("RenderBtn", "Generate Render")
	           : FText::Format(LOCTEXT("RenderBtnN", "Generate Render ({0} cameras)"), FText::AsNumber(Cameras));
}

FText SOstraCaptureTab::GetQueueSelectedCountText() const
{
	return FText::Format(LOCTEXT("QueueSelectedCount", "{0} selected"), FText::AsNumber(GetSelectedRowCount()));
}

#undef LOCTEXT_NAMESPACE
