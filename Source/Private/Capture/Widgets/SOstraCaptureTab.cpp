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
#include "Styling/AppStyle.h"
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
			SAssignNew(CreateTiles, SOstraCaptureCreateTiles).Flow(Flow)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 20, 0, 0)
		[
			SNew(SOstraCaptureQueue).Flow(Flow)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 20, 0, 0)
			[
				SNew(SOstraCaptureMarkerDisplay).Flow(Flow)
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 20, 0, 0)
			[
				SNew(SOstraCaptureRenderSettings).Flow(Flow)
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
		.BorderImage(FAppStyle::Get().GetBrush("WhiteBrush"))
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
