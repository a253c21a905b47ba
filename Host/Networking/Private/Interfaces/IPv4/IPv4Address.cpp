#include "Interfaces/IPv4/IPv4Address.h"

#include "SocketSubsystem.h"

const FIPv4Address FIPv4Address::Any(0, 0, 0, 0);
const FIPv4Address FIPv4Address::InternalLoopback(127, 0, 0, 1);
const FIPv4Address FIPv4Address::LanBroadcast(255, 255, 255, 255);

FString FIPv4Address::ToString() const
{
	return FString::Printf(TEXT("%u.%u.%u.%u"), A(), B(), C(), D());
}

bool FIPv4Address::Parse(const FString& AddressString, FIPv4Address& OutAddress)
{
	// Only the plain dotted form is an address here; a port suffix belongs to an endpoint.
	if (AddressString.Contains(TEXT(":")))
	{
		return false;
	}
	const TSharedRef<FInternetAddr> Parsed = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	bool bValid = false;
	Parsed->SetIp(*AddressString, bValid);
	if (bValid)
	{
		Parsed->GetIp(OutAddress.Value);
	}
	return bValid;
}
