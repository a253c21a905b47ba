// The capture flow's render queue, its selection and row states, and the texts that follow them.

#include "Capture/OstraCaptureFlow.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/OstraCaptureHelpers.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "EngineUtils.h"

// The texts keep the tab's localization keys.
#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	/** The active asset when a subsystem exists and the asset has an id. */
	const FOstraAsset* FindActiveAsset()
	{
		const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
		return Subsystem && !Subsystem->ActiveAsset.Id.IsEmpty() ? &Subsystem->ActiveAsset : nullptr;
	}
} // namespace

TWeakObjectPtr<AActor> FOstraRenderListItem::GetActor() const
{
	switch (Kind)
	{
	case EOstraRenderListKind::Grid:
		return TWeakObjectPtr<AActor>(Grid.Get());
	case EOstraRenderListKind::Spline:
		return TWeakObjectPtr<AActor>(Spline.Get());
	default:
		return TWeakObjectPtr<AActor>(Marker.Get());
	}
}

const TArray<TObjectPtr<AOstraCaptureMarker>>* FOstraRenderListItem::GetChildren() const
{
	if (Kind == EOstraRenderListKind::Grid)
	{
		return IsValid(Grid.Get()) ? &Grid.Get()->ChildMarkers : nullptr;
	}
	if (Kind == EOstraRenderListKind::Spline)
	{
		return IsValid(Spline.Get()) ? &Spline.Get()->ChildMarkers : nullptr;
	}
	return nullptr;
}

FOstraCaptureFlow::FOstraCaptureFlow() = default;

FOstraCaptureFlow::~FOstraCaptureFlow() = default;

void FOstraCaptureFlow::RefreshMarkerList()
{
	QueueItems.Empty();
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return;
	}

	TSet<AOstraCaptureMarker*> Attached;
	for (TActorIterator<AOstraGridMarker> It(World); It; ++It)
	{
		AOstraGridMarker* Grid = *It;
		if (!IsValid(Grid))
		{
			continue;
		}
		TSharedPtr<FOstraRenderListItem> Item = MakeShared<FOstraRenderListItem>();
		Item->Kind = EOstraRenderListKind::Grid;
		Item->Grid = Grid;
		QueueItems.Add(Item);
		for (AOstraCaptureMarker* Child : Grid->ChildMarkers)
		{
			Attached.Add(Child);
		}
	}
	for (TActorIterator<AOstraSplineMarker> It(World); It; ++It)
	{
		AOstraSplineMarker* Spline = *It;
		if (!IsValid(Spline))
		{
			continue;
		}
		TSharedPtr<FOstraRenderListItem> Item = MakeShared<FOstraRenderListItem>();
		Item->Kind = EOstraRenderListKind::Spline;
		Item->Spline = Spline;
		QueueItems.Add(Item);
		for (AOstraCaptureMarker* Child : Spline->ChildMarkers)
		{
			Attached.Add(Child);
		}
	}
	for (TActorIterator<AOstraCaptureMarker> It(World); It; ++It)
	{
		AOstraCaptureMarker* Marker = *It;
		if (!IsValid(Marker) || Attached.Contains(Marker))
		{
			continue;
		}
		TSharedPtr<FOstraRenderListItem> Item = MakeShared<FOstraRenderListItem>();
		Item->Kind = EOstraRenderListKind::Camera;
		Item->Marker = Marker;
		QueueItems.Add(Item);
	}

	// A camera destroyed while still listed under its grid stays selected until the grid lets it go.
	for (auto It = SelectedMarkers.CreateIterator(); It; ++It)
	{
		if (!IsListedCamera(It->Get(true)))
		{
			It.RemoveCurrent();
		}
	}
	OnQueueChanged.Broadcast();
}

bool FOstraCaptureFlow::IsListedCamera(const AOstraCaptureMarker* Marker) const
{
	if (!Marker)
	{
		return false;
	}
	for (const TSharedPtr<FOstraRenderListItem>& Item : QueueItems)
	{
		if (const TArray<TObjectPtr<AOstraCaptureMarker>>* Children = Item->GetChildren())
		{
			for (AOstraCaptureMarker* Child : *Children)
			{
				if (Child == Marker)
				{
					return true;
				}
			}
		}
		else if (Item->Kind == EOstraRenderListKind::Camera && Item->Marker.Get() == Marker && IsValid(Marker))
		{
			return true;
		}
	}
	return false;
}

void FOstraCaptureFlow::RefreshActiveAssetVersion()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || Subsystem->ActiveAsset.Id.IsEmpty())
	{
		return;
	}
	// The subsystem refreshes the active asset's latest version from the reply itself.
	Subsystem->FetchAssetAsync(Subsystem->ActiveAsset.Id, [](bool, FOstraAsset) {});
}

bool FOstraCaptureFlow::IsRowSelected(const TSharedPtr<FOstraRenderListItem>& Item) const
{
	if (!Item.IsValid())
	{
		return false;
	}
	if (Item->Kind != EOstraRenderListKind::Camera)
	{
		const TArray<TObjectPtr<AOstraCaptureMarker>>* Children = Item->GetChildren();
		if (!Children)
		{
			return false;
		}
		for (AOstraCaptureMarker* Child : *Children)
		{
			if (IsValid(Child) && SelectedMarkers.Contains(Child))
			{
				return true;
			}
		}
		return false;
	}
	return IsValid(Item->Marker.Get()) && SelectedMarkers.Contains(Item->Marker);
}

void FOstraCaptureFlow::SetRowSelected(const TSharedPtr<FOstraRenderListItem>& Item, bool bSelected)
{
	if (!Item.IsValid())
	{
		return;
	}
	if (Item->Kind != EOstraRenderListKind::Camera)
	{
		if (const TArray<TObjectPtr<AOstraCaptureMarker>>* Children = Item->GetChildren())
		{
			for (AOstraCaptureMarker* Child : *Children)
			{
				if (IsValid(Child))
				{
					SetMarkerSelected(Child, bSelected);
				}
			}
		}
		return;
	}
	if (IsValid(Item->Marker.Get()))
	{
		SetMarkerSelected(Item->Marker.Get(), bSelected);
	}
}

int32 FOstraCaptureFlow::GetSelectedRowCount() const
{
	int32 Count = 0;
	for (const TSharedPtr<FOstraRenderListItem>& Item : QueueItems)
	{
		Count += IsRowSelected(Item) ? 1 : 0;
	}
	return Count;
}

void FOstraCaptureFlow::ToggleSelectAll()
{
	const bool bSelect = GetSelectedRowCount() < QueueItems.Num();
	for (const TSharedPtr<FOstraRenderListItem>& Item : QueueItems)
	{
		SetRowSelected(Item, bSelect);
	}
}

void FOstraCaptureFlow::SetMarkerSelected(AOstraCaptureMarker* Marker, bool bSelected)
{
	if (bSelected)
	{
		SelectedMarkers.Add(Marker);
	}
	else
	{
		SelectedMarkers.Remove(Marker);
	}
}

void FOstraCaptureFlow::ClearSelection()
{
	SelectedMarkers.Empty();
}

void FOstraCaptureFlow::SelectChildren(const TArray<TObjectPtr<AOstraCaptureMarker>>& Children)
{
	for (AOstraCaptureMarker* Child : Children)
	{
		if (IsValid(Child))
		{
			SelectedMarkers.Add(Child);
		}
	}
}

void FOstraCaptureFlow::DeselectChildren(const TArray<TObjectPtr<AOstraCaptureMarker>>& Children)
{
	for (AOstraCaptureMarker* Child : Children)
	{
		SelectedMarkers.Remove(Child);
	}
}

EOstraQueueRowStatus FOstraCaptureFlow::GetRowStatus(const TWeakObjectPtr<AActor>& Actor) const
{
	if (!Actor.IsValid())
	{
		return EOstraQueueRowStatus::None;
	}
	const EOstraQueueRowStatus* Status = RowStatus.Find(Actor);
	return Status ? *Status : EOstraQueueRowStatus::None;
}

const FDateTime* FOstraCaptureFlow::GetRowRenderDate(const TWeakObjectPtr<AActor>& Actor) const
{
	return Actor.IsValid() ? RowRenderDates.Find(Actor) : nullptr;
}

void FOstraCaptureFlow::SetGroupStatus(const TArray<TWeakObjectPtr<AActor>>& Groups, EOstraQueueRowStatus Status,
                                       bool bStampDate)
{
	const FDateTime Now = FDateTime::Now();
	for (const TWeakObjectPtr<AActor>& Group : Groups)
	{
		if (!Group.IsValid())
		{
			continue;
		}
		RowStatus.Add(Group, Status);
		if (bStampDate)
		{
			RowRenderDates.Add(Group, Now);
		}
	}
}

void FOstraCaptureFlow::SetMarkerStatus(const TWeakObjectPtr<AActor>& Marker, EOstraQueueRowStatus Status)
{
	if (Marker.IsValid())
	{
		RowStatus.Add(Marker, Status);
	}
}

void FOstraCaptureFlow::StampRenderDate(const TWeakObjectPtr<AActor>& Actor)
{
	if (Actor.IsValid())
	{
		RowRenderDates.Add(Actor, FDateTime::Now());
	}
}

FText FOstraCaptureFlow::GetSelectedResolutionText() const
{
	return OstraCapture::GetResolutionLabel(SelectedResolution);
}

FText FOstraCaptureFlow::GetSelectedExportFormatText() const
{
	return OstraCapture::GetExportFormatLabel(SelectedExportFormat);
}

FText FOstraCaptureFlow::GetContextStatusText() const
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

FText FOstraCaptureFlow::GetVersionLabelText() const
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

FText FOstraCaptureFlow::GetRenderButtonText() const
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

FText FOstraCaptureFlow::GetQueueSelectedCountText() const
{
	return FText::Format(LOCTEXT("QueueSelectedCount", "{0} selected"), FText::AsNumber(GetSelectedRowCount()));
}

FText FOstraCaptureFlow::GetRecoveryText() const
{
	return FText::Format(
	    LOCTEXT("RecoveryInfo", "Previous export was interrupted \u2014 {0} camera(s) are ready to resume uploading."),
	    FText::AsNumber(SavedExport.Markers.Num()));
}

#undef LOCTEXT_NAMESPACE
