#include "Async/ParallelFor.h"

#include "HostThreadPool.h"
#include "Math/UnrealMathUtility.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{
	// Shared by the caller and the helpers. Helpers that start after every index has been claimed
	// leave at once without touching the body, so the caller only waits for claimed work; that is
	// also why nested loops cannot deadlock: no thread ever waits for work that nobody has started.
	struct FParallelState
	{
		int32 Num = 0;
		int32 BatchSize = 1;
		void (*Call)(void*, int32) = nullptr;
		void* Body = nullptr;
		std::atomic<int32> Next{0};
		std::atomic<int32> Done{0};
		std::mutex Mutex;
		std::condition_variable Finished;

		void Work()
		{
			for (;;)
			{
				const int32 Start = Next.fetch_add(BatchSize);
				if (Start >= Num)
				{
					return;
				}
				const int32 End = FMath::Min(Start + BatchSize, Num);
				for (int32 Index = Start; Index < End; ++Index)
				{
					Call(Body, Index);
				}
				if (Done.fetch_add(End - Start) + (End - Start) == Num)
				{
					std::lock_guard Lock(Mutex);
					Finished.notify_all();
				}
			}
		}
	};
} // namespace

void UE::Core::Private::ParallelForImpl(int32 Num, int32 MinBatchSize, void (*Call)(void*, int32), void* Body,
                                        EParallelForFlags Flags)
{
	if (Num <= 0)
	{
		return;
	}
	FHostThreadPool& Pool = FHostThreadPool::Get();
	if (Num == 1 || EnumHasAnyFlags(Flags, EParallelForFlags::ForceSingleThread) || Pool.NumWorkers() == 0)
	{
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Call(Body, Index);
		}
		return;
	}

	auto State = std::make_shared<FParallelState>();
	State->Num = Num;
	State->Call = Call;
	State->Body = Body;
	const int32 Threads = Pool.NumWorkers() + 1;
	// Several batches per thread keep the load even; unbalanced work goes one index at a time.
	State->BatchSize = EnumHasAnyFlags(Flags, EParallelForFlags::Unbalanced)
	                       ? FMath::Max(MinBatchSize, 1)
	                       : FMath::Max(FMath::Max(MinBatchSize, 1), Num / (Threads * 8));
	const int32 Batches = FMath::DivideAndRoundUp(Num, State->BatchSize);
	const int32 Helpers = FMath::Min(Pool.NumWorkers(), Batches - 1);
	for (int32 Helper = 0; Helper < Helpers; ++Helper)
	{
		Pool.Enqueue([State] { State->Work(); });
	}

	State->Work();
	std::unique_lock Lock(State->Mutex);
	State->Finished.wait(Lock, [&] { return State->Done.load() == Num; });
}
