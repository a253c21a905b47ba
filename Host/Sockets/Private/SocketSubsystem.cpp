/*
 * Acts as the one socket factory. Get returns the same function-local instance for any name, and
 * the sockets and addresses it makes are plain heap objects.
 */
#include "SocketSubsystem.h"

#include <cerrno>
#include <sys/socket.h>

ISocketSubsystem* ISocketSubsystem::Get(const FName& SubsystemName)
{
	static ISocketSubsystem Subsystem;
	return &Subsystem;
}

FSocket* ISocketSubsystem::CreateSocket(const FName& SocketType, const FString& SocketDescription, bool bForceUDP)
{
	const bool bDatagram = bForceUDP || SocketType.IsEqual(FName(TEXT("DGram")));
	// SOCK_CLOEXEC keeps the descriptor from passing into programs started with exec.
	const int Descriptor = ::socket(AF_INET, (bDatagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
	if (Descriptor < 0)
	{
		return nullptr;
	}
	return new FSocket(Descriptor, bDatagram ? SOCKTYPE_Datagram : SOCKTYPE_Streaming, SocketDescription);
}

void ISocketSubsystem::DestroySocket(FSocket* Socket)
{
	delete Socket;
}

TSharedRef<FInternetAddr> ISocketSubsystem::CreateInternetAddr()
{
	return MakeShareable(new FInternetAddr());
}

int32 ISocketSubsystem::GetLastErrorCode()
{
	// errno is per thread and is overwritten by later calls, so read it right after the failing
	// one.
	return errno;
}
