#include "ConnectionThreads.h"

#include <thread>

namespace OstraReview
{
	void ConnectionThreads::enqueue(std::function<void()> Task)
	{
		{
			std::unique_lock Lock(Mutex);
			Changed.wait(Lock, [this] { return Live < MaxConnections; });
			++Live;
		}
		std::thread(
		    [this, Task = std::move(Task)]
		    {
			    Task();
			    std::lock_guard Lock(Mutex);
			    --Live;
			    Changed.notify_all();
		    })
		    .detach();
	}

	void ConnectionThreads::shutdown()
	{
		// The server deletes the queue after this: no connection thread may still be running then.
		std::unique_lock Lock(Mutex);
		Changed.wait(Lock, [this] { return Live == 0; });
	}
} // namespace OstraReview
