#pragma once

#include "CoreMinimal.h"

#ifndef SOCKETS_API
#define SOCKETS_API
#endif

/** The kind of a socket. */
enum ESocketType
{
	SOCKTYPE_Unknown,
	SOCKTYPE_Datagram,
	SOCKTYPE_Streaming,
};

/** Whether a socket is connected. */
enum ESocketConnectionState
{
	SCS_NotConnected,
	SCS_Connected,
	SCS_ConnectionError,
};

/** What FSocket::Wait waits for. */
namespace ESocketWaitConditions
{
	enum Type
	{
		WaitForRead,
		WaitForWrite,
		WaitForReadOrWrite,
	};
} // namespace ESocketWaitConditions

/** How FSocket::Recv reads. */
namespace ESocketReceiveFlags
{
	enum Type
	{
		None = 0,
		/** Reads without taking the bytes off the queue. */
		Peek = 2,
		/** Blocks until the whole buffer is filled (or the connection ends). */
		WaitAll = 0x100,
	};
} // namespace ESocketReceiveFlags
