#pragma once

#include "HAL/Platform.h"
#include <type_traits>

namespace UE::Core::Private
{
	// Values that may be passed to a printf-style format. An FString must be passed as *String.
	template <typename T>
	inline constexpr bool TIsValidFormatArg =
	    std::is_arithmetic_v<std::decay_t<T>> || std::is_enum_v<std::decay_t<T>> ||
	    std::is_pointer_v<std::decay_t<T>> || std::is_null_pointer_v<std::decay_t<T>>;

	// A format must be a TCHAR array (a TEXT("...") literal), never a pointer computed at run time.
	template <typename T>
	inline constexpr bool TIsTCharArray = std::is_array_v<std::remove_reference_t<T>>&&
	    std::is_same_v<std::remove_cv_t<std::remove_extent_t<std::remove_reference_t<T>>>, TCHAR>;

	/** Only declared: used unevaluated so that bad format arguments fail to compile. */
	template <typename... T>
	requires(TIsValidFormatArg<T>&&...) int ValidateFormatArgs(const T&...);
} // namespace UE::Core::Private

/** Reports failed assertions: checks abort the process, ensures log and carry on. */
struct CORE_API FDebug
{
	/** Prints the failed expression, file, line and an optional printf-style message, then aborts. */
	[[noreturn]] static void CheckFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Format = nullptr,
	                                     ...);

	/** Prints a failed ensure; returns false so it can sit inside the ensure expression. */
	static bool EnsureFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Format = nullptr, ...);
};

#define UE_HOST_CHECK_IMPL(Expr, ...)                                                                                  \
	do                                                                                                                 \
	{                                                                                                                  \
		if (UNLIKELY(!(Expr)))                                                                                         \
		{                                                                                                              \
			(void)sizeof(UE::Core::Private::ValidateFormatArgs(__VA_ARGS__));                                          \
			FDebug::CheckFailed(#Expr, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__);                                 \
		}                                                                                                              \
	} while (false)

#define check(Expr) UE_HOST_CHECK_IMPL(Expr)
#define checkf(Expr, Format, ...) UE_HOST_CHECK_IMPL(Expr, Format __VA_OPT__(, ) __VA_ARGS__)
#define verify(Expr) UE_HOST_CHECK_IMPL(Expr)
#define verifyf(Expr, Format, ...) UE_HOST_CHECK_IMPL(Expr, Format __VA_OPT__(, ) __VA_ARGS__)
#define checkNoEntry() FDebug::CheckFailed("Enclosing block should never be called", __FILE__, __LINE__)
#define checkNoReentry()                                                                                               \
	do                                                                                                                 \
	{                                                                                                                  \
	} while (false)
#define unimplemented() FDebug::CheckFailed("Unimplemented function called", __FILE__, __LINE__)
#define checkSlow(Expr)                                                                                                \
	do                                                                                                                 \
	{                                                                                                                  \
	} while (false)
#define checkfSlow(Expr, Format, ...)                                                                                  \
	do                                                                                                                 \
	{                                                                                                                  \
	} while (false)
#define checkCode(Code)                                                                                                \
	do                                                                                                                 \
	{                                                                                                                  \
		Code;                                                                                                          \
	} while (false)

// An ensure reports the first failure at each call site and lets the program continue.
#define UE_HOST_ENSURE_IMPL(bAlways, Expr, ...)                                                                        \
	(LIKELY(!!(Expr)) || ([&]() -> bool { \
		static bool bReported = false; \
		if (bAlways || !bReported) \
		{ \
			bReported = true; \
			(void)sizeof(UE::Core::Private::ValidateFormatArgs(__VA_ARGS__)); \
			FDebug::EnsureFailed(#Expr, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__); \
		} \
		return false; \
	}()))

#define ensure(Expr) UE_HOST_ENSURE_IMPL(false, Expr)
#define ensureMsgf(Expr, Format, ...) UE_HOST_ENSURE_IMPL(false, Expr, Format __VA_OPT__(, ) __VA_ARGS__)
#define ensureAlways(Expr) UE_HOST_ENSURE_IMPL(true, Expr)
#define ensureAlwaysMsgf(Expr, Format, ...) UE_HOST_ENSURE_IMPL(true, Expr, Format __VA_OPT__(, ) __VA_ARGS__)
