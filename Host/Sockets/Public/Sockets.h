#pragma once

#include "IPAddress.h"
#include "Misc/Timespan.h"

class ISocketSubsystem;

/**
 * A socket over the operating system's sockets; made and destroyed through ISocketSubsystem (or made by
 * Accept), never directly: the engine's sockets are the subsystem's own kinds.
 */
class SOCKETS_API FSocket
{
public:
	virtual ~FSocket();
	FSocket(const FSocket&) = delete;
	FSocket& operator=(const FSocket&) = delete;

	/** Closes the socket; later calls fail. */
	bool Close();
	bool Bind(const FInternetAddr& Addr);
	bool Connect(const FInternetAddr& Addr);
	bool Listen(int32 MaxBacklog);
	/** Whether a listening socket has a connection waiting to be accepted (never blocks). */
	bool HasPendingConnection(bool& bHasPendingConnection);
	/** Whether bytes wait to be read, and how many. */
	bool HasPendingData(uint32& PendingDataSize);
	/** Accepts a waiting connection; null when none is waiting (non-blocking) or on failure. */
	FSocket* Accept(const FString& InSocketDescription);
	/** Accepts a waiting connection and gives the peer's address. */
	FSocket* Accept(FInternetAddr& OutAddr, const FString& InSocketDescription);
	/** Sends bytes; false on failure. A non-blocking socket may send fewer than asked. */
	bool Send(const uint8* Data, int32 Count, int32& BytesSent);
	/**
	 * Receives up to BufferSize bytes. False on failure and when a stream's peer has closed; a non-blocking
	 * socket with nothing to read succeeds with 0 bytes.
	 */
	bool Recv(uint8* Data, int32 BufferSize, int32& BytesRead,
	          ESocketReceiveFlags::Type Flags = ESocketReceiveFlags::None);
	/** Waits until the condition holds or the time is up; true when it holds. */
	bool Wait(ESocketWaitConditions::Type Condition, FTimespan WaitTime);
	ESocketConnectionState GetConnectionState();
	/** The local address the socket is bound to. */
	void GetAddress(FInternetAddr& OutAddr);
	/** The peer's address; false when not connected. */
	bool GetPeerAddress(FInternetAddr& OutAddr);
	/** The local port, or 0. */
	int32 GetPortNo();
	bool SetNonBlocking(bool bIsNonBlocking = true);
	/** Address reuse (SO_REUSEADDR). */
	bool SetReuseAddr(bool bAllowReuse = true);
	/** Lingering on close for Timeout seconds when on; off means close returns at once. */
	bool SetLinger(bool bShouldLinger = true, int32 Timeout = 0);
	bool SetNoDelay(bool bIsNoDelay = true);
	bool SetReceiveBufferSize(int32 Size, int32& NewSize);
	bool SetSendBufferSize(int32 Size, int32& NewSize);

	ESocketType GetSocketType() const { return SocketType; }
	const FString& GetDescription() const { return Description; }
	/** The operating system's descriptor, or -1 once closed. */
	int GetNativeSocket() const { return Descriptor; }

private:
	friend class ISocketSubsystem;
	FSocket(int InDescriptor, ESocketType InType, const FString& InDescription);

	int Descriptor = -1;
	ESocketType SocketType = SOCKTYPE_Unknown;
	FString Description;
};
