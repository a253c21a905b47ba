#pragma once

#include "CoreMinimal.h"

#ifndef NETWORKING_API
#define NETWORKING_API
#endif

/** An IPv4 address: four octets, A the most significant. */
struct NETWORKING_API FIPv4Address
{
	/** The address as a host-order 32-bit value. */
	uint32 Value = 0;

	FIPv4Address() = default;
	constexpr FIPv4Address(uint8 A, uint8 B, uint8 C, uint8 D)
	    : Value(((uint32)A << 24) | ((uint32)B << 16) | ((uint32)C << 8) | (uint32)D)
	{
	}
	explicit constexpr FIPv4Address(uint32 InValue) : Value(InValue) {}

	uint8 A() const { return (uint8)(Value >> 24); }
	uint8 B() const { return (uint8)(Value >> 16); }
	uint8 C() const { return (uint8)(Value >> 8); }
	uint8 D() const { return (uint8)Value; }
	/** Whether this is in 127.0.0.0/8. */
	bool IsLoopbackAddress() const { return A() == 127; }
	/** "a.b.c.d". */
	FString ToString() const;

	bool operator==(const FIPv4Address& Other) const { return Value == Other.Value; }
	bool operator!=(const FIPv4Address& Other) const { return Value != Other.Value; }

	/** Reads "a.b.c.d"; false (output unchanged) when the text is not one. */
	static bool Parse(const FString& AddressString, FIPv4Address& OutAddress);

	/** 0.0.0.0. */
	static const FIPv4Address Any;
	/** 127.0.0.1. */
	static const FIPv4Address InternalLoopback;
	/** 255.255.255.255. */
	static const FIPv4Address LanBroadcast;
};
