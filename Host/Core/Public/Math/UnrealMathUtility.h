#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <type_traits>

// Mathematical constants in the engine's spellings.
#define UE_PI (3.1415926535897932f)
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_HALF_PI (1.57079632679f)
#define UE_TWO_PI (6.28318530717f)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#ifndef PI
#define PI UE_PI
#endif
#ifndef SMALL_NUMBER
#define SMALL_NUMBER UE_SMALL_NUMBER
#endif
#ifndef KINDA_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER
#endif
#ifndef BIG_NUMBER
#define BIG_NUMBER UE_BIG_NUMBER
#endif

/** Scalar maths helpers: clamping, rounding, trigonometry, interpolation and random numbers. */
struct CORE_API FMath
{
	/** Clamps X to at most Max first, then to at least Min (so Min wins when the bounds cross). */
	template <typename T, typename U, typename V>
	static constexpr std::common_type_t<T, U, V> Clamp(const T X, const U MinValue, const V MaxValue)
	{
		using R = std::common_type_t<T, U, V>;
		const R AtMost = (R)MaxValue < (R)X ? (R)MaxValue : (R)X;
		return AtMost < (R)MinValue ? (R)MinValue : AtMost;
	}

	/** The smaller of two values. */
	template <typename T, typename U> static constexpr std::common_type_t<T, U> Min(const T A, const U B)
	{
		using R = std::common_type_t<T, U>;
		return (R)A <= (R)B ? (R)A : (R)B;
	}

	/** The larger of two values. */
	template <typename T, typename U> static constexpr std::common_type_t<T, U> Max(const T A, const U B)
	{
		using R = std::common_type_t<T, U>;
		return (R)A >= (R)B ? (R)A : (R)B;
	}

	/** The smallest of three values. */
	template <typename T> static constexpr T Min3(const T A, const T B, const T C) { return Min(Min(A, B), C); }

	/** The largest of three values. */
	template <typename T> static constexpr T Max3(const T A, const T B, const T C) { return Max(Max(A, B), C); }

	/** Absolute value. */
	template <typename T> static constexpr T Abs(const T A) { return A < (T)0 ? -A : A; }

	/** -1, 0 or 1 after the sign of A. */
	template <typename T> static constexpr T Sign(const T A) { return A > (T)0 ? (T)1 : (A < (T)0 ? (T)-1 : (T)0); }

	/** A times itself. */
	template <typename T> static constexpr T Square(const T A) { return A * A; }

	/** Linear interpolation: A at Alpha 0, B at Alpha 1. */
	template <typename T, typename U> static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return (T)(A + Alpha * (B - A));
	}

	/** Converts degrees to radians. */
	template <typename T> static constexpr auto DegreesToRadians(const T& Deg)
	{
		if constexpr (std::is_same_v<T, double>)
			return Deg * (UE_DOUBLE_PI / 180.0);
		else
			return Deg * (UE_PI / 180.f);
	}

	/** Converts radians to degrees. */
	template <typename T> static constexpr auto RadiansToDegrees(const T& Rad)
	{
		if constexpr (std::is_same_v<T, double>)
			return Rad * (180.0 / UE_DOUBLE_PI);
		else
			return Rad * (180.f / UE_PI);
	}

	static float Sqrt(float V) { return std::sqrt(V); }
	static double Sqrt(double V) { return std::sqrt(V); }
	static float InvSqrt(float V) { return 1.f / std::sqrt(V); }
	static double InvSqrt(double V) { return 1.0 / std::sqrt(V); }
	static float Sin(float V) { return std::sin(V); }
	static double Sin(double V) { return std::sin(V); }
	static float Cos(float V) { return std::cos(V); }
	static double Cos(double V) { return std::cos(V); }
	static float Tan(float V) { return std::tan(V); }
	static double Tan(double V) { return std::tan(V); }
	static float Asin(float V) { return std::asin(Clamp(V, -1.f, 1.f)); }
	static double Asin(double V) { return std::asin(Clamp(V, -1.0, 1.0)); }
	static float Acos(float V) { return std::acos(Clamp(V, -1.f, 1.f)); }
	static double Acos(double V) { return std::acos(Clamp(V, -1.0, 1.0)); }
	static float Atan(float V) { return std::atan(V); }
	static double Atan(double V) { return std::atan(V); }
	static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static double Atan2(double Y, double X) { return std::atan2(Y, X); }
	static float Exp(float V) { return std::exp(V); }
	static double Exp(double V) { return std::exp(V); }
	static float Loge(float V) { return std::log(V); }
	static double Loge(double V) { return std::log(V); }
	static float Pow(float A, float B) { return std::pow(A, B); }
	static double Pow(double A, double B) { return std::pow(A, B); }
	static float Fmod(float X, float Y) { return std::fmod(X, Y); }
	static double Fmod(double X, double Y) { return std::fmod(X, Y); }

	/** Sine and cosine of one angle in radians. */
	template <typename T> static void SinCos(T* ScalarSin, T* ScalarCos, T Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	static bool IsNaN(float V) { return std::isnan(V); }
	static bool IsNaN(double V) { return std::isnan(V); }
	static bool IsFinite(float V) { return std::isfinite(V); }
	static bool IsFinite(double V) { return std::isfinite(V); }

	// Rounding. Single precision gives int32 and double precision int64, as in the engine.
	static constexpr int32 TruncToInt32(float F) { return (int32)F; }
	static constexpr int32 TruncToInt32(double F) { return (int32)F; }
	static constexpr int64 TruncToInt64(double F) { return (int64)F; }
	static constexpr int32 TruncToInt(float F) { return (int32)F; }
	static constexpr int64 TruncToInt(double F) { return (int64)F; }
	static float TruncToFloat(float F) { return std::trunc(F); }
	static double TruncToDouble(double F) { return std::trunc(F); }
	static int32 FloorToInt32(float F) { return (int32)std::floor(F); }
	static int32 FloorToInt32(double F) { return (int32)std::floor(F); }
	static int64 FloorToInt64(double F) { return (int64)std::floor(F); }
	static int32 FloorToInt(float F) { return (int32)std::floor(F); }
	static int64 FloorToInt(double F) { return (int64)std::floor(F); }
	static float FloorToFloat(float F) { return std::floor(F); }
	static double FloorToDouble(double F) { return std::floor(F); }
	static int32 CeilToInt32(float F) { return (int32)std::ceil(F); }
	static int32 CeilToInt32(double F) { return (int32)std::ceil(F); }
	static int32 CeilToInt(float F) { return (int32)std::ceil(F); }
	static int64 CeilToInt(double F) { return (int64)std::ceil(F); }
	static float CeilToFloat(float F) { return std::ceil(F); }
	static double CeilToDouble(double F) { return std::ceil(F); }

	/** Rounds halves up: floor(F + 0.5). */
	static int32 RoundToInt32(float F) { return FloorToInt32(F + 0.5f); }
	static int32 RoundToInt32(double F) { return FloorToInt32(F + 0.5); }
	static int32 RoundToInt(float F) { return FloorToInt32(F + 0.5f); }
	static int64 RoundToInt(double F) { return FloorToInt64(F + 0.5); }
	static float RoundToFloat(float F) { return std::floor(F + 0.5f); }
	static double RoundToDouble(double F) { return std::floor(F + 0.5); }

	/** The fractional part, signed like the input. */
	static float Fractional(float V) { return V - std::trunc(V); }
	static double Fractional(double V) { return V - std::trunc(V); }

	/** V minus its floor, always in [0, 1). */
	static float Frac(float V) { return V - std::floor(V); }
	static double Frac(double V) { return V - std::floor(V); }

	/** Whether A and B differ by at most Tolerance. */
	static bool IsNearlyEqual(float A, float B, float Tolerance = UE_SMALL_NUMBER) { return Abs(A - B) <= Tolerance; }
	static bool IsNearlyEqual(double A, double B, double Tolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs(A - B) <= Tolerance;
	}

	/** Whether V is within Tolerance of zero. */
	static bool IsNearlyZero(float V, float Tolerance = UE_SMALL_NUMBER) { return Abs(V) <= Tolerance; }
	static bool IsNearlyZero(double V, double Tolerance = UE_DOUBLE_SMALL_NUMBER) { return Abs(V) <= Tolerance; }

	/** Whether V is a power of two (zero counts, as in the engine). */
	template <typename T> static constexpr bool IsPowerOfTwo(T V) { return (V & (V - 1)) == 0; }

	/** Integer division rounding up. */
	template <typename T> static constexpr T DivideAndRoundUp(T Dividend, T Divisor)
	{
		return (Dividend + Divisor - 1) / Divisor;
	}

	/** Seeds the random generator of the calling thread. */
	static void RandInit(int32 Seed);

	/** A random integer in [0, RAND_MAX]. */
	static int32 Rand();

	/** A random float in [0, 1). */
	static float FRand();

	/** A random integer in [Min, Max], both included. */
	static int32 RandRange(int32 Min, int32 Max);

	/** A random float in [Min, Max]. */
	static float RandRange(float Min, float Max) { return FRandRange(Min, Max); }

	/** A random double in [Min, Max]. */
	static double RandRange(double Min, double Max) { return FRandRange(Min, Max); }

	/** A random float in [Min, Max]. */
	static float FRandRange(float Min, float Max) { return Min + (Max - Min) * FRand(); }

	/** A random double in [Min, Max]. */
	static double FRandRange(double Min, double Max) { return Min + (Max - Min) * (double)FRand(); }

	/** A random boolean. */
	static bool RandBool() { return RandRange(0, 1) == 1; }
};
