#include "LoopbackHttpServer.h"

#include <chrono>

int FLoopbackHttpServer::Start()
{
	// Enough worker threads for every request of the concurrency test to be held open at once.
	Http->new_task_queue = [] { return new httplib::ThreadPool(64); };
	// One request per connection unless asked, so that stopping never waits for an idle connection.
	if (bKeepAlive)
	{
		Http->set_keep_alive_max_count(1000);
		Http->set_keep_alive_timeout(1);
	}
	else
	{
		Http->set_keep_alive_max_count(1);
	}
	Port = Http->bind_to_any_port("127.0.0.1");
	Thread = std::thread([this] { Http->listen_after_bind(); });
	while (!Http->is_running())
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return Port;
}

void FLoopbackHttpServer::Stop()
{
	if (Thread.joinable())
	{
		Http->stop();
		Thread.join();
	}
}
