#pragma once

// UInterface: the class object side of a reflected interface (UINTERFACE).

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** Base of the U side of reflected interfaces. */
class COREUOBJECT_API UInterface : public UObject
{
	HOST_DECLARE_CLASS(UInterface, UObject)
};

/** Base of the I side of reflected interfaces. */
class COREUOBJECT_API IInterface
{
public:
	virtual ~IInterface() = default;
};

/** The members the generated body gives the I side of an interface. */
#define HOST_DECLARE_INTERFACE(TInterface, TUClass)                                                                    \
public:                                                                                                                \
	using ThisClass = TInterface;                                                                                      \
	using UClassType = TUClass;                                                                                        \
	virtual ~TInterface() = default;
