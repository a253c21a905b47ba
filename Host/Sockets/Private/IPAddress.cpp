/*
 * Stores an IPv4 address in host byte order together with a port, and parses, prints, compares and
 * copies it; the swap from network order happens here only when parsing text.
 */
#include "IPAddress.h"

#include "Containers/StringConv.h"

#include <arpa/inet.h>
#include <string>

void FInternetAddr::SetIp(uint32 InAddr)
{
	Ip = InAddr;
}

void FInternetAddr::SetIp(const TCHAR* InAddr, bool& bIsValid)
{
	std::string Text = FTCHARToANSI(InAddr).Get();
	int32 NewPort = -1;
	const size_t Colon = Text.find(':');
	if (Colon != std::string::npos)
	{
		const std::string PortText = Text.substr(Colon + 1);
		Text.resize(Colon);
		if (PortText.empty() || PortText.size() > 5 || PortText.find_first_not_of("0123456789") != std::string::npos ||
		    std::stoi(PortText) > 65535)
		{
			bIsValid = false;
			return;
		}
		NewPort = std::stoi(PortText);
	}
	in_addr Parsed{};
	bIsValid = ::inet_pton(AF_INET, Text.c_str(), &Parsed) == 1;
	if (bIsValid)
	{
		Ip = ntohl(Parsed.s_addr);
		if (NewPort >= 0)
		{
			Port = NewPort;
		}
	}
}

void FInternetAddr::GetIp(uint32& OutAddr) const
{
	OutAddr = Ip;
}

void FInternetAddr::SetPort(int32 InPort)
{
	Port = InPort;
}

int32 FInternetAddr::GetPort() const
{
	return Port;
}

void FInternetAddr::SetAnyAddress()
{
	Ip = INADDR_ANY;
}

void FInternetAddr::SetLoopbackAddress()
{
	Ip = INADDR_LOOPBACK;
}

FString FInternetAddr::ToString(bool bAppendPort) const
{
	FString Text = FString::Printf(TEXT("%u.%u.%u.%u"), (Ip >> 24) & 255, (Ip >> 16) & 255, (Ip >> 8) & 255, Ip & 255);
	if (bAppendPort)
	{
		Text += FString::Printf(TEXT(":%d"), Port);
	}
	return Text;
}

bool FInternetAddr::IsValid() const
{
	return Ip != 0;
}

TSharedRef<FInternetAddr> FInternetAddr::Clone() const
{
	return MakeShareable(new FInternetAddr(*this));
}

bool FInternetAddr::operator==(const FInternetAddr& Other) const
{
	return Ip == Other.Ip && Port == Other.Port;
}
