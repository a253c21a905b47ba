#pragma once

// FMemory: raw memory copies and fills.

#include "CoreTypes.h"

#include <cstring>

/** Copies, moves, fills and compares bytes. */
struct FMemory
{
	static void* Memcpy(void* Dest, const void* Src, SIZE_T Count) { return std::memcpy(Dest, Src, Count); }
	static void* Memmove(void* Dest, const void* Src, SIZE_T Count) { return std::memmove(Dest, Src, Count); }
	static void* Memset(void* Dest, uint8 Value, SIZE_T Count) { return std::memset(Dest, Value, Count); }
	static void Memzero(void* Dest, SIZE_T Count) { std::memset(Dest, 0, Count); }
	static int32 Memcmp(const void* A, const void* B, SIZE_T Count) { return std::memcmp(A, B, Count); }
};
