#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Types/SlateEnums.h"

/** A button was clicked. */
DECLARE_DELEGATE_RetVal(FReply, FOnClicked);
/** Text was changed or committed. */
DECLARE_DELEGATE_OneParam(FOnTextChanged, const FText&);
DECLARE_DELEGATE_TwoParams(FOnTextCommitted, const FText&, ETextCommit::Type);
/** A float or integer value changed. */
DECLARE_DELEGATE_OneParam(FOnFloatValueChanged, float);
DECLARE_DELEGATE_OneParam(FOnInt32ValueChanged, int32);
/** A scroll offset changed. */
DECLARE_DELEGATE_OneParam(FOnUserScrolled, float);
