#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/**
 * A peer on 127.0.0.1 that answers every request at once with "200 OK" and a Content-Length of a
 * million bytes, then sends the body one byte at a time, one every Interval: never silent for long
 * enough to trip an activity time-out, never done.
 */
class FTricklingPeer
{
public:
	explicit FTricklingPeer(std::chrono::milliseconds InInterval) : Interval(InInterval) {}
	~FTricklingPeer() { Stop(); }
	FTricklingPeer(const FTricklingPeer&) = delete;
	FTricklingPeer& operator=(const FTricklingPeer&) = delete;

	/** Listens on a free port; false when it cannot. */
	bool Start();
	/** Closes every connection and joins the threads. */
	void Stop();
	/** "http://127.0.0.1:<port>". */
	std::string Origin() const { return "http://127.0.0.1:" + std::to_string(Port); }
	/** Body bytes sent so far, over every connection. */
	int64_t BodyBytesSent() const { return BytesSent.load(); }
	/** Connections whose client has gone (the peer saw it close, or a send failed). */
	int ClosedByClient() const { return Closed.load(); }

private:
	void Accept();
	void Serve(int Connection);
	/** Waits for Duration unless Stop comes first; false once stopping. */
	bool Sleep(std::chrono::milliseconds Duration);

	std::chrono::milliseconds Interval;
	int Listener = -1;
	int Port = 0;
	std::atomic<bool> bStopping{false};
	std::atomic<int64_t> BytesSent{0};
	std::atomic<int> Closed{0};
	std::mutex Mutex;
	std::condition_variable Wake;
	std::thread Acceptor;
	std::vector<std::thread> Servers;
};
