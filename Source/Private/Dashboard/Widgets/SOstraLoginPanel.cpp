#include "Dashboard/Widgets/SOstraLoginPanel.h"

#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraLoginPanel"

namespace
{
	// The card is 340 wide with 32 units of padding on either side.
	constexpr float ErrorWrapWidth = 276.f;
} // namespace

// clang-format off
void SOstraLoginPanel::Construct(const FArguments& InArgs)
{
	TWeakPtr<SOstraLoginPanel> WeakThis = StaticCastSharedRef<SOstraLoginPanel>(AsShared());

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(FAppStyle::Get().GetBrush("Border"))
		.BorderBackgroundColor(OstraColors::DashboardBackground)
		.Padding(0)
		[
			SNew(SBox)
			.HAlign(HAlign_Center)
			.VAlign(VAlign_Center)
			[
				SNew(SBox)
				.WidthOverride(340.f)
				[
					SNew(SBorder)
					.BorderImage(OstraStyle::GetWhiteBrush())
					.BorderBackgroundColor(OstraColors::LoginCard)
					.Padding(FMargin(32, 36, 32, 36))
					[
						SNew(SVerticalBox)
						+ SVerticalBox::Slot()
						.AutoHeight()
						.HAlign(HAlign_Center)
						.Padding(0, 0, 0, 8)
						[
							SNew(SBox)
							.WidthOverride(160.f)
							.HeightOverride(56.f)
							[
								SNew(SImage).Image(OstraStyle::Get().GetBrush("Ostra.PrimaryLogo"))
							]
						]
						+ SVerticalBox::Slot()
						.AutoHeight()
						.HAlign(HAlign_Center)
						.Padding(0, 0, 0, 28)
						[
							SNew(STextBlock)
							.Text(LOCTEXT("Subtitle", "Sign in with your browser to continue"))
							.Font(OstraStyle::GetFont(EOstraFont::Field))
							.ColorAndOpacity(OstraColors::DashboardSubtitle)
						]
						+ SVerticalBox::Slot()
						.AutoHeight()
						.Padding(0, 0, 0, 14)
						[
							OstraStyle::MakeFilledButton(
								{.Text = TAttribute<FText>::CreateLambda([WeakThis] {
									 const TSharedPtr<SOstraLoginPanel> This = WeakThis.Pin();
									 return This.IsValid() && This->bIsLoggingIn
									            ? LOCTEXT("LoggingIn", "Waiting for your browser...")
									            : LOCTEXT("LoginBtn", "Sign In with Browser");
								 }),
								 .Font = OstraStyle::GetFont(EOstraFont::Title),
								 .Color = FLinearColor::White},
								TAttribute<FSlateColor>::CreateLambda([WeakThis] {
									const TSharedPtr<SOstraLoginPanel> This = WeakThis.Pin();
									return FSlateColor(This.IsValid() && This->bIsLoggingIn ? OstraColors::LoginWaitingButton
									                                                        : OstraColors::Orange);
								}),
								FOnClicked::CreateSP(this, &SOstraLoginPanel::OnLoginClicked), 40.f,
								{.IsEnabled = TAttribute<bool>::CreateSP(this, &SOstraLoginPanel::CanLogin)})
						]
						+ SVerticalBox::Slot()
						.AutoHeight()
						.HAlign(HAlign_Center)
						[
							SNew(STextBlock)
							.Text_Lambda([WeakThis] {
								const TSharedPtr<SOstraLoginPanel> This = WeakThis.Pin();
								return This.IsValid() ? This->ErrorText : FText::GetEmpty();
							})
							.Font(OstraStyle::GetFont(EOstraFont::Field))
							.ColorAndOpacity(OstraColors::ErrorText)
							.WrapTextAt(ErrorWrapWidth)
							.Justification(ETextJustify::Center)
						]
					]
				]
			]
		]
	];
}
// clang-format on

FReply SOstraLoginPanel::OnLoginClicked()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return FReply::Handled();
	}

	bIsLoggingIn = true;
	ErrorText = FText::GetEmpty();

	// The completion may run before LoginAsync returns (an immediate failure) or long after the tab
	// was closed; it only touches the panel while the panel lives.
	TWeakPtr<SOstraLoginPanel> WeakThis = StaticCastSharedRef<SOstraLoginPanel>(AsShared());
	Subsystem->LoginAsync(
	    [WeakThis](bool bSuccess, FString Message)
	    {
		    const TSharedPtr<SOstraLoginPanel> This = WeakThis.Pin();
		    if (!This.IsValid())
		    {
			    return;
		    }
		    This->bIsLoggingIn = false;
		    This->ErrorText = bSuccess ? FText::GetEmpty() : FText::FromString(Message);
	    });
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
