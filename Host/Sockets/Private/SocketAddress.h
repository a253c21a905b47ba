/*
 * Converts between FInternetAddr, kept in host byte order, and sockaddr_in, whose address and port
 * are in network byte order; on the way out the port is narrowed to 16 bits.
 */
#pragma once

#include "IPAddress.h"

#include <netinet/in.h>

/** Conversions between FInternetAddr and the POSIX address form. */
namespace SocketAddress
{
	inline sockaddr_in ToNative(const FInternetAddr& Addr)
	{
		uint32 Ip = 0;
		Addr.GetIp(Ip);
		sockaddr_in Native{};
		Native.sin_family = AF_INET;
		Native.sin_addr.s_addr = htonl(Ip);
		Native.sin_port = htons((uint16)Addr.GetPort());
		return Native;
	}

	inline void FromNative(const sockaddr_in& Native, FInternetAddr& Out)
	{
		Out.SetIp(ntohl(Native.sin_addr.s_addr));
		Out.SetPort(ntohs(Native.sin_port));
	}
} // namespace SocketAddress
