/*
 * Builds a TCP stream socket from the builder's settings, applying address reuse, linger, buffer
 * sizes, bind, listen and blocking mode in that order. If any step fails, the socket is destroyed
 * and null is returned, so callers get either a fully configured socket or none.
 */
#include "Common/TcpSocketBuilder.h"

#include "SocketSubsystem.h"

FSocket* FTcpSocketBuilder::Build() const
{
	ISocketSubsystem* Subsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	FSocket* Socket = Subsystem->CreateSocket(FName(TEXT("Stream")), Description, false);
	if (!Socket)
	{
		return nullptr;
	}
	// Options that affect binding come before the bind; every step must succeed or nothing is handed out.
	int32 NewSize = 0;
	bool bOk = Socket->SetReuseAddr(bReusable) && Socket->SetLinger(bLinger, LingerTimeout);
	// A buffer size of zero or less keeps the system default.
	if (bOk && ReceiveBufferSize > 0)
	{
		bOk = Socket->SetReceiveBufferSize(ReceiveBufferSize, NewSize);
	}
	if (bOk && SendBufferSize > 0)
	{
		bOk = Socket->SetSendBufferSize(SendBufferSize, NewSize);
	}
	if (bOk && bBound)
	{
		bOk = Socket->Bind(*BoundEndpoint.ToInternetAddr());
	}
	if (bOk && bListen)
	{
		bOk = Socket->Listen(ListenBacklog);
	}
	if (bOk)
	{
		bOk = Socket->SetNonBlocking(!bBlocking);
	}
	if (!bOk)
	{
		Subsystem->DestroySocket(Socket);
		return nullptr;
	}
	return Socket;
}
