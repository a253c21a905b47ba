#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace OstraReview
{
	/**
	 * Serves each connection on a thread of its own, up to a cap: a fixed pool would let as many slow
	 * clients (trickling their request heads) hold every worker while other requests wait in line.
	 */
	class ConnectionThreads : public httplib::TaskQueue
	{
	public:
		explicit ConnectionThreads(size_t InMaxConnections) : MaxConnections(InMaxConnections) {}

		void enqueue(std::function<void()> Task) override;
		void shutdown() override;

	private:
		const size_t MaxConnections;
		std::mutex Mutex;
		std::condition_variable Changed;
		size_t Live = 0;
	};
} // namespace OstraReview
