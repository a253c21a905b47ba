/*
 * Converts an IPv4 address and port to and from text and the platform socket subsystem's
 * FInternetAddr, which does the parsing.
 */
#include "Interfaces/IPv4/IPv4Endpoint.h"

#include "SocketSubsystem.h"

const FIPv4Endpoint FIPv4Endpoint::Any(FIPv4Address(0u), 0);

FIPv4Endpoint::FIPv4Endpoint(const TSharedPtr<FInternetAddr>& InternetAddr)
{
	if (InternetAddr.IsValid())
	{
		InternetAddr->GetIp(Address.Value);
		Port = (uint16)InternetAddr->GetPort();
	}
}

FString FIPv4Endpoint::ToString() const
{
	return FString::Printf(TEXT("%s:%d"), *Address.ToString(), (int32)Port);
}

TSharedRef<FInternetAddr> FIPv4Endpoint::ToInternetAddr() const
{
	TSharedRef<FInternetAddr> Addr = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	Addr->SetIp(Address.Value);
	Addr->SetPort(Port);
	return Addr;
}

bool FIPv4Endpoint::Parse(const FString& EndpointString, FIPv4Endpoint& OutEndpoint)
{
	const TSharedRef<FInternetAddr> Parsed = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	bool bValid = false;
	Parsed->SetIp(*EndpointString, bValid);
	if (!bValid || !EndpointString.Contains(TEXT(":")))
	{
		return false;
	}
	Parsed->GetIp(OutEndpoint.Address.Value);
	OutEndpoint.Port = (uint16)Parsed->GetPort();
	return true;
}
