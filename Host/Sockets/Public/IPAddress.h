#pragma once

#include "SocketTypes.h"

class ISocketSubsystem;

/**
 * An IPv4 internet address and port. As in the engine, code never makes one itself: it asks the socket
 * subsystem (CreateInternetAddr) or copies one with Clone, and holds it through a shared reference.
 */
class SOCKETS_API FInternetAddr
{
public:
	virtual ~FInternetAddr() = default;
	FInternetAddr& operator=(const FInternetAddr&) = default;

	/** Sets the address from a host-order 32-bit value. */
	void SetIp(uint32 InAddr);
	/** Sets the address from dotted text ("127.0.0.1", optionally with ":port"); bIsValid tells success. */
	void SetIp(const TCHAR* InAddr, bool& bIsValid);
	/** The address as a host-order 32-bit value. */
	void GetIp(uint32& OutAddr) const;
	void SetPort(int32 InPort);
	int32 GetPort() const;
	/** 0.0.0.0. */
	void SetAnyAddress();
	/** 127.0.0.1. */
	void SetLoopbackAddress();
	/** "a.b.c.d", with ":port" when asked. */
	FString ToString(bool bAppendPort) const;
	/** Whether an address was set (not 0.0.0.0). */
	bool IsValid() const;
	/** A copy of this address. */
	TSharedRef<FInternetAddr> Clone() const;

	bool operator==(const FInternetAddr& Other) const;

protected:
	FInternetAddr() = default;
	FInternetAddr(const FInternetAddr&) = default;

private:
	friend class ISocketSubsystem;

	/** Host byte order. */
	uint32 Ip = 0;
	int32 Port = 0;
};
