// Internet addresses and endpoints: text forms and conversions; what makes sockets and addresses.

#include "Common/TcpSocketBuilder.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "SocketSubsystem.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

TEST(SocketAddressTest, AddressesAndEndpointsReadAndWriteTheirTextForms)
{
	// The four-octet constructor and the loopback constant name the same address.
	EXPECT_EQ(FIPv4Address(127, 0, 0, 1), FIPv4Address::InternalLoopback);
	// Value holds the first octet in the top byte, so 127 becomes 0x7F in the top byte.
	EXPECT_EQ(FIPv4Address(127, 0, 0, 1).Value, 0x7F000001u);
	EXPECT_EQ(FIPv4Address::Any.ToString(), TEXT("0.0.0.0"));
	EXPECT_EQ(FIPv4Endpoint(FIPv4Address(10, 1, 2, 254), 8080).ToString(), TEXT("10.1.2.254:8080"));

	struct FCase
	{
		const TCHAR* Text;
		bool bAddress;
		bool bEndpoint;
	};
	// Each string is tried both as a bare address and as an endpoint. 256 is out of range for an
	// octet and 65536 for a port. An empty port or a host name parses as neither.
	const FCase Cases[] = {
	    {TEXT("192.168.0.1"), true, false},    {TEXT("192.168.0.1:65535"), false, true},
	    {TEXT("192.168.0.256"), false, false}, {TEXT("localhost"), false, false},
	    {TEXT("1.2.3.4:65536"), false, false}, {TEXT("1.2.3.4:"), false, false},
	};
	for (const FCase& Case : Cases)
	{
		// Starts from an unrelated value, so the round-trip check holds only when Parse wrote the
		// address.
		FIPv4Address Address(9, 9, 9, 9);
		EXPECT_EQ(FIPv4Address::Parse(Case.Text, Address), Case.bAddress) << Case.Text;
		// A parsed address must print back as exactly the text it came from.
		EXPECT_EQ(Address.ToString() == Case.Text, Case.bAddress) << Case.Text;
		FIPv4Endpoint Endpoint;
		EXPECT_EQ(FIPv4Endpoint::Parse(Case.Text, Endpoint), Case.bEndpoint) << Case.Text;
		EXPECT_EQ(Endpoint.ToString() == Case.Text, Case.bEndpoint) << Case.Text;
	}
}

TEST(SocketAddressTest, InternetAddrRoundTripsThroughAnEndpoint)
{
	// A fresh address from the subsystem starts invalid.
	TSharedRef<FInternetAddr> Addr = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	EXPECT_FALSE(Addr->IsValid());
	bool bValid = false;
	// SetIp takes an address with a port and reports success through bValid, not through a return
	// value.
	Addr->SetIp(TEXT("127.0.0.1:4242"), bValid);
	ASSERT_TRUE(bValid);
	EXPECT_EQ(Addr->GetPort(), 4242);
	EXPECT_EQ(Addr->ToString(true), TEXT("127.0.0.1:4242"));
	// Builds the endpoint from the subsystem address.
	const FIPv4Endpoint Endpoint{TSharedPtr<FInternetAddr>(Addr)};
	EXPECT_EQ(Endpoint, FIPv4Endpoint(FIPv4Address::InternalLoopback, 4242));
	// Converting the endpoint back gives an address equal to the one it came from.
	EXPECT_TRUE(*Endpoint.ToInternetAddr() == *Addr);
	Addr->SetIp(TEXT("not an address"), bValid);
	EXPECT_FALSE(bValid);
	EXPECT_EQ(Addr->ToString(true), TEXT("127.0.0.1:4242")) << "a failed parse leaves the address as it was";
}

// As in the engine, addresses and sockets are the subsystem's own kinds: code asks the subsystem for them
// (or Clones an address) and cannot make one itself; the socket queries are not const.
TEST(SocketAddressTest, AddressesAndSocketsComeOnlyFromTheSubsystem)
{
	// Each static_assert is checked at compile time, so a type change that allows one of these
	// breaks the build, not a test run.
	static_assert(!std::is_default_constructible_v<ISocketSubsystem>);
	static_assert(!std::is_copy_constructible_v<ISocketSubsystem>);
	static_assert(!std::is_default_constructible_v<FInternetAddr>);
	static_assert(!std::is_copy_constructible_v<FInternetAddr>);
	static_assert(!std::is_constructible_v<FSocket, int, ESocketType, const FString&>);
	static_assert(!std::is_invocable_v<decltype(&FSocket::GetPortNo), const FSocket&>);
	static_assert(!std::is_invocable_v<decltype(&FSocket::GetAddress), const FSocket&, FInternetAddr&>);
	// Clone works on a const address and hands back a new shared reference.
	static_assert(std::is_same_v<decltype(std::declval<const FInternetAddr&>().Clone()), TSharedRef<FInternetAddr>>);
	// The builder's steps return a copy, so a chain on a named builder only sets its first step there.
	static_assert(std::is_same_v<decltype(std::declval<FTcpSocketBuilder&>().BoundToPort(0)), FTcpSocketBuilder>);
	static_assert(std::is_same_v<decltype(std::declval<FTcpSocketBuilder&>().Listening(1)), FTcpSocketBuilder>);

	const TSharedRef<FInternetAddr> Addr = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	Addr->SetLoopbackAddress();
	Addr->SetPort(4242);
	// Changing the copy's port leaves the original at 4242, so Clone made a separate object.
	const TSharedRef<FInternetAddr> Copy = Addr->Clone();
	EXPECT_TRUE(*Copy == *Addr);
	Copy->SetPort(4243);
	EXPECT_EQ(Addr->GetPort(), 4242);
}
