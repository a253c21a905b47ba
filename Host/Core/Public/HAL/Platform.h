#pragma once

// Basic platform types for the Linux build of the engine stand-in.

#include <cstddef>
#include <cstdint>

typedef unsigned char uint8;
typedef unsigned short int uint16;
typedef unsigned int uint32;
typedef unsigned long long uint64;
typedef signed char int8;
typedef signed short int int16;
typedef signed int int32;
typedef signed long long int64;

typedef char ANSICHAR;
typedef wchar_t WIDECHAR;
typedef wchar_t TCHAR;
typedef char UTF8CHAR;
typedef char16_t UTF16CHAR;
typedef char32_t UTF32CHAR;

typedef std::size_t SIZE_T;
typedef std::ptrdiff_t SSIZE_T;
typedef std::uintptr_t UPTRINT;
typedef std::intptr_t PTRINT;

#define TEXT_PASTE(x) L##x
#define TEXT(x) TEXT_PASTE(x)

#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))
#define CONSTEXPR constexpr
#define UE_NODISCARD [[nodiscard]]
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define UNLIKELY(x) __builtin_expect(!!(x), 0)
#define PLATFORM_LITTLE_ENDIAN 1
#define PLATFORM_WINDOWS 0
#define PLATFORM_MAC 0
#define PLATFORM_64BITS 1
#define PLATFORM_TCHAR_IS_4_BYTES 1
#define UE_BUILD_SHIPPING 0
#define UE_BUILD_DEBUG 0
#define UE_BUILD_DEVELOPMENT 1
#define DO_CHECK 1

#define CORE_API
#define COREUOBJECT_API
#define JSON_API
#define JSONUTILITIES_API
#define PROJECTS_API
#define ENGINE_API
#define SLATE_API
#define SLATECORE_API
#define UNREALED_API

// Third-party headers are included between these two. They hold the compiler's warnings as they were
// before the block and silence the ones that third-party code raises but the module's own code must
// not, then restore them. Names that clash with the engine's own (OpenSSL's "UI" against the object
// macros' specifier namespace) are renamed by the including file around the same block.
// clang-format off
#define THIRD_PARTY_INCLUDES_START \
	_Pragma("GCC diagnostic push") \
	_Pragma("GCC diagnostic ignored \"-Wshadow\"") \
	_Pragma("GCC diagnostic ignored \"-Wundef\"") \
	_Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"") \
	_Pragma("GCC diagnostic ignored \"-Wunused-parameter\"")
#define THIRD_PARTY_INCLUDES_END _Pragma("GCC diagnostic pop")
// clang-format on
