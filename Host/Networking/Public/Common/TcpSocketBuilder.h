#pragma once

#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "Sockets.h"

/**
 * Builds a TCP socket step by step. Unless told otherwise the socket is non-blocking, not reusable,
 * not lingering, unbound and not listening. As in the engine, every step returns the builder by value,
 * so steps chained on a named builder after the first reach only a copy: chain the steps on a new
 * builder up to Build, or assign the result back.
 */
class NETWORKING_API FTcpSocketBuilder
{
public:
	explicit FTcpSocketBuilder(const FString& InDescription) : Description(InDescription) {}

	FTcpSocketBuilder AsBlocking()
	{
		bBlocking = true;
		return *this;
	}
	FTcpSocketBuilder AsNonBlocking()
	{
		bBlocking = false;
		return *this;
	}
	/** Lets the socket bind an address still in use by earlier connections (SO_REUSEADDR). */
	FTcpSocketBuilder AsReusable()
	{
		bReusable = true;
		return *this;
	}
	FTcpSocketBuilder BoundToAddress(const FIPv4Address& Address)
	{
		BoundEndpoint = FIPv4Endpoint(Address, BoundEndpoint.Port);
		bBound = true;
		return *this;
	}
	FTcpSocketBuilder BoundToEndpoint(const FIPv4Endpoint& Endpoint)
	{
		BoundEndpoint = Endpoint;
		bBound = true;
		return *this;
	}
	/** Binds to that port; 0 lets the operating system choose a free one. */
	FTcpSocketBuilder BoundToPort(int32 Port)
	{
		BoundEndpoint = FIPv4Endpoint(BoundEndpoint.Address, (uint16)Port);
		bBound = true;
		return *this;
	}
	/** Lingers on close for that many seconds. */
	FTcpSocketBuilder Lingering(int32 Timeout)
	{
		bLinger = true;
		LingerTimeout = Timeout;
		return *this;
	}
	FTcpSocketBuilder Listening(int32 MaxBacklog)
	{
		bListen = true;
		ListenBacklog = MaxBacklog;
		return *this;
	}
	FTcpSocketBuilder WithReceiveBufferSize(int32 SizeInBytes)
	{
		ReceiveBufferSize = SizeInBytes;
		return *this;
	}
	FTcpSocketBuilder WithSendBufferSize(int32 SizeInBytes)
	{
		SendBufferSize = SizeInBytes;
		return *this;
	}

	/** The socket, or null when any step fails (nothing is left open then). */
	FSocket* Build() const;

private:
	FString Description;
	bool bBlocking = false;
	bool bBound = false;
	FIPv4Endpoint BoundEndpoint = FIPv4Endpoint(FIPv4Address(0u), 0);
	bool bLinger = false;
	int32 LingerTimeout = 0;
	bool bListen = false;
	int32 ListenBacklog = 1;
	bool bReusable = false;
	int32 ReceiveBufferSize = 0;
	int32 SendBufferSize = 0;
};
