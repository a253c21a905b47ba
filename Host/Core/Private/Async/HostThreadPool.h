#pragma once

#include "CoreTypes.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/** The worker threads behind ParallelFor, started on first use. */
class FHostThreadPool
{
public:
	static FHostThreadPool& Get();

	/** Queues a task for the next free worker. */
	void Enqueue(std::function<void()> Task);

	int32 NumWorkers() const { return (int32)Workers.size(); }

	~FHostThreadPool();

private:
	FHostThreadPool();
	void WorkerLoop();

	std::mutex Mutex;
	std::condition_variable Wake;
	std::deque<std::function<void()>> Tasks;
	std::vector<std::thread> Workers;
	bool bStopping = false;
};
