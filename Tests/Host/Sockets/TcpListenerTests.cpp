// A loopback listener built the way the sign-in flow builds one, served to real TCP clients.

#include "Common/TcpSocketBuilder.h"
#include "SocketSubsystem.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
	/** A blocking POSIX client connected to 127.0.0.1:Port, or -1. */
	int ConnectClient(int32 Port)
	{
		// A blocking IPv4 stream socket. Its connect to the loopback listener completes through
		// the listen backlog before anyone calls Accept.
		const int Fd = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Addr{};
		Addr.sin_family = AF_INET;
		Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		// Port and address go in network byte order.
		Addr.sin_port = htons((uint16)Port);
		if (::connect(Fd, (sockaddr*)&Addr, sizeof(Addr)) != 0)
		{
			::close(Fd);
			// -1 means the connect failed. The descriptor is closed first so the failure leaves
			// nothing open.
			return -1;
		}
		return Fd;
	}

	int IntOption(FSocket* Socket, int Level, int Name)
	{
		// Returns -1 when getsockopt fails, because Value keeps its start value.
		int Value = -1;
		socklen_t Length = sizeof(Value);
		::getsockopt(Socket->GetNativeSocket(), Level, Name, &Value, &Length);
		return Value;
	}

	/** How many descriptors the process has open. */
	long OpenDescriptors()
	{
		// Counts the entries of /proc/self/fd, which exists on Linux. The iterator's own
		// descriptor is counted the same way on every call, so before-and-after comparisons still
		// balance.
		return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
		                     std::filesystem::directory_iterator());
	}

	/** Owns a socket made by the builder or by Accept. */
	struct FSocketDeleter
	{
		void operator()(FSocket* Socket) const
		{
			// Sockets come from the subsystem, so they are given back to it instead of being
			// deleted.
			ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->DestroySocket(Socket);
		}
	};
	using FSocketPtr = std::unique_ptr<FSocket, FSocketDeleter>;

	FSocketPtr BuildLoopbackListener()
	{
		// Port 0 lets the OS choose a free port, and 8 is the backlog. The chain runs on a
		// temporary, so each step's returned copy feeds the next step.
		return FSocketPtr(FTcpSocketBuilder(TEXT("OstraLoopbackListener"))
		                      .BoundToAddress(FIPv4Address(127, 0, 0, 1))
		                      .BoundToPort(0)
		                      .Listening(8)
		                      .Build());
	}

	/** Waits, polling without blocking, until the listener reports a connection. */
	bool WaitForPending(FSocket& Listener)
	{
		// 400 attempts of 5 ms each, about 2 s at most.
		for (int32 Attempt = 0; Attempt < 400; ++Attempt)
		{
			bool bPending = false;
			// Counts only when the call succeeds and also reports a pending connection.
			if (Listener.HasPendingConnection(bPending) && bPending)
			{
				return true;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return false;
	}
} // namespace

TEST(TcpListenerTest, ListenerOnAnOsChosenLoopbackPortIsNonBlockingWithNothingPending)
{
	FSocketPtr Listener = BuildLoopbackListener();
	ASSERT_TRUE(Listener);
	TSharedRef<FInternetAddr> Addr = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	// Fills Addr with the listener's bound address and port.
	Listener->GetAddress(*Addr);
	EXPECT_GT(Addr->GetPort(), 0);
	// GetPortNo must agree with the port of the bound address.
	EXPECT_EQ(Addr->GetPort(), Listener->GetPortNo());
	EXPECT_EQ(Addr->ToString(false), TEXT("127.0.0.1"));
	EXPECT_EQ(Listener->GetDescription(), TEXT("OstraLoopbackListener"));

	// Starts true, so the check below sees HasPendingConnection set it to false.
	bool bPending = true;
	EXPECT_TRUE(Listener->HasPendingConnection(bPending));
	EXPECT_FALSE(bPending);
	// The built listener does not block, so Accept with nothing pending must return null at once.
	EXPECT_EQ(Listener->Accept(TEXT("OstraLoopbackConnection")), nullptr) << "accept must not block";
	EXPECT_FALSE(Listener->Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromMilliseconds(20)));
}

TEST(TcpListenerTest, AcceptedConnectionReceivesTheRequestAndSendsTheAnswer)
{
	FSocketPtr Listener = BuildLoopbackListener();
	ASSERT_TRUE(Listener);
	// Connects before Accept; the backlog holds the connection until it is accepted.
	const int Client = ConnectClient(Listener->GetPortNo());
	ASSERT_GE(Client, 0);
	// Waits first, because Accept on this listener returns null when nothing is pending.
	ASSERT_TRUE(WaitForPending(*Listener));
	TSharedRef<FInternetAddr> Peer = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	// This Accept overload also fills Peer with the client's address.
	FSocketPtr Connection(Listener->Accept(*Peer, TEXT("OstraLoopbackConnection")));
	ASSERT_TRUE(Connection);
	EXPECT_EQ(Peer->ToString(false), TEXT("127.0.0.1"));
	EXPECT_EQ(Connection->GetConnectionState(), SCS_Connected);

	// Nothing sent yet: the wait times out and a non-blocking read succeeds with no bytes.
	Connection->SetNonBlocking(true);
	EXPECT_FALSE(Connection->Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromMilliseconds(20)));
	uint8 Buffer[8192];
	int32 Read = -1;
	// An empty non-blocking read succeeds with 0 bytes. A closed peer instead makes Recv fail, as
	// the next test checks.
	EXPECT_TRUE(Connection->Recv(Buffer, sizeof(Buffer), Read));
	EXPECT_EQ(Read, 0);

	// A short request sent in one call, expected to arrive whole in a single Recv.
	const std::string Request = "GET /?code=abc&state=xyz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
	ASSERT_EQ(::send(Client, Request.data(), Request.size(), 0), (ssize_t)Request.size());
	EXPECT_TRUE(Connection->Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromSeconds(5)));
	ASSERT_TRUE(Connection->Recv(Buffer, sizeof(Buffer), Read));
	// Read bounds the string, since the buffer has no terminating null.
	EXPECT_EQ(std::string((const char*)Buffer, Read), Request);

	const std::string Answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
	int32 Sent = 0;
	EXPECT_TRUE(Connection->Send((const uint8*)Answer.data(), (int32)Answer.size(), Sent));
	EXPECT_EQ(Sent, (int32)Answer.size());
	Connection.reset(); // closes our side
	std::string Received;
	char Chunk[256];
	// Reads until recv returns 0 or fails. Closing the connection above is what lets this loop
	// end.
	for (ssize_t Got; (Got = ::recv(Client, Chunk, sizeof(Chunk), 0)) > 0;)
	{
		Received.append(Chunk, Got);
	}
	// Everything Send reported must arrive before the close.
	EXPECT_EQ(Received, Answer);
	::close(Client);
}

TEST(TcpListenerTest, ReceiveFailsOnceThePeerHasClosed)
{
	FSocketPtr Listener = BuildLoopbackListener();
	ASSERT_TRUE(Listener);
	const int Client = ConnectClient(Listener->GetPortNo());
	ASSERT_TRUE(WaitForPending(*Listener));
	FSocketPtr Connection(Listener->Accept(TEXT("OstraLoopbackConnection")));
	ASSERT_TRUE(Connection);
	::close(Client);
	// A closed peer makes the socket readable, so the wait returns true.
	EXPECT_TRUE(Connection->Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromSeconds(5)));
	uint8 Buffer[64];
	int32 Read = -1;
	// After the peer closes, Recv returns false with Read 0, unlike the empty read on a live
	// connection.
	EXPECT_FALSE(Connection->Recv(Buffer, sizeof(Buffer), Read));
	EXPECT_EQ(Read, 0);
}

TEST(TcpListenerTest, BuilderOptionsReachTheSocket)
{
	struct FCase
	{
		const char* Name;
		bool bReusable;
		bool bLinger;
		bool bBlocking;
	};
	// The defaults expect no address reuse, no linger, and a socket that does not block.
	const FCase Cases[] = {
	    {"defaults", false, false, false},
	    {"reusable", true, false, false},
	    {"lingering and blocking", false, true, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each step returns a copy, so every optional step is assigned back into Builder;
		// otherwise it would be lost.
		FTcpSocketBuilder Builder = FTcpSocketBuilder(TEXT("Options"))
		                                .BoundToAddress(FIPv4Address::InternalLoopback)
		                                .BoundToPort(0)
		                                .Listening(2);
		if (Case.bReusable)
		{
			Builder = Builder.AsReusable();
		}
		if (Case.bLinger)
		{
			Builder = Builder.Lingering(3);
		}
		if (Case.bBlocking)
		{
			Builder = Builder.AsBlocking();
		}
		FSocketPtr Socket(Builder.Build());
		ASSERT_TRUE(Socket);
		// SO_REUSEADDR reads as non-zero only when AsReusable was set.
		EXPECT_EQ(IntOption(Socket.get(), SOL_SOCKET, SO_REUSEADDR) != 0, Case.bReusable);
		linger Linger{};
		socklen_t Length = sizeof(Linger);
		::getsockopt(Socket->GetNativeSocket(), SOL_SOCKET, SO_LINGER, &Linger, &Length);
		// l_onoff is non-zero only when Lingering was set.
		EXPECT_EQ(Linger.l_onoff != 0, Case.bLinger);
		// A clear O_NONBLOCK flag means the socket blocks, which only AsBlocking should give.
		EXPECT_EQ((::fcntl(Socket->GetNativeSocket(), F_GETFL) & O_NONBLOCK) == 0, Case.bBlocking);
	}
}

TEST(TcpListenerTest, BuildFailsWhenThePortIsTakenAndLeavesNothingOpen)
{
	FSocketPtr First = BuildLoopbackListener();
	ASSERT_TRUE(First);
	// Counted after the first listener exists, so only the second build can change the count.
	const long OpenBefore = OpenDescriptors();
	// Even marked reusable, binding to the port that the live first listener holds is expected to
	// fail.
	FSocket* Second = FTcpSocketBuilder(TEXT("Second"))
	                      .AsReusable()
	                      .BoundToAddress(FIPv4Address(127, 0, 0, 1))
	                      .BoundToPort(First->GetPortNo())
	                      .Listening(8)
	                      .Build();
	EXPECT_EQ(Second, nullptr);
	// An unchanged count shows that the failed build closed any descriptor it opened.
	EXPECT_EQ(OpenDescriptors(), OpenBefore);
}
