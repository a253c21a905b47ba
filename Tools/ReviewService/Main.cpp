// ostra_review_service: the local review service as a program, for the demo and for tests that run it
// as a separate process. Prints "listening 127.0.0.1:<port>" once it serves.

#include "ReviewServer.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

namespace
{
	void PrintUsage()
	{
		std::cerr << "usage: ostra_review_service --data <folder> [--port <port>] [--no-seed]\n";
	}
} // namespace

int main(int ArgumentCount, char** Arguments)
{
	OstraReview::ReviewServerOptions Options;
	for (int Index = 1; Index < ArgumentCount; ++Index)
	{
		const std::string Argument = Arguments[Index];
		if (Argument == "--data" && Index + 1 < ArgumentCount)
		{
			Options.DataFolder = Arguments[++Index];
		}
		else if (Argument == "--port" && Index + 1 < ArgumentCount)
		{
			Options.Port = std::atoi(Arguments[++Index]);
		}
		else if (Argument == "--no-seed")
		{
			Options.bSeedDemoData = false;
		}
		else
		{
			PrintUsage();
			return 1;
		}
	}
	if (Options.DataFolder.empty() || Options.Port < 0 || Options.Port > 65535)
	{
		PrintUsage();
		return 1;
	}

	// Block the stop signals in every thread; one watcher thread takes them synchronously, so no
	// work happens inside a signal handler.
	sigset_t StopSignals;
	sigemptyset(&StopSignals);
	sigaddset(&StopSignals, SIGINT);
	sigaddset(&StopSignals, SIGTERM);
	pthread_sigmask(SIG_BLOCK, &StopSignals, nullptr);

	OstraReview::ReviewServer Server(Options);
	if (!Server.Start())
	{
		std::cerr << "ostra_review_service: could not listen on 127.0.0.1:" << Options.Port << "\n";
		return 1;
	}
	std::cout << "listening 127.0.0.1:" << Server.Port() << std::endl;

	std::atomic<bool> bServing{true};
	std::thread SignalWatcher(
	    [&Server, &bServing, StopSignals]
	    {
		    // Polls, so that a control shutdown (no signal at all) also lets this thread end.
		    const timespec Interval{0, 200 * 1000 * 1000};
		    while (bServing)
		    {
			    if (sigtimedwait(&StopSignals, nullptr, &Interval) > 0)
			    {
				    Server.RequestStop();
				    return;
			    }
		    }
	    });
	Server.Wait();
	bServing = false;
	SignalWatcher.join();
	Server.Stop();
	std::cerr << "ostra_review_service: stopped\n";
	return 0;
}
