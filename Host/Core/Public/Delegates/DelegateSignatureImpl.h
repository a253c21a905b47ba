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
#include <type_traits>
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

	/**
	 * The exact pointer types a delegate binds: a function or method must have the delegate's
	 * signature followed by the payload's decayed types (no conversions of parameters or result),
	 * and a const object binds only const methods. Used in non-deduced positions, so the object and
	 * payload alone decide the types.
	 */
	template <bool bConst, typename UserClass, typename FuncType> struct TMemFunPtrType;
	template <typename UserClass, typename R, typename... Params> struct TMemFunPtrType<false, UserClass, R(Params...)>
	{
		using Type = R (std::remove_const_t<UserClass>::*)(Params...);
	};
	template <typename UserClass, typename R, typename... Params> struct TMemFunPtrType<true, UserClass, R(Params...)>
	{
		using Type = R (std::remove_const_t<UserClass>::*)(Params...) const;
	};
	template <typename FuncType> struct TStaticFuncPtrType;
	template <typename R, typename... Params> struct TStaticFuncPtrType<R(Params...)>
	{
		using Type = R (*)(Params...);
	};
	template <typename FuncType> using TStaticFuncPtr = typename TStaticFuncPtrType<FuncType>::Type;
} // namespace UE::Core::Private

/** A delegate with one binding at most. */
template <typename Ret, typename... ArgTypes> class TDelegate<Ret(ArgTypes...)>
{
	using FBinding = UE::Core::Private::TDelegateBinding<Ret, ArgTypes...>;

public:
	using RetValType = Ret;
	using FFuncType = Ret(ArgTypes...);

	/** The method pointer a binding with this payload takes. */
	template <bool bConst, typename UserClass, typename... VarTypes>
	using TMethodPtr = typename UE::Core::Private::TMemFunPtrType<bConst, UserClass,
	                                                              Ret(ArgTypes..., std::decay_t<VarTypes>...)>::Type;

	TDelegate() = default;
	TDelegate(std::nullptr_t) {}

	/** A delegate calling a lambda or other callable, with payload values appended. */
	template <typename FunctorType, typename... VarTypes>
	static TDelegate CreateLambda(FunctorType&& Functor, VarTypes&&... Vars)
	{
		return Make(MakeCall(std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...), {}, nullptr);
	}
	/** A delegate calling a free or static function whose signature is the delegate's plus the payload's. */
	template <typename... VarTypes>
	static TDelegate CreateStatic(UE::Core::Private::TStaticFuncPtr<Ret(ArgTypes..., std::decay_t<VarTypes>...)> Func,
	                              VarTypes&&... Vars)
	{
		return Make(MakeCall(Func, std::forward<VarTypes>(Vars)...), {}, nullptr);
	}
	/** A delegate calling a method on a raw object that the caller keeps alive. */
	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) static TDelegate
	    CreateRaw(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return Make(MakeMethodCall(Object, Method, std::forward<VarTypes>(Vars)...), {}, Object);
	}
	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateRaw(UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return Make(MakeMethodCall(Object, Method, std::forward<VarTypes>(Vars)...), {}, Object);
	}
	/** A delegate calling a method on a shared object, held weakly. */
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) static TDelegate
	    CreateSP(const TSharedRef<UserClass, Mode>& Object, TMethodPtr<false, UserClass, VarTypes...> Method,
	             VarTypes&&... Vars)
	{
		return MakeSP(Object.GetStd(), &Object.Get(), Method, std::forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& Object,
	                          TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return MakeSP(Object.GetStd(), &Object.Get(), Method, std::forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) static TDelegate
	    CreateSP(const TSharedPtr<UserClass, Mode>& Object, TMethodPtr<false, UserClass, VarTypes...> Method,
	             VarTypes&&... Vars)
	{
		return MakeSP(Object.GetStd(), Object.Get(), Method, std::forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	static TDelegate CreateSP(const TSharedPtr<UserClass, Mode>& Object,
	                          TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return MakeSP(Object.GetStd(), Object.Get(), Method, std::forward<VarTypes>(Vars)...);
	}
	/** A delegate calling a method on an object that derives from TSharedFromThis, held weakly. */
	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) static TDelegate
	    CreateSP(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return MakeSP(Object->AsShared().GetStd(), Object, Method, std::forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateSP(UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return MakeSP(Object->AsShared().GetStd(), Object, Method, std::forward<VarTypes>(Vars)...);
	}
	template <typename... T> static TDelegate CreateThreadSafeSP(T&&... Args)
	{
		return CreateSP(std::forward<T>(Args)...);
	}
	/** A delegate calling a lambda while a shared object lives. */
	template <typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	static TDelegate CreateSPLambda(const TSharedRef<UserClass, Mode>& Object, FunctorType&& Functor,
	                                VarTypes&&... Vars)
	{
		std::weak_ptr<const void> Weak = std::shared_ptr<const void>(Object.GetStd());
		return Make(
		    MakeCall(std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...),
		    [Weak]() { return !Weak.expired(); }, &Object.Get());
	}
	template <typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	static TDelegate CreateSPLambda(const TSharedPtr<UserClass, Mode>& Object, FunctorType&& Functor,
	                                VarTypes&&... Vars)
	{
		std::weak_ptr<const void> Weak = std::shared_ptr<const void>(Object.GetStd());
		return Make(
		    MakeCall(std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...),
		    [Weak]() { return !Weak.expired(); }, Object.Get());
	}
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	static TDelegate CreateSPLambda(UserClass* Object, FunctorType&& Functor, VarTypes&&... Vars)
	{
		return CreateSPLambda(Object->AsShared(), std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...);
	}
	/** A delegate calling a method on an engine object; it stops firing once the object is destroyed. */
	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) static TDelegate
	    CreateUObject(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return Make(MakeMethodCall(Object, Method, std::forward<VarTypes>(Vars)...),
		            FHostObjectLiveness::MakeCheck(static_cast<const void*>(Object)), Object);
	}
	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateUObject(UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method,
	                               VarTypes&&... Vars)
	{
		return Make(MakeMethodCall(Object, Method, std::forward<VarTypes>(Vars)...),
		            FHostObjectLiveness::MakeCheck(static_cast<const void*>(Object)), Object);
	}
	/** A delegate calling a lambda while an engine object lives. */
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	static TDelegate CreateWeakLambda(UserClass* Object, FunctorType&& Functor, VarTypes&&... Vars)
	{
		return Make(MakeCall(std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...),
		            FHostObjectLiveness::MakeCheck(static_cast<const void*>(Object)), Object);
	}

	template <typename... T>
	requires requires(T&&... Args) { CreateLambda(std::forward<T>(Args)...); }
	void BindLambda(T&&... Args) { *this = CreateLambda(std::forward<T>(Args)...); }
	template <typename... T>
	requires requires(T&&... Args) { CreateStatic(std::forward<T>(Args)...); }
	void BindStatic(T&&... Args) { *this = CreateStatic(std::forward<T>(Args)...); }
	template <typename... T>
	requires requires(T&&... Args) { CreateRaw(std::forward<T>(Args)...); }
	void BindRaw(T&&... Args) { *this = CreateRaw(std::forward<T>(Args)...); }
	template <typename... T>
	requires requires(T&&... Args) { CreateSP(std::forward<T>(Args)...); }
	void BindSP(T&&... Args) { *this = CreateSP(std::forward<T>(Args)...); }
	template <typename... T>
	requires requires(T&&... Args) { CreateSP(std::forward<T>(Args)...); }
	void BindThreadSafeSP(T&&... Args) { *this = CreateSP(std::forward<T>(Args)...); }
	template <typename... T>
	requires requires(T&&... Args) { CreateSPLambda(std::forward<T>(Args)...); }
	void BindSPLambda(T&&... Args) { *this = CreateSPLambda(std::forward<T>(Args)...); }
	template <typename... T>
	requires requires(T&&... Args) { CreateUObject(std::forward<T>(Args)...); }
	void BindUObject(T&&... Args) { *this = CreateUObject(std::forward<T>(Args)...); }
	template <typename... T>
	requires requires(T&&... Args) { CreateWeakLambda(std::forward<T>(Args)...); }
	void BindWeakLambda(T&&... Args) { *this = CreateWeakLambda(std::forward<T>(Args)...); }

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
	static std::function<Ret(ArgTypes...)> MakeCall(FunctorType&& Functor, VarTypes&&... Vars)
	{
		return [Functor = std::forward<FunctorType>(Functor),
		        Payload = std::tuple<std::decay_t<VarTypes>...>(std::forward<VarTypes>(Vars)...)](
		           ArgTypes... Args) mutable -> Ret
		{
			return std::apply([&](auto&... Extra) -> Ret
			                  { return std::invoke(Functor, std::forward<ArgTypes>(Args)..., Extra...); },
			                  Payload);
		};
	}

	template <typename UserClass, typename MethodType, typename... VarTypes>
	static std::function<Ret(ArgTypes...)> MakeMethodCall(UserClass* Object, MethodType Method, VarTypes&&... Vars)
	{
		return [Object, Method, Payload = std::tuple<std::decay_t<VarTypes>...>(std::forward<VarTypes>(Vars)...)](
		           ArgTypes... Args) mutable -> Ret
		{
			return std::apply([&](auto&... Extra) -> Ret
			                  { return std::invoke(Method, Object, std::forward<ArgTypes>(Args)..., Extra...); },
			                  Payload);
		};
	}

	template <typename SharedType, typename UserClass, typename MethodType, typename... VarTypes>
	static TDelegate MakeSP(const std::shared_ptr<SharedType>& Shared, UserClass* Object, MethodType Method,
	                        VarTypes&&... Vars)
	{
		std::weak_ptr<const void> Weak = std::shared_ptr<const void>(Shared);
		auto Call = [Weak, Object, Method,
		             Payload = std::tuple<std::decay_t<VarTypes>...>(std::forward<VarTypes>(Vars)...)](
		                ArgTypes... Args) mutable -> Ret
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
