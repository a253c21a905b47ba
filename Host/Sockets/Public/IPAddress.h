#pragma once

#include "SocketTypes.h"

/** An IPv4 internet address and port. */
class SOCKETS_API FInternetAddr
{
public:
	FInternetAddr() = default;
	virtual ~FInternetAddr() = default;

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

private:
	/** Host byte order. */
	uint32 Ip = 0;
	int32 Port = 0;
};
