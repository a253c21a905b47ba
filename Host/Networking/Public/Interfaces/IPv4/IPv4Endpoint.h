#pragma once

#include "IPAddress.h"
#include "Interfaces/IPv4/IPv4Address.h"

/** An IPv4 address and a port. */
struct NETWORKING_API FIPv4Endpoint
{
	FIPv4Address Address;
	uint16 Port = 0;

	FIPv4Endpoint() = default;
	FIPv4Endpoint(const FIPv4Address& InAddress, uint16 InPort) : Address(InAddress), Port(InPort) {}
	/** From a socket address. */
	explicit FIPv4Endpoint(const TSharedPtr<FInternetAddr>& InternetAddr);

	/** "a.b.c.d:port". */
	FString ToString() const;
	/** A new socket address for this endpoint. */
	TSharedRef<FInternetAddr> ToInternetAddr() const;
	/** Reads "a.b.c.d:port"; false (output unchanged) when the text is not one. */
	static bool Parse(const FString& EndpointString, FIPv4Endpoint& OutEndpoint);

	bool operator==(const FIPv4Endpoint& Other) const { return Address == Other.Address && Port == Other.Port; }

	/** 0.0.0.0:0. */
	static const FIPv4Endpoint Any;
};
