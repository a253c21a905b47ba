// The Project tab's naming dialog and the creation of projects and environment assets.

#include "Framework/Application/SlateApplication.h"
#include "Core/OstraColors.h"
#include "Core/OstraDialogFrame.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Projects/Widgets/SOstraProjectTab.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraProjectTab"

FReply SOstraProjectTab::ShowCreateProjectDialog()
{
	const TWeakPtr<SOstraProjectTab> WeakTab = StaticCastSharedRef<SOstraProjectTab>(AsShared());
	return ShowCreateEntityDialog(LOCTEXT("NewProjectTitle", "New Project"),
	                              LOCTEXT("NewProjectPrompt", "Project name"),
	                              LOCTEXT("NewProjectHint", "New project name\u2026"),
	                              [WeakTab](const FString& Name)
	                              {
		                              if (const TSharedPtr<SOstraProjectTab> Tab = WeakTab.Pin())
		                              {
			                              Tab->CreateProject(Name);
		                              }
	                              });
}

FReply SOstraProjectTab::ShowCreateAssetDialog()
{
	const TWeakPtr<SOstraProjectTab> WeakTab = StaticCastSharedRef<SOstraProjectTab>(AsShared());
	return ShowCreateEntityDialog(LOCTEXT("NewAssetTitle", "New Asset"), LOCTEXT("NewAssetPrompt", "Asset name"),
	                              LOCTEXT("NewAssetHint", "New asset name\u2026"),
	                              [WeakTab](const FString& Name)
	                              {
		                              if (const TSharedPtr<SOstraProjectTab> Tab = WeakTab.Pin())
		                              {
			                              Tab->CreateAsset(Name);
		                              }
	                              });
}

// clang-format off
FReply SOstraProjectTab::ShowCreateEntityDialog(const FText& Title, const FText& Prompt, const FText& Hint,
                                                TFunction<void(const FString&)> Submit)
{
	TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(Title)
		.ClientSize(FVector2D(360, 160))
		.SizingRule(ESizingRule::FixedSize)
		.SupportsMaximize(false)
		.SupportsMinimize(false);
	const TWeakPtr<SWindow> WeakWindow = Window;

	// A blank name closes the dialog without creating anything.
	const auto SubmitEntityName = [Submit, WeakWindow](const FString& Name)
	{
		if (!Name.IsEmpty())
		{
			Submit(Name);
		}
		if (const TSharedPtr<SWindow> Open = WeakWindow.Pin())
		{
			Open->RequestDestroyWindow();
		}
	};

	// Built before the rest of the dialog so that the "Create" handler can hold it.
	const TSharedRef<SEditableTextBox> NameBox = SNew(SEditableTextBox)
		.HintText(Hint)
		.Font(OstraStyle::GetFont(EOstraFont::Field))
		.OnTextCommitted_Lambda([SubmitEntityName](const FText& Text, ETextCommit::Type CommitType) {
			// Only Enter submits; losing the focus or clearing the box leaves the dialog open.
			if (CommitType == ETextCommit::OnEnter)
			{
				SubmitEntityName(Text.ToString().TrimStartAndEnd());
			}
		});
	Window->SetContent(OstraDialogFrame::MakeContent(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 0, 0, 10)
		[
			SNew(STextBlock)
			.Text(Prompt)
			.Font(OstraStyle::GetFont(EOstraFont::Field))
			.ColorAndOpacity(OstraColors::DialogPrompt)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			NameBox
		],
		OstraDialogFrame::MakeButton(LOCTEXT("DialogCancel", "Cancel"), OstraColors::ButtonMuted,
		                             FOnClicked::CreateLambda([WeakWindow] {
			                             if (const TSharedPtr<SWindow> Open = WeakWindow.Pin())
			                             {
				                             Open->RequestDestroyWindow();
			                             }
			                             return FReply::Handled();
		                             })),
		OstraDialogFrame::MakeButton(LOCTEXT("DialogCreate", "Create"), OstraColors::PrimaryButton,
		                             FOnClicked::CreateLambda([SubmitEntityName, NameBox] {
			                             SubmitEntityName(NameBox->GetText().ToString().TrimStartAndEnd());
			                             return FReply::Handled();
		                             }))));

	const TSharedPtr<SWindow> ParentWindow = FSlateApplication::Get().FindWidgetWindow(AsShared());
	FSlateApplication::Get().AddModalWindow(Window, ParentWindow, false);
	return FReply::Handled();
}
// clang-format on

void SOstraProjectTab::CreateProject(const FString& Name)
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || Name.IsEmpty())
	{
		return;
	}
	const TWeakPtr<SOstraProjectTab> WeakTab = StaticCastSharedRef<SOstraProjectTab>(AsShared());
	Subsystem->CreateProjectAsync(Name,
	                              [WeakTab](bool bSuccess, FOstraProject)
	                              {
		                              if (const TSharedPtr<SOstraProjectTab> Tab = WeakTab.Pin())
		                              {
			                              Tab->HandleCreateResult(
			                                  bSuccess, LOCTEXT("CreateProjectFailed", "Failed to create project."));
		                              }
	                              });
}

void SOstraProjectTab::CreateAsset(const FString& Name)
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	// Without an active project the name is dropped; the dialog has already closed.
	if (!Subsystem || Name.IsEmpty() || Subsystem->ActiveProject.Id.IsEmpty())
	{
		return;
	}
	const TWeakPtr<SOstraProjectTab> WeakTab = StaticCastSharedRef<SOstraProjectTab>(AsShared());
	Subsystem->CreateAssetAsync(Subsystem->ActiveProject.Id, Name, TEXT("environment"),
	                            [WeakTab](bool bSuccess, FOstraAsset)
	                            {
		                            if (const TSharedPtr<SOstraProjectTab> Tab = WeakTab.Pin())
		                            {
			                            Tab->HandleCreateResult(
			                                bSuccess, LOCTEXT("CreateAssetFailed", "Failed to create asset."));
		                            }
	                            });
}

void SOstraProjectTab::HandleCreateResult(bool bSuccess, const FText& FailureText)
{
	if (!CreateErrorText.IsValid())
	{
		return;
	}
	CreateErrorText->SetText(bSuccess ? FText::GetEmpty() : FailureText);
}

#undef LOCTEXT_NAMESPACE
