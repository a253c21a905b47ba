#pragma once

// Checked downcasts between object classes.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

/** The object as a To when its class is To or derives from it, else null. */
template <class To, class From> To* Cast(From* Src)
{
	const UObject* Object = Src;
	return Object && Object->IsA(To::StaticClass()) ? (To*)Object : nullptr;
}
template <class To, class From> To* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

/** Cast that must succeed (a null input gives null). */
template <class To, class From> To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	check(Src == nullptr || Result != nullptr);
	return Result;
}
template <class To, class From> To* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}

/** The object as a To only when its class is exactly To. */
template <class To, class From> To* ExactCast(From* Src)
{
	const UObject* Object = Src;
	return Object && Object->GetClass() == To::StaticClass() ? (To*)Object : nullptr;
}
