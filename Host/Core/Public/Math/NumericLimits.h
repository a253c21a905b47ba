/*
 * Gives the engine's names for the integer and floating-point limits: fixed MIN_/MAX_ constants
 * per sized type, and TNumericLimits, which forwards to std::numeric_limits so templates can ask
 * for a type's limits.
 */
#pragma once

// Numeric limits with the engine's names: the MIN_/MAX_ constants and TNumericLimits.

#include "HAL/Platform.h"
#include <limits>

#define MIN_uint8 ((uint8)0x00)
#define MIN_uint16 ((uint16)0x0000)
#define MIN_uint32 ((uint32)0x00000000)
#define MIN_uint64 ((uint64)0x0000000000000000)
#define MIN_int8 ((int8)-128)
#define MIN_int16 ((int16)-32768)
#define MIN_int32 ((int32)0x80000000)
#define MIN_int64 ((int64)0x8000000000000000)

#define MAX_uint8 ((uint8)0xff)
#define MAX_uint16 ((uint16)0xffff)
#define MAX_uint32 ((uint32)0xffffffff)
#define MAX_uint64 ((uint64)0xffffffffffffffff)
#define MAX_int8 ((int8)0x7f)
#define MAX_int16 ((int16)0x7fff)
#define MAX_int32 ((int32)0x7fffffff)
#define MAX_int64 ((int64)0x7fffffffffffffff)

// MIN_flt and MIN_dbl are the smallest positive normal values, not the most negative ones; the
// most negative are -MAX_flt and -MAX_dbl.
#define MIN_flt (1.175494351e-38F)
#define MAX_flt (3.402823466e+38F)
#define MIN_dbl (2.2250738585072014e-308)
#define MAX_dbl (1.7976931348623158e+308)

/** Smallest positive (Min), largest (Max) and most negative (Lowest) values of a numeric type. */
template <typename NumericType> struct TNumericLimits
{
	// For integers Min and Lowest agree; for floating types Min is positive, so use Lowest for the
	// most negative value.
	static constexpr NumericType Min() { return std::numeric_limits<NumericType>::min(); }
	static constexpr NumericType Max() { return std::numeric_limits<NumericType>::max(); }
	static constexpr NumericType Lowest() { return std::numeric_limits<NumericType>::lowest(); }
};

// A const type inherits the plain type's limits, so const T gives the same answers as T.
template <typename NumericType> struct TNumericLimits<const NumericType> : TNumericLimits<NumericType>
{
};
