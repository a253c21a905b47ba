#pragma once

// Allocator tags accepted by the containers. Storage here always comes from the heap, so the tags
// only keep engine-style declarations such as TArray<int32, TInlineAllocator<8>> compiling.

#include "HAL/Platform.h"

/** The default heap allocator. */
class FDefaultAllocator
{
};

/** The default set/map allocator. */
class FDefaultSetAllocator
{
};

/** Inline storage for a few elements (heap-backed here). */
template <uint32 NumInlineElements, typename SecondaryAllocator = FDefaultAllocator> class TInlineAllocator
{
};

/** Fixed inline storage (heap-backed here). */
template <uint32 NumInlineElements> class TFixedAllocator
{
};

/** An allocator with 64-bit sizes (heap-backed here). */
class FDefaultAllocator64
{
};
