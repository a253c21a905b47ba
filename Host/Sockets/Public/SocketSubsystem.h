#pragma once

#include "SocketTypes.h"
#include "Sockets.h"
#include "UObject/NameTypes.h"

/** The name of the platform's socket subsystem. */
#define PLATFORM_SOCKETSUBSYSTEM FName(NAME_None)

/** The socket factory: makes and destroys sockets and addresses. Host has one, over POSIX sockets. */
class SOCKETS_API ISocketSubsystem
{
public:
	/** The subsystem of that name; every name gives the platform's. */
	static ISocketSubsystem* Get(const FName& SubsystemName = NAME_None);

	/** A new socket: "Stream" (or any other type name) gives TCP, "DGram" or bForceUDP gives UDP; null on failure. */
	FSocket* CreateSocket(const FName& SocketType, const FString& SocketDescription, bool bForceUDP = false);
	/** Closes and frees a socket made here. */
	void DestroySocket(FSocket* Socket);
	/** A new address, 0.0.0.0 port 0. */
	TSharedRef<FInternetAddr> CreateInternetAddr();
	/** The last socket error of this thread (errno). */
	int32 GetLastErrorCode();

	ISocketSubsystem(const ISocketSubsystem&) = delete;
	ISocketSubsystem& operator=(const ISocketSubsystem&) = delete;

private:
	// There is only the platform's subsystem, reached through Get, as in the engine, where this is an interface.
	ISocketSubsystem() = default;
};
