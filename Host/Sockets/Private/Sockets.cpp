/*
 * Implements FSocket as a thin layer over one POSIX descriptor: each method passes Descriptor to
 * the matching system call and turns the result into a bool or an out value, with addresses
 * converted through SocketAddress. PollOne is the one poll helper, shared by HasPendingConnection,
 * Wait and GetConnectionState. Close sets Descriptor to -1, so the destructor's Close does nothing
 * after an explicit one.
 */
#include "Sockets.h"

#include "SocketAddress.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	/** Polls one descriptor; the result of poll. */
	int PollOne(int Descriptor, short Events, int TimeoutMs, short& OutRevents)
	{
		pollfd Entry{Descriptor, Events, 0};
		int Result;
		// Retries when a signal interrupts poll, so an interruption is not reported as failure;
		// each retry starts the full timeout again.
		do
		{
			Result = ::poll(&Entry, 1, TimeoutMs);
		} while (Result < 0 && errno == EINTR);
		OutRevents = Entry.revents;
		return Result;
	}
} // namespace

FSocket::FSocket(int InDescriptor, ESocketType InType, const FString& InDescription)
    : Descriptor(InDescriptor), SocketType(InType), Description(InDescription)
{
}

FSocket::~FSocket()
{
	Close();
}

bool FSocket::Close()
{
	if (Descriptor < 0)
	{
		return false;
	}
	const bool bClosed = ::close(Descriptor) == 0;
	// Cleared even when close fails, so no later call uses the old number.
	Descriptor = -1;
	return bClosed;
}

bool FSocket::Bind(const FInternetAddr& Addr)
{
	const sockaddr_in Native = SocketAddress::ToNative(Addr);
	return ::bind(Descriptor, (const sockaddr*)&Native, sizeof(Native)) == 0;
}

bool FSocket::Connect(const FInternetAddr& Addr)
{
	const sockaddr_in Native = SocketAddress::ToNative(Addr);
	const int Result = ::connect(Descriptor, (const sockaddr*)&Native, sizeof(Native));
	// A non-blocking connect that is under way counts as started.
	return Result == 0 || errno == EINPROGRESS;
}

bool FSocket::Listen(int32 MaxBacklog)
{
	return ::listen(Descriptor, MaxBacklog) == 0;
}

bool FSocket::HasPendingConnection(bool& bHasPendingConnection)
{
	bHasPendingConnection = false;
	short Revents = 0;
	const int Result = PollOne(Descriptor, POLLIN, 0, Revents);
	// The zero timeout makes this a check that never blocks; POLLNVAL means the descriptor is not
	// open and is reported as the check failing.
	if (Result < 0 || (Revents & POLLNVAL))
	{
		return false;
	}
	bHasPendingConnection = Result > 0 && (Revents & POLLIN);
	return true;
}

bool FSocket::HasPendingData(uint32& PendingDataSize)
{
	PendingDataSize = 0;
	int Available = 0;
	// FIONREAD gives the bytes queued; true comes only when that is above zero, so an empty queue
	// and a failed query both give false.
	if (::ioctl(Descriptor, FIONREAD, &Available) != 0)
	{
		return false;
	}
	PendingDataSize = (uint32)Available;
	return Available > 0;
}

FSocket* FSocket::Accept(const FString& InSocketDescription)
{
	// The new socket takes the listener's type; the caller owns it and frees it through the
	// subsystem's DestroySocket.
	const int Accepted = ::accept4(Descriptor, nullptr, nullptr, SOCK_CLOEXEC);
	return Accepted < 0 ? nullptr : new FSocket(Accepted, SocketType, InSocketDescription);
}

FSocket* FSocket::Accept(FInternetAddr& OutAddr, const FString& InSocketDescription)
{
	sockaddr_in Peer{};
	socklen_t Length = sizeof(Peer);
	const int Accepted = ::accept4(Descriptor, (sockaddr*)&Peer, &Length, SOCK_CLOEXEC);
	if (Accepted < 0)
	{
		return nullptr;
	}
	SocketAddress::FromNative(Peer, OutAddr);
	return new FSocket(Accepted, SocketType, InSocketDescription);
}

bool FSocket::Send(const uint8* Data, int32 Count, int32& BytesSent)
{
	// MSG_NOSIGNAL: a peer that has gone away is an error here, not a signal that ends the editor.
	const ssize_t Sent = ::send(Descriptor, Data, (size_t)Count, MSG_NOSIGNAL);
	// On error nothing counts as sent; success may still be fewer than Count bytes.
	BytesSent = Sent < 0 ? 0 : (int32)Sent;
	return Sent >= 0;
}

bool FSocket::Recv(uint8* Data, int32 BufferSize, int32& BytesRead, ESocketReceiveFlags::Type Flags)
{
	int NativeFlags = 0;
	if (Flags & ESocketReceiveFlags::Peek)
	{
		NativeFlags |= MSG_PEEK;
	}
	if (Flags & ESocketReceiveFlags::WaitAll)
	{
		NativeFlags |= MSG_WAITALL;
	}
	// By case: a stream with nothing yet (EAGAIN) gives true with 0 bytes; any other error, and
	// every datagram error, gives false; 0 bytes on a stream with BufferSize above 0 gives false,
	// while an empty datagram or a 0-byte request gives true.
	const ssize_t Read = ::recv(Descriptor, Data, (size_t)BufferSize, NativeFlags);
	if (Read < 0)
	{
		BytesRead = 0;
		// Nothing to read yet on a non-blocking stream is not a failure.
		return SocketType == SOCKTYPE_Streaming && (errno == EAGAIN || errno == EWOULDBLOCK);
	}
	BytesRead = (int32)Read;
	// A stream that reads 0 bytes has been closed by its peer.
	return Read > 0 || SocketType != SOCKTYPE_Streaming || BufferSize == 0;
}

bool FSocket::Wait(ESocketWaitConditions::Type Condition, FTimespan WaitTime)
{
	short Events = 0;
	if (Condition == ESocketWaitConditions::WaitForRead || Condition == ESocketWaitConditions::WaitForReadOrWrite)
	{
		Events |= POLLIN;
	}
	if (Condition == ESocketWaitConditions::WaitForWrite || Condition == ESocketWaitConditions::WaitForReadOrWrite)
	{
		Events |= POLLOUT;
	}
	const double Milliseconds = WaitTime.GetTotalMilliseconds();
	// Zero or less polls once without waiting, 2147483647 ms or more waits without end (-1), and
	// other values are truncated, so 1.5 ms waits 1 ms.
	const int TimeoutMs = Milliseconds <= 0 ? 0 : (Milliseconds >= 2147483647.0 ? -1 : (int)Milliseconds);
	short Revents = 0;
	// Hang-up and error count as the condition holding, so a wait for read ends on a closed or
	// failing socket and the next Recv reports it.
	return PollOne(Descriptor, Events, TimeoutMs, Revents) > 0 && (Revents & (Events | POLLHUP | POLLERR));
}

ESocketConnectionState FSocket::GetConnectionState()
{
	if (Descriptor < 0)
	{
		return SCS_NotConnected;
	}
	int Error = 0;
	socklen_t Length = sizeof(Error);
	// Reading SO_ERROR also clears the pending error, so only the first call after a failure sees
	// it here.
	if (::getsockopt(Descriptor, SOL_SOCKET, SO_ERROR, &Error, &Length) != 0 || Error != 0)
	{
		return SCS_ConnectionError;
	}
	sockaddr_in Peer{};
	socklen_t PeerLength = sizeof(Peer);
	if (::getpeername(Descriptor, (sockaddr*)&Peer, &PeerLength) != 0)
	{
		return SCS_NotConnected;
	}
	// A peer that closed its side leaves the socket readable with nothing to read.
	short Revents = 0;
	if (PollOne(Descriptor, POLLIN, 0, Revents) > 0 && (Revents & (POLLHUP | POLLERR)))
	{
		return SCS_ConnectionError;
	}
	return SCS_Connected;
}

void FSocket::GetAddress(FInternetAddr& OutAddr)
{
	sockaddr_in Local{};
	socklen_t Length = sizeof(Local);
	if (::getsockname(Descriptor, (sockaddr*)&Local, &Length) == 0)
	{
		SocketAddress::FromNative(Local, OutAddr);
	}
}

bool FSocket::GetPeerAddress(FInternetAddr& OutAddr)
{
	sockaddr_in Peer{};
	socklen_t Length = sizeof(Peer);
	if (::getpeername(Descriptor, (sockaddr*)&Peer, &Length) != 0)
	{
		return false;
	}
	SocketAddress::FromNative(Peer, OutAddr);
	return true;
}

int32 FSocket::GetPortNo()
{
	sockaddr_in Local{};
	socklen_t Length = sizeof(Local);
	return ::getsockname(Descriptor, (sockaddr*)&Local, &Length) == 0 ? ntohs(Local.sin_port) : 0;
}

bool FSocket::SetNonBlocking(bool bIsNonBlocking)
{
	// Read-modify-write keeps the other file status flags as they are.
	const int Flags = ::fcntl(Descriptor, F_GETFL, 0);
	if (Flags < 0)
	{
		return false;
	}
	return ::fcntl(Descriptor, F_SETFL, bIsNonBlocking ? (Flags | O_NONBLOCK) : (Flags & ~O_NONBLOCK)) == 0;
}

bool FSocket::SetReuseAddr(bool bAllowReuse)
{
	const int Value = bAllowReuse ? 1 : 0;
	return ::setsockopt(Descriptor, SOL_SOCKET, SO_REUSEADDR, &Value, sizeof(Value)) == 0;
}

bool FSocket::SetLinger(bool bShouldLinger, int32 Timeout)
{
	// Timeout is in seconds; with lingering on and Timeout 0, close drops unsent data at once.
	linger Value{bShouldLinger ? 1 : 0, Timeout};
	return ::setsockopt(Descriptor, SOL_SOCKET, SO_LINGER, &Value, sizeof(Value)) == 0;
}

bool FSocket::SetNoDelay(bool bIsNoDelay)
{
	const int Value = bIsNoDelay ? 1 : 0;
	return ::setsockopt(Descriptor, IPPROTO_TCP, TCP_NODELAY, &Value, sizeof(Value)) == 0;
}

bool FSocket::SetReceiveBufferSize(int32 Size, int32& NewSize)
{
	// The size in effect is read back into NewSize, as the system may apply a different size than
	// asked; the result reports only whether setting it worked.
	const bool bSet = ::setsockopt(Descriptor, SOL_SOCKET, SO_RCVBUF, &Size, sizeof(Size)) == 0;
	socklen_t Length = sizeof(NewSize);
	::getsockopt(Descriptor, SOL_SOCKET, SO_RCVBUF, &NewSize, &Length);
	return bSet;
}

bool FSocket::SetSendBufferSize(int32 Size, int32& NewSize)
{
	const bool bSet = ::setsockopt(Descriptor, SOL_SOCKET, SO_SNDBUF, &Size, sizeof(Size)) == 0;
	socklen_t Length = sizeof(NewSize);
	::getsockopt(Descriptor, SOL_SOCKET, SO_SNDBUF, &NewSize, &Length);
	return bSet;
}
