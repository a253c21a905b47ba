#include "Capture/Widgets/SOstraCaptureTab.h"

#include "Capture/OstraCaptureFlow.h"
#include "Capture/Widgets/SOstraCaptureCreateTiles.h"
#include "Capture/Widgets/SOstraCaptureFooter.h"
#include "Capture/Widgets/SOstraCaptureMarkerDisplay.h"
#include "Capture/Widgets/SOstraCaptureQueue.h"
#include "Capture/Widgets/SOstraCaptureRecovery.h"
#include "Capture/Widgets/SOstraCaptureRenderSettings.h"
#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

SOstraCaptureTab::SOstraCaptureTab() : Flow(MakeShared<FOstraCaptureFlow>()) {}

SOstraCaptureTab::~SOstraCaptureTab() = default;

int32 SOstraCaptureTab::GetCreateTileColumns() const
{
	return CreateTiles.IsValid() ? CreateTiles->GetColumns() : 0;
}

// clang-format off
void SOstraCaptureTab::Construct(const FArguments& InArgs)
{
	Flow->RefreshMarkerList();
	Flow->RefreshActiveAssetVersion();

	// Each section's header and body sit in slots of the column itself rather than in a box per section:
	// the column then sums the heights in the order it always has, and the tab draws to the same pixels.
	CreateTiles = SNew(SOstraCaptureCreateTiles).Flow(Flow);
	const TSharedRef<SOstraCaptureQueue> Queue = SNew(SOstraCaptureQueue).Flow(Flow);
	const TSharedRef<SOstraCaptureMarkerDisplay> MarkerDisplay = SNew(SOstraCaptureMarkerDisplay).Flow(Flow);
	const TSharedRef<SOstraCaptureRenderSettings> RenderSettings = SNew(SOstraCaptureRenderSettings).Flow(Flow);

	TSharedRef<SWidget> Column =
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			OstraStyle::MakeContextHeader(LOCTEXT("ContextCapture", "Capture"),
			                              LOCTEXT("ContextSubtitle", "Panoramic Rendering"),
			                              TAttribute<FText>::CreateLambda([this] { return Flow->GetContextStatusText(); }))
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			CreateTiles->MakeHeader()
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			CreateTiles.ToSharedRef()
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 20, 0, 0)
		[
			Queue->MakeHeader()
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			Queue
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 20, 0, 0)
			[
				MarkerDisplay->MakeHeader()
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				MarkerDisplay
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 20, 0, 0)
			[
				RenderSettings->MakeHeader()
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				RenderSettings
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 20, 0, 0)
			[
				SNew(SOstraCaptureRecovery).Flow(Flow)
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox).HeightOverride(16.f)
		];

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(OstraStyle::GetWhiteBrush())
		.BorderBackgroundColor(OstraColors::Background)
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.FillHeight(1.f)
			[
				OstraStyle::MakeFloatingScrollBox(Column)
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SOstraCaptureFooter).Flow(Flow)
			]
		]
	];

	Flow->CheckForResumableExport();
}
// clang-format on

#undef LOCTEXT_NAMESPACE
