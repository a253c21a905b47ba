#pragma once

// TDelegate: a single-cast delegate bound to a lambda, a function, a raw object, a shared
// pointer or an object, with optional payload values appended to the call's arguments.

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "Host/HostObjectLiveness.h"
#include "Templates/SharedPointer.h"
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

template <typename FuncType> class TDelegate;

namespace UE::Core::Private
{
	/** One immutable binding: the call, an optional liveness test and the bound object. */
	template <typename Ret, typename... ArgTypes> struct TDelegateBinding
	{
		std::function<Ret(ArgTypes...)> Call;
		std::function<bool()> IsAlive; // empty: always alive
		const void* Object = nullptr;
		FDelegateHandle Handle{FDelegateHandle::GenerateNewHandle};

		bool IsSafeToExecute() const { return !IsAlive || IsAlive(); }
	};
} // namespace UE::Core::Private

/** A delegate with one binding at most. */
template <typename Ret, typename... ArgTypes> class TDelegate<Ret(ArgTypes...)>
{
	using FBinding = UE::Core::Private::TDelegateBinding<Ret, ArgTypes...>;

public:
	using RetValType = Ret;
	using FFuncType = Ret(ArgTypes...);

	TDelegate() = default;
	TDelegate(std::nullptr_t) {}

	/** A delegate calling a lambda or other callable, with payload values appended. */
	template <typename FunctorType, typename... VarTypes>
	static TDelegate CreateLambda(FunctorType&& Functor, VarTypes... Vars)
	{
		return Make(MakeCall(std::forward<FunctorType>(Functor), Vars...), {}, nullptr);
	}
	/** A delegate calling a free or static function. */
	template <typename FuncPtrType, typename... VarTypes>
	static TDelegate CreateStatic(FuncPtrType Func, VarTypes... Vars)
	{
		return Make(MakeCall(Func, Vars...), {}, nullptr);
	}
	/** A delegate calling a method on a raw object that the caller keeps alive. */
	template <typename UserClass, typename MethodType, typename... VarTypes>
	static TDelegate CreateRaw(UserClass* Object, MethodType Method, VarTypes... Vars)
	{
		return Make(MakeMethodCall(Object, Method, Vars...), {}, Object);
	}
	/** A delegate calling a method on a shared object, held weakly. */
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>
	static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& Object, MethodType Method, VarTypes... Vars)
	{
		return MakeSP(Object.GetStd(), &Object.Get(), Method, Vars...);
	}
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>
	static TDelegate CreateSP(const TSharedPtr<UserClass, Mode>& Object, MethodType Method, VarTypes... Vars)
	{
		return MakeSP(Object.GetStd(), Object.Get(), Method, Vars...);
	}
	/** A delegate calling a method on an object that derives from TSharedFromThis, held weakly. */
	template <typename UserClass, typename MethodType, typename... VarTypes>
	static TDelegate CreateSP(UserClass* Object, MethodType Method, VarTypes... Vars)
	{
		return MakeSP(Object->AsShared().GetStd(), Object, Method, Vars...);
	}
	template <typename UserClass, typename MethodType, typename... VarTypes>
	static TDelegate CreateThreadSafeSP(UserClass&& Object, MethodType Method, VarTypes... Vars)
	{
		return CreateSP(std::forward<UserClass>(Object), Method, Vars...);
	}
	/** A delegate calling a lambda while a shared object lives. */
	template <typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	static TDelegate CreateSPLambda(const TSharedRef<UserClass, Mode>& Object, FunctorType&& Functor, VarTypes... Vars)
	{
		std::weak_ptr<const void> Weak = std::shared_ptr<const void>(Object.GetStd());
		return Make(
		    MakeCall(std::forward<FunctorType>(Functor), Vars...), [Weak]() { return !Weak.expired(); }, &Object.Get());
	}
	template <typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	static TDelegate CreateSPLambda(const TSharedPtr<UserClass, Mode>& Object, FunctorType&& Functor, VarTypes... Vars)
	{
		std::weak_ptr<const void> Weak = std::shared_ptr<const void>(Object.GetStd());
		return Make(
		    MakeCall(std::forward<FunctorType>(Functor), Vars...), [Weak]() { return !Weak.expired(); }, Object.Get());
	}
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	static TDelegate CreateSPLambda(UserClass* Object, FunctorType&& Functor, VarTypes... Vars)
	{
		return CreateSPLambda(Object->AsShared(), std::forward<FunctorType>(Functor), Vars...);
	}
	/** A delegate calling a method on an engine object; it stops firing once the object is destroyed. */
	template <typename UserClass, typename MethodType, typename... VarTypes>
	static TDelegate CreateUObject(UserClass* Object, MethodType Method, VarTypes... Vars)
	{
		return Make(MakeMethodCall(Object, Method, Vars...),
		            FHostObjectLiveness::MakeCheck(static_cast<const void*>(Object)), Object);
	}
	/** A delegate calling a lambda while an engine object lives. */
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	static TDelegate CreateWeakLambda(UserClass* Object, FunctorType&& Functor, VarTypes... Vars)
	{
		return Make(MakeCall(std::forward<FunctorType>(Functor), Vars...),
		            FHostObjectLiveness::MakeCheck(static_cast<const void*>(Object)), Object);
	}

	template <typename... T> void BindLambda(T&&... Args) { *this = CreateLambda(std::forward<T>(Args)...); }
	template <typename... T> void BindStatic(T&&... Args) { *this = CreateStatic(std::forward<T>(Args)...); }
	template <typename... T> void BindRaw(T&&... Args) { *this = CreateRaw(std::forward<T>(Args)...); }
	template <typename... T> void BindSP(T&&... Args) { *this = CreateSP(std::forward<T>(Args)...); }
	template <typename... T> void BindThreadSafeSP(T&&... Args) { *this = CreateSP(std::forward<T>(Args)...); }
	template <typename... T> void BindSPLambda(T&&... Args) { *this = CreateSPLambda(std::forward<T>(Args)...); }
	template <typename... T> void BindUObject(T&&... Args) { *this = CreateUObject(std::forward<T>(Args)...); }
	template <typename... T> void BindWeakLambda(T&&... Args) { *this = CreateWeakLambda(std::forward<T>(Args)...); }

	/** Whether a binding exists and its object (if any) still lives. */
	bool IsBound() const { return Binding && Binding->IsSafeToExecute(); }
	/** Whether the binding's object is the given one. */
	bool IsBoundToObject(const void* Object) const { return Binding && Object && Binding->Object == Object; }
	/** The bound object, if any. */
	const void* GetObjectForTimerManager() const { return Binding ? Binding->Object : nullptr; }
	/** Removes the binding. */
	void Unbind() { Binding.reset(); }
	/** The handle of the current binding (invalid when unbound). */
	FDelegateHandle GetHandle() const { return Binding ? Binding->Handle : FDelegateHandle(); }

	/** Calls the binding, which must be bound. */
	Ret Execute(ArgTypes... Args) const
	{
		checkf(IsBound(), TEXT("Attempting to execute an unbound or dead delegate"));
		// Hold the binding so the call survives the delegate being rebound from inside it.
		std::shared_ptr<const FBinding> Keep = Binding;
		return Keep->Call(std::forward<ArgTypes>(Args)...);
	}
	/** Calls the binding when bound; returns whether it was called. */
	bool ExecuteIfBound(ArgTypes... Args) const
	{
		if (!IsBound())
			return false;
		std::shared_ptr<const FBinding> Keep = Binding;
		Keep->Call(std::forward<ArgTypes>(Args)...);
		return true;
	}

	bool operator==(const TDelegate& Other) const { return Binding == Other.Binding; }

private:
	static TDelegate Make(std::function<Ret(ArgTypes...)> Call, std::function<bool()> IsAlive, const void* Object)
	{
		TDelegate Result;
		auto NewBinding = std::make_shared<FBinding>();
		NewBinding->Call = std::move(Call);
		NewBinding->IsAlive = std::move(IsAlive);
		NewBinding->Object = Object;
		Result.Binding = std::move(NewBinding);
		return Result;
	}

	template <typename FunctorType, typename... VarTypes>
	static std::function<Ret(ArgTypes...)> MakeCall(FunctorType&& Functor, VarTypes... Vars)
	{
		return [Functor = std::forward<FunctorType>(Functor),
		        Payload = std::make_tuple(Vars...)](ArgTypes... Args) mutable -> Ret
		{
			return std::apply([&](auto&... Extra) -> Ret
			                  { return std::invoke(Functor, std::forward<ArgTypes>(Args)..., Extra...); },
			                  Payload);
		};
	}

	template <typename UserClass, typename MethodType, typename... VarTypes>
	static std::function<Ret(ArgTypes...)> MakeMethodCall(UserClass* Object, MethodType Method, VarTypes... Vars)
	{
		return [Object, Method, Payload = std::make_tuple(Vars...)](ArgTypes... Args) mutable -> Ret
		{
			return std::apply([&](auto&... Extra) -> Ret
			                  { return std::invoke(Method, Object, std::forward<ArgTypes>(Args)..., Extra...); },
			                  Payload);
		};
	}

	template <typename SharedType, typename UserClass, typename MethodType, typename... VarTypes>
	static TDelegate MakeSP(const std::shared_ptr<SharedType>& Shared, UserClass* Object, MethodType Method,
	                        VarTypes... Vars)
	{
		std::weak_ptr<const void> Weak = std::shared_ptr<const void>(Shared);
		auto Call = [Weak, Object, Method, Payload = std::make_tuple(Vars...)](ArgTypes... Args) mutable -> Ret
		{
			// Keep the object alive for the duration of the call.
			std::shared_ptr<const void> Pinned = Weak.lock();
			return std::apply([&](auto&... Extra) -> Ret
			                  { return std::invoke(Method, Object, std::forward<ArgTypes>(Args)..., Extra...); },
			                  Payload);
		};
		return Make(
		    std::move(Call), [Weak]() { return !Weak.expired(); }, Object);
	}

	std::shared_ptr<const FBinding> Binding;
};
