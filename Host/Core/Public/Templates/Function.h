#pragma once

// Type-erased callables: TFunction (copyable), TUniqueFunction (move-only) and TFunctionRef
// (non-owning). Calling an unbound function is an assertion failure.

#include "CoreTypes.h"
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <typename FuncType> class TFunction;
template <typename FuncType> class TUniqueFunction;
template <typename FuncType> class TFunctionRef;

namespace UE::Core::Private
{
	template <typename F, typename Self, typename Ret, typename... ArgTypes>
	inline constexpr bool TIsCompatibleCallable =
	    !std::is_same_v<std::decay_t<F>, Self> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
	    std::is_invocable_r_v<Ret, std::decay_t<F>&, ArgTypes...>;

	template <typename F> bool IsNullCallable(const F& Callable)
	{
		if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>)
			return Callable == nullptr;
		else if constexpr (std::is_constructible_v<bool, const F&>)
			return !static_cast<bool>(Callable);
		else
			return false;
	}
} // namespace UE::Core::Private

/** A copyable callable with the given signature. */
template <typename Ret, typename... ArgTypes> class TFunction<Ret(ArgTypes...)>
{
public:
	TFunction() = default;
	TFunction(std::nullptr_t) {}
	template <typename F,
	          typename = std::enable_if_t<UE::Core::Private::TIsCompatibleCallable<F, TFunction, Ret, ArgTypes...>>>
	TFunction(F&& Callable)
	{
		if (!UE::Core::Private::IsNullCallable(Callable))
			Func = std::forward<F>(Callable);
	}
	TFunction(const TFunction&) = default;
	TFunction(TFunction&&) noexcept = default;
	TFunction& operator=(const TFunction&) = default;
	TFunction& operator=(TFunction&&) noexcept = default;
	TFunction& operator=(std::nullptr_t)
	{
		Func = nullptr;
		return *this;
	}

	/** Calls the bound callable; it must be bound. */
	Ret operator()(ArgTypes... Args) const
	{
		checkf(Func != nullptr, TEXT("Attempting to call an unbound TFunction!"));
		return Func(std::forward<ArgTypes>(Args)...);
	}
	/** Whether a callable is bound. */
	bool IsSet() const { return Func != nullptr; }
	explicit operator bool() const { return Func != nullptr; }
	void Reset() { Func = nullptr; }

private:
	std::function<Ret(ArgTypes...)> Func;
};

/** A move-only callable with the given signature; it may hold move-only state. */
template <typename Ret, typename... ArgTypes> class TUniqueFunction<Ret(ArgTypes...)>
{
public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}
	template <typename F, typename = std::enable_if_t<
	                          UE::Core::Private::TIsCompatibleCallable<F, TUniqueFunction, Ret, ArgTypes...>>>
	TUniqueFunction(F&& Callable)
	{
		if (UE::Core::Private::IsNullCallable(Callable))
			return;
		// std::function needs a copyable target: keep the callable behind a shared holder that this
		// move-only wrapper never shares.
		auto Holder = std::make_shared<std::decay_t<F>>(std::forward<F>(Callable));
		Func = [Holder](ArgTypes... Args) -> Ret { return (*Holder)(std::forward<ArgTypes>(Args)...); };
	}
	TUniqueFunction(TUniqueFunction&&) noexcept = default;
	TUniqueFunction& operator=(TUniqueFunction&&) noexcept = default;
	TUniqueFunction(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(std::nullptr_t)
	{
		Func = nullptr;
		return *this;
	}

	Ret operator()(ArgTypes... Args) const
	{
		checkf(Func != nullptr, TEXT("Attempting to call an unbound TUniqueFunction!"));
		return Func(std::forward<ArgTypes>(Args)...);
	}
	bool IsSet() const { return Func != nullptr; }
	explicit operator bool() const { return Func != nullptr; }
	void Reset() { Func = nullptr; }

private:
	std::function<Ret(ArgTypes...)> Func;
};

/** A non-owning reference to a callable; the callable must outlive it. */
template <typename Ret, typename... ArgTypes> class TFunctionRef<Ret(ArgTypes...)>
{
public:
	template <typename F,
	          typename = std::enable_if_t<UE::Core::Private::TIsCompatibleCallable<F, TFunctionRef, Ret, ArgTypes...>>>
	TFunctionRef(F&& Callable)
	    : Object(const_cast<void*>(static_cast<const void*>(std::addressof(Callable)))),
	      Invoker(
	          [](void* Obj, ArgTypes... Args) -> Ret
	          { return std::invoke(*static_cast<std::remove_reference_t<F>*>(Obj), std::forward<ArgTypes>(Args)...); })
	{
	}
	TFunctionRef(const TFunctionRef&) = default;
	// Assigning would look like assigning through a reference; the engine deletes it, so Host does too.
	TFunctionRef& operator=(const TFunctionRef&) = delete;

	Ret operator()(ArgTypes... Args) const { return Invoker(Object, std::forward<ArgTypes>(Args)...); }

private:
	void* Object;
	Ret (*Invoker)(void*, ArgTypes...);
};
