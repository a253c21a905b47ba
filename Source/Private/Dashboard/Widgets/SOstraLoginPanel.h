// The main tab's face while nobody is signed in.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Widgets/SCompoundWidget.h"

/** The logo, one line of explanation, the browser sign-in button and the last failure. */
class SOstraLoginPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraLoginPanel) {}
	SLATE_END_ARGS()

	virtual ~SOstraLoginPanel() override = default;

	/** Builds the centred sign-in card. */
	void Construct(const FArguments& InArgs);

	/** True unless a sign-in started here is still waiting for the browser. */
	bool CanLogin() const { return !bIsLoggingIn; }

private:
	/** Starts the browser sign-in. */
	FReply OnLoginClicked();

	/** Text of the error line; empty shows nothing. */
	FText ErrorText;
	/** From the click until the sign-in's completion. */
	bool bIsLoggingIn = false;
};
