#pragma once

// Delegates: single-cast TDelegate, multicast TMulticastDelegate and the DECLARE_* macros.

#include "Delegates/IDelegateInstance.h"
#include "Delegates/DelegateSignatureImpl.h"
#include "Delegates/MulticastDelegateBase.h"
#include "Delegates/DelegateCombinations.h"

/** A delegate with no parameters and no result. */
DECLARE_DELEGATE(FSimpleDelegate);
/** A multicast delegate with no parameters. */
DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);
