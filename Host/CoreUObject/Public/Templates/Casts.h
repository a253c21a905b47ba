#pragma once

// Checked downcasts between object classes.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#include <type_traits>

/** To with the const-ness of From: a cast never drops const. */
template <class From, class To> using THostCastResult = std::conditional_t<std::is_const_v<From>, const To, To>;

/** The object as a To when its class is To or derives from it, else null (const in, const out). */
template <class To, class From> THostCastResult<From, To>* Cast(From* Src)
{
	const UObject* Object = Src;
	return Object && Object->IsA(To::StaticClass()) ? (THostCastResult<From, To>*)Object : nullptr;
}
template <class To, class From> THostCastResult<From, To>* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

/** Cast that must succeed: a null input or an object of another class fails the check. */
template <class To, class From> THostCastResult<From, To>* CastChecked(From* Src)
{
	const UObject* Object = Src;
	checkf(Object != nullptr, TEXT("CastChecked was given null"));
	THostCastResult<From, To>* Result = Cast<To>(Src);
	checkf(Result != nullptr, TEXT("CastChecked: %s is not of the class cast to"), *Object->GetFullName());
	return Result;
}
template <class To, class From> THostCastResult<From, To>* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}

/** The object as a To only when its class is exactly To (const in, const out). */
template <class To, class From> THostCastResult<From, To>* ExactCast(From* Src)
{
	const UObject* Object = Src;
	return Object && Object->GetClass() == To::StaticClass() ? (THostCastResult<From, To>*)Object : nullptr;
}
