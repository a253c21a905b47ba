#include "TricklingPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	constexpr const char* Head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000000\r\n\r\n";
	/** How often the threads look for a stop while they wait on a socket. */
	constexpr int PollMillis = 20;
} // namespace

bool FTricklingPeer::Start()
{
	Listener = ::socket(AF_INET, SOCK_STREAM, 0);
	if (Listener < 0)
	{
		return false;
	}
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Length = sizeof(Address);
	if (::bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0 || ::listen(Listener, 64) != 0 ||
	    ::getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
	{
		::close(Listener);
		Listener = -1;
		return false;
	}
	Port = ntohs(Address.sin_port);
	Acceptor = std::thread([this] { Accept(); });
	return true;
}

void FTricklingPeer::Stop()
{
	{
		std::lock_guard Lock(Mutex);
		bStopping = true;
	}
	Wake.notify_all();
	if (Acceptor.joinable())
	{
		Acceptor.join();
	}
	for (std::thread& Server : Servers)
	{
		Server.join();
	}
	Servers.clear();
	if (Listener >= 0)
	{
		::close(Listener);
		Listener = -1;
	}
}

bool FTricklingPeer::Sleep(std::chrono::milliseconds Duration)
{
	std::unique_lock Lock(Mutex);
	return !Wake.wait_for(Lock, Duration, [this] { return bStopping.load(); });
}

void FTricklingPeer::Accept()
{
	while (!bStopping)
	{
		pollfd Ready{Listener, POLLIN, 0};
		if (::poll(&Ready, 1, PollMillis) <= 0)
		{
			continue;
		}
		const int Connection = ::accept(Listener, nullptr, nullptr);
		if (Connection >= 0)
		{
			// Only this thread adds servers, and Stop joins it before it joins them.
			Servers.emplace_back([this, Connection] { Serve(Connection); });
		}
	}
}

void FTricklingPeer::Serve(int Connection)
{
	// The request is read up to the end of its headers; whatever body it has is never read.
	std::string Request;
	char Buffer[4096];
	while (!bStopping && Request.find("\r\n\r\n") == std::string::npos && Request.size() < 65536)
	{
		pollfd Ready{Connection, POLLIN, 0};
		if (::poll(&Ready, 1, PollMillis) <= 0)
		{
			continue;
		}
		const ssize_t Got = ::recv(Connection, Buffer, sizeof(Buffer), 0);
		if (Got <= 0)
		{
			++Closed;
			::close(Connection);
			return;
		}
		Request.append(Buffer, (size_t)Got);
	}
	bool bOpen = ::send(Connection, Head, std::char_traits<char>::length(Head), MSG_NOSIGNAL) > 0;
	while (bOpen && Sleep(Interval))
	{
		// A client that closed its end shows as readable with nothing to read.
		pollfd Gone{Connection, POLLIN, 0};
		if (::poll(&Gone, 1, 0) > 0 && ::recv(Connection, Buffer, sizeof(Buffer), MSG_DONTWAIT) == 0)
		{
			bOpen = false;
			break;
		}
		bOpen = ::send(Connection, "x", 1, MSG_NOSIGNAL) == 1;
		if (bOpen)
		{
			++BytesSent;
		}
	}
	if (!bOpen)
	{
		++Closed;
	}
	::close(Connection);
}
