#pragma once

// TAttribute: a value that is either fixed or read from a getter each time it is asked for.
// Widgets ask on every layout and paint, so bound values follow their source.

#include "CoreMinimal.h"
#include <type_traits>

namespace HostAttribute
{
	/** Whether MethodType is a const method of UserClass (or a base) taking nothing and returning ObjectType. */
	template <typename ObjectType, typename UserClass, typename MethodType> struct TIsConstGetter : std::false_type
	{
	};
	template <typename ObjectType, typename UserClass, typename ClassOrBase>
	struct TIsConstGetter<ObjectType, UserClass, ObjectType (ClassOrBase::*)() const>
	    : std::bool_constant<std::is_base_of_v<ClassOrBase, std::remove_const_t<UserClass>>>
	{
	};
	template <typename ObjectType, typename UserClass, typename ClassOrBase>
	struct TIsConstGetter<ObjectType, UserClass, ObjectType (ClassOrBase::*)() const noexcept>
	    : std::bool_constant<std::is_base_of_v<ClassOrBase, std::remove_const_t<UserClass>>>
	{
	};
} // namespace HostAttribute

/** A const getter of UserClass returning exactly ObjectType: what the engine's attribute bindings accept. */
template <typename ObjectType, typename UserClass, typename MethodType>
concept CHostAttributeGetter = HostAttribute::TIsConstGetter<ObjectType, UserClass, MethodType>::value;
/** The same, on a class shared through TSharedFromThis (bindings by object pointer hold it weakly). */
template <typename ObjectType, typename UserClass, typename MethodType>
concept CHostSharedAttributeGetter = CHostAttributeGetter<ObjectType, UserClass, MethodType> && requires(UserClass* O)
{
	O->DoesSharedInstanceExist();
	O->AsShared();
};

template <typename ObjectType> class TAttribute
{
public:
	using FGetter = TDelegate<ObjectType()>;

	TAttribute() = default;
	/** A fixed value. */
	TAttribute(const ObjectType& InValue) : Value(InValue), bIsSet(true) {}
	TAttribute(ObjectType&& InValue) : Value(std::move(InValue)), bIsSet(true) {}
	/** A fixed value of a type that converts to the attribute's type. */
	template <typename OtherType, typename = std::enable_if_t<!std::is_same_v<std::decay_t<OtherType>, ObjectType> &&
	                                                          !std::is_same_v<std::decay_t<OtherType>, TAttribute> &&
	                                                          !std::is_same_v<std::decay_t<OtherType>, FGetter> &&
	                                                          std::is_constructible_v<ObjectType, const OtherType&>>>
	TAttribute(const OtherType& InValue) : Value(InValue), bIsSet(true)
	{
	}
	/** A value read through a getter. */
	TAttribute(const FGetter& InGetter) : Getter(InGetter), bIsSet(true) {}

	/** An attribute bound to a getter delegate. */
	static TAttribute Create(const FGetter& InGetter) { return TAttribute(InGetter); }
	/** An attribute bound to a lambda. */
	template <typename FunctorType> static TAttribute CreateLambda(FunctorType&& Functor)
	{
		return TAttribute(FGetter::CreateLambda(std::forward<FunctorType>(Functor)));
	}
	/** An attribute bound to a method of a shared object (held weakly). */
	template <typename UserClass, typename MethodType> static TAttribute CreateSP(UserClass* Object, MethodType Method)
	{
		return TAttribute(FGetter::CreateSP(Object, Method));
	}
	template <typename UserClass, typename MethodType> static TAttribute CreateRaw(UserClass* Object, MethodType Method)
	{
		return TAttribute(FGetter::CreateRaw(Object, Method));
	}
	/**
	 * A getter on a method of a shared object, held weakly: what the argument setters' "(this,
	 * &SMyWidget::GetValue)" form makes. As in the engine, the method must be const and return
	 * exactly the attribute's type, and the object must already be owned by a shared pointer
	 * (widgets are while they are constructed).
	 */
	template <typename UserClass, typename MethodType>
	requires CHostSharedAttributeGetter<ObjectType, UserClass, MethodType>
	static TAttribute CreateBound(UserClass* Object, MethodType Method)
	{
		check(Object && Object->DoesSharedInstanceExist());
		auto Call = [Object, Method]() -> ObjectType { return std::invoke(Method, Object); };
		return TAttribute(FGetter::CreateSPLambda(Object->AsShared(), Call));
	}
	/** A getter on a const method of an object held by raw pointer (the caller keeps it alive). */
	template <typename UserClass, typename MethodType>
	requires CHostAttributeGetter<ObjectType, UserClass, MethodType>
	static TAttribute CreateBoundRaw(UserClass* Object, MethodType Method)
	{
		return TAttribute(
		    FGetter::CreateLambda([Object, Method]() -> ObjectType { return std::invoke(Method, Object); }));
	}

	template <typename FunctorType> void BindLambda(FunctorType&& Functor)
	{
		*this = CreateLambda(std::forward<FunctorType>(Functor));
	}
	template <typename UserClass, typename MethodType> void BindSP(UserClass* Object, MethodType Method)
	{
		*this = CreateSP(Object, Method);
	}
	template <typename UserClass, typename MethodType> void BindRaw(UserClass* Object, MethodType Method)
	{
		*this = CreateRaw(Object, Method);
	}
	void Bind(const FGetter& InGetter) { *this = TAttribute(InGetter); }

	/** The value: the getter's result when bound (and alive), else the fixed value. */
	const ObjectType& Get() const
	{
		if (Getter.IsBound())
		{
			Value = Getter.Execute();
		}
		return Value;
	}
	/** The value, or DefaultValue when the attribute was never set. */
	const ObjectType& Get(const ObjectType& DefaultValue) const { return bIsSet ? Get() : DefaultValue; }

	/** Replaces a binding with a fixed value. */
	void Set(const ObjectType& InValue)
	{
		Getter.Unbind();
		Value = InValue;
		bIsSet = true;
	}
	/** Whether a value or getter was given. */
	bool IsSet() const { return bIsSet; }
	/** Whether a getter was given. */
	bool IsBound() const { return Getter.IsBound(); }
	const FGetter& GetBinding() const { return Getter; }

	/** Same fixed value, or the same binding. */
	bool IdenticalTo(const TAttribute& Other) const
	{
		return bIsSet == Other.bIsSet &&
		       (IsBound() ? Getter == Other.Getter : (!Other.IsBound() && Value == Other.Value));
	}

private:
	mutable ObjectType Value = ObjectType();
	FGetter Getter;
	bool bIsSet = false;
};

/** Builds an attribute from a lambda (used by the _Lambda argument setters). */
template <typename ObjectType, typename FunctorType> TAttribute<ObjectType> MakeAttributeLambda(FunctorType&& Functor)
{
	return TAttribute<ObjectType>::CreateLambda(std::forward<FunctorType>(Functor));
}
