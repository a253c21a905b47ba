#include "HostThreadPool.h"

#include "Math/UnrealMathUtility.h"

FHostThreadPool& FHostThreadPool::Get()
{
	static FHostThreadPool Pool;
	return Pool;
}

FHostThreadPool::FHostThreadPool()
{
	// One worker per spare core, but at least two so that parallel paths really run in parallel
	// on small machines too.
	const int32 Cores = (int32)std::thread::hardware_concurrency();
	const int32 Count = FMath::Clamp(Cores - 1, 2, 15);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Workers.emplace_back([this] { WorkerLoop(); });
	}
}

FHostThreadPool::~FHostThreadPool()
{
	{
		std::lock_guard Lock(Mutex);
		bStopping = true;
	}
	Wake.notify_all();
	for (std::thread& Worker : Workers)
	{
		Worker.join();
	}
}

void FHostThreadPool::Enqueue(std::function<void()> Task)
{
	{
		std::lock_guard Lock(Mutex);
		Tasks.push_back(std::move(Task));
	}
	Wake.notify_one();
}

void FHostThreadPool::WorkerLoop()
{
	for (;;)
	{
		std::function<void()> Task;
		{
			std::unique_lock Lock(Mutex);
			Wake.wait(Lock, [this] { return bStopping || !Tasks.empty(); });
			if (Tasks.empty())
			{
				return;
			}
			Task = std::move(Tasks.front());
			Tasks.pop_front();
		}
		Task();
	}
}
