#include "Video/Widgets/SOstraAddSequenceDialog.h"

#include "Framework/Application/SlateApplication.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraAddSequenceDialog"

// clang-format off
void SOstraAddSequenceDialog::Open(TFunction<void(FString, FString)> OnCreate)
{
	TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(LOCTEXT("AddSequenceTitle", "Add Sequence"))
		.ClientSize(FVector2D(360, 180))
		.SizingRule(ESizingRule::FixedSize)
		.SupportsMaximize(false)
		.SupportsMinimize(false);

	TSharedRef<SEditableTextBox> SequenceBox =
		SNew(SEditableTextBox).HintText(LOCTEXT("SeqNameHint", "Sequence name"));
	TSharedRef<SEditableTextBox> CameraBox =
		SNew(SEditableTextBox).HintText(LOCTEXT("CamNameHint", "First camera name"));
	const TWeakPtr<SWindow> WeakWindow = Window;

	// Empty names leave the dialog open without a word; the callback runs before the window closes.
	FOnClicked OnCreateClicked = FOnClicked::CreateLambda(
	    [WeakWindow, SequenceBox, CameraBox, OnCreate]
	    {
		    const FString SequenceName = SequenceBox->GetText().ToString();
		    const FString CameraName = CameraBox->GetText().ToString();
		    if (!SequenceName.IsEmpty() && !CameraName.IsEmpty())
		    {
			    OnCreate(SequenceName, CameraName);
			    if (const TSharedPtr<SWindow> Open = WeakWindow.Pin())
			    {
				    Open->RequestDestroyWindow();
			    }
		    }
		    return FReply::Handled();
	    });

	Window->SetContent(
		SNew(SBox)
		.Padding(16)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)
			[
				SNew(STextBlock).Text(LOCTEXT("SeqNameLabel", "Sequence Name"))
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 12)
			[
				SequenceBox
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)
			[
				SNew(STextBlock).Text(LOCTEXT("CamNameLabel", "First Camera Name"))
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 20)
			[
				CameraBox
			]
			+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Right)
			[
				SNew(SButton)
				.Text(LOCTEXT("CreateBtn", "Create"))
				.OnClicked(OnCreateClicked)
			]
		]);

	FSlateApplication::Get().AddModalWindow(Window, nullptr, false);
}
// clang-format on

#undef LOCTEXT_NAMESPACE
