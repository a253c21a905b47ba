#pragma once

// Declaration macros for delegate types.

#include "Delegates/MulticastDelegateBase.h"

#define FUNC_DECLARE_DELEGATE(DelegateName, ReturnType, ...) typedef TDelegate<ReturnType(__VA_ARGS__)> DelegateName;
#define FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, ReturnType, ...)                                                 \
	typedef TMulticastDelegate<ReturnType(__VA_ARGS__)> DelegateName;

#define DECLARE_DELEGATE(DelegateName) FUNC_DECLARE_DELEGATE(DelegateName, void)
#define DECLARE_DELEGATE_OneParam(DelegateName, P1) FUNC_DECLARE_DELEGATE(DelegateName, void, P1)
#define DECLARE_DELEGATE_TwoParams(DelegateName, P1, P2) FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2)
#define DECLARE_DELEGATE_ThreeParams(DelegateName, P1, P2, P3) FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3)
#define DECLARE_DELEGATE_FourParams(DelegateName, P1, P2, P3, P4)                                                      \
	FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3, P4)
#define DECLARE_DELEGATE_FiveParams(DelegateName, P1, P2, P3, P4, P5)                                                  \
	FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5)
#define DECLARE_DELEGATE_SixParams(DelegateName, P1, P2, P3, P4, P5, P6)                                               \
	FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5, P6)

#define DECLARE_DELEGATE_RetVal(RetValType, DelegateName) FUNC_DECLARE_DELEGATE(DelegateName, RetValType)
#define DECLARE_DELEGATE_RetVal_OneParam(RetValType, DelegateName, P1)                                                 \
	FUNC_DECLARE_DELEGATE(DelegateName, RetValType, P1)
#define DECLARE_DELEGATE_RetVal_TwoParams(RetValType, DelegateName, P1, P2)                                            \
	FUNC_DECLARE_DELEGATE(DelegateName, RetValType, P1, P2)
#define DECLARE_DELEGATE_RetVal_ThreeParams(RetValType, DelegateName, P1, P2, P3)                                      \
	FUNC_DECLARE_DELEGATE(DelegateName, RetValType, P1, P2, P3)
#define DECLARE_DELEGATE_RetVal_FourParams(RetValType, DelegateName, P1, P2, P3, P4)                                   \
	FUNC_DECLARE_DELEGATE(DelegateName, RetValType, P1, P2, P3, P4)
#define DECLARE_DELEGATE_RetVal_FiveParams(RetValType, DelegateName, P1, P2, P3, P4, P5)                               \
	FUNC_DECLARE_DELEGATE(DelegateName, RetValType, P1, P2, P3, P4, P5)

#define DECLARE_MULTICAST_DELEGATE(DelegateName) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void)
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, P1) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1)
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, P1, P2)                                                     \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2)
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, P1, P2, P3)                                               \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2, P3)
#define DECLARE_MULTICAST_DELEGATE_FourParams(DelegateName, P1, P2, P3, P4)                                            \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2, P3, P4)
#define DECLARE_MULTICAST_DELEGATE_FiveParams(DelegateName, P1, P2, P3, P4, P5)                                        \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5)

#define DECLARE_TS_MULTICAST_DELEGATE(DelegateName) DECLARE_MULTICAST_DELEGATE(DelegateName)
#define DECLARE_TS_MULTICAST_DELEGATE_OneParam(DelegateName, P1) DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, P1)
#define DECLARE_TS_MULTICAST_DELEGATE_TwoParams(DelegateName, P1, P2)                                                  \
	DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, P1, P2)

// Events are multicast delegates that only their owner should broadcast; here they are the same type.
#define DECLARE_EVENT(OwningType, EventName) DECLARE_MULTICAST_DELEGATE(EventName)
#define DECLARE_EVENT_OneParam(OwningType, EventName, P1) DECLARE_MULTICAST_DELEGATE_OneParam(EventName, P1)
#define DECLARE_EVENT_TwoParams(OwningType, EventName, P1, P2) DECLARE_MULTICAST_DELEGATE_TwoParams(EventName, P1, P2)
#define DECLARE_EVENT_ThreeParams(OwningType, EventName, P1, P2, P3)                                                   \
	DECLARE_MULTICAST_DELEGATE_ThreeParams(EventName, P1, P2, P3)
