#include "HostThreadPool.h"

#include "HAL/PlatformMisc.h"

FHostThreadPool& FHostThreadPool::Get()
{
	static FHostThreadPool Pool;
	return Pool;
}

FHostThreadPool::FHostThreadPool()
{
	// Sized from the CPUs this process may use, as the engine sizes its task workers: more workers than
	// that only take turns on the same CPUs.
	const int32 Count = FPlatformMisc::NumberOfWorkerThreadsToSpawn();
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
