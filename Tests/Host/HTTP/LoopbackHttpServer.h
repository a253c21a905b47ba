#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

/** A small HTTP server on 127.0.0.1 and a free port, run on its own threads for the length of a test. */
class FLoopbackHttpServer
{
public:
	/** Routes are added to Server() before Start. */
	httplib::Server& Server() { return *Http; }
	/** Binds to a free port and starts serving; returns the port. */
	int Start();
	void Stop();
	int GetPort() const { return Port; }
	/** "http://127.0.0.1:<port>". */
	std::string Origin() const { return "http://127.0.0.1:" + std::to_string(Port); }

	~FLoopbackHttpServer() { Stop(); }

	/** Keep connections open between requests, as a real server does (set before Start). */
	bool bKeepAlive = false;

private:
	std::unique_ptr<httplib::Server> Http = std::make_unique<httplib::Server>();
	std::thread Thread;
	int Port = 0;
};
