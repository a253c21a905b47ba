#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"

#include <type_traits>
#include <utility>

/** Options of ParallelFor. */
enum class EParallelForFlags
{
	None = 0,
	/** Runs every index on the calling thread, in order. */
	ForceSingleThread = 1,
	/** Work items vary in cost: hand them out one at a time. */
	Unbalanced = 2,
	/** Accepted for compatibility; there is no rendering thread to pump. */
	PumpRenderingThread = 4,
	/** Accepted for compatibility; workers have one priority here. */
	BackgroundPriority = 8,
};
ENUM_CLASS_FLAGS(EParallelForFlags)

namespace UE::Core::Private
{
	/** Runs Call(Body, i) for i in [0, Num) on the thread pool and the calling thread; returns when all are done. */
	CORE_API void ParallelForImpl(int32 Num, int32 MinBatchSize, void (*Call)(void* Body, int32 Index), void* Body,
	                              EParallelForFlags Flags);

	template <typename BodyType>
	void RunParallelFor(int32 Num, int32 MinBatchSize, BodyType& Body, EParallelForFlags Flags)
	{
		using FBody = std::remove_reference_t<BodyType>;
		ParallelForImpl(
		    Num, MinBatchSize, [](void* Ptr, int32 Index) { (*static_cast<FBody*>(Ptr))(Index); },
		    const_cast<void*>(static_cast<const void*>(&Body)), Flags);
	}
} // namespace UE::Core::Private

/** Calls Body(Index) for every index in [0, Num) in parallel; blocks until every call has returned. */
template <typename BodyType>
void ParallelFor(int32 Num, BodyType&& Body, EParallelForFlags Flags = EParallelForFlags::None)
{
	UE::Core::Private::RunParallelFor(Num, 1, Body, Flags);
}

/** The older form: a flag to run everything on the calling thread. */
template <typename BodyType>
void ParallelFor(int32 Num, BodyType&& Body, bool bForceSingleThread, bool bPumpRenderingThread = false)
{
	UE::Core::Private::RunParallelFor(
	    Num, 1, Body, bForceSingleThread ? EParallelForFlags::ForceSingleThread : EParallelForFlags::None);
}

/** The named form, with the smallest number of indices handed to one thread at a time. */
template <typename BodyType>
void ParallelFor(const TCHAR* DebugName, int32 Num, int32 MinBatchSize, BodyType&& Body,
                 EParallelForFlags Flags = EParallelForFlags::None)
{
	UE::Core::Private::RunParallelFor(Num, MinBatchSize, Body, Flags);
}
