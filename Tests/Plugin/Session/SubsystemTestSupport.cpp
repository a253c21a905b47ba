/*
 * Gives the session tests a raw loopback socket client and two small parsers. LoopbackExchange is
 * the one client that ServiceControl, SignInScripted and PlayBrowserSignIn all build on: each
 * sends a single HTTP/1.1 request and reads until the peer closes. QueryValue pulls the port and
 * state out of the sign-in URL the editor launched, and JsonMember reads one string from a request
 * body. SignInScripted drives a whole sign-in against recorded HTTP: it sends the browser's
 * callback from a second thread while the game thread pumps, then answers the token request and
 * the user lookup in that order.
 */
#include "SubsystemTestSupport.h"

#include "GenericPlatform/GenericPlatformHttp.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace OstraSubsystemTest
{
	// Returns every byte the peer sent, headers included, or an empty string when connect fails;
	// it reads until the peer closes, an error occurs or 30 s pass with nothing received.
	std::string LoopbackExchange(int Port, const std::string& Request, int SilentMillis)
	{
		const int Fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_port = htons(uint16_t(Port));
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		// A listener that never answers must fail the test, not hang it.
		timeval ReceiveTimeout{};
		ReceiveTimeout.tv_sec = 30;
		setsockopt(Fd, SOL_SOCKET, SO_RCVTIMEO, &ReceiveTimeout, sizeof(ReceiveTimeout));
		if (connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0)
		{
			close(Fd);
			return std::string();
		}
		// SilentMillis holds the connection open without sending, like a client that connects and
		// says nothing.
		if (SilentMillis > 0)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(SilentMillis));
		}
		// An empty request sends nothing at all, so the peer sees a connection that stays silent.
		if (!Request.empty())
		{
			// MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE,
			// so a listener that already closed doesn't end the test process.
			send(Fd, Request.data(), Request.size(), MSG_NOSIGNAL);
		}
		std::string Answer;
		char Buffer[4096];
		for (;;)
		{
			const ssize_t Read = recv(Fd, Buffer, sizeof(Buffer), 0);
			// 0 means the peer closed, a negative value an error or the receive time-out; either
			// ends the answer.
			if (Read <= 0)
			{
				break;
			}
			Answer.append(Buffer, size_t(Read));
		}
		close(Fd);
		return Answer;
	}

	std::string ServiceControl(int Port, const std::string& Verb, const std::string& Path, const std::string& Body)
	{
		const std::string Reply = LoopbackExchange(
		    Port, Verb + " " + Path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
		              "Content-Length: " + std::to_string(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body);
		// The body starts after the first blank line, 4 bytes past where it is found; with no
		// blank line the result is empty.
		const size_t At = Reply.find("\r\n\r\n");
		return At == std::string::npos ? std::string() : Reply.substr(At + 4);
	}

	FString QueryValue(const FString& Url, const FString& Key)
	{
		FString Query;
		// Only the part after the first '?' is searched; a URL without one gives an empty value.
		if (!Url.Split(TEXT("?"), nullptr, &Query))
		{
			return FString();
		}
		TArray<FString> Pairs;
		Query.ParseIntoArray(Pairs, TEXT("&"));
		for (const FString& Pair : Pairs)
		{
			FString Name, Value;
			// Pairs without '=' are skipped and the first matching name wins, e.g. key state in
			// ?port=5&state=a%20b gives "a b" after decoding.
			if (Pair.Split(TEXT("="), &Name, &Value) && Name == Key)
			{
				return FGenericPlatformHttp::UrlDecode(Value);
			}
		}
		return FString();
	}

	FString JsonMember(const FString& Text, const FString& Name)
	{
		TSharedPtr<FJsonObject> Object;
		FString Value;
		// Empty when the text doesn't parse to a JSON object or the member can't be read as a
		// string.
		if (FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object) && Object.IsValid())
		{
			Object->TryGetStringField(Name, Value);
		}
		return Value;
	}

	bool SubsystemTest::SignInScripted(const FString& SessionId)
	{
		bool bDone = false, bResult = false;
		Subsystem->LoginAsync(
		    [&](bool bOk, FString)
		    {
			    bDone = true;
			    bResult = bOk;
		    });
		const TArray<FString> Urls = FHostBrowser::GetLaunchedUrls();
		// Fails early if LoginAsync launched no page or is not waiting for the browser.
		if (Urls.IsEmpty() || !Subsystem->IsLoginInProgress())
		{
			return false;
		}
		const int Port = FCString::Atoi(*QueryValue(Urls.Last(), TEXT("port")));
		const std::string Request =
		    "GET /callback?code=C&state=" + std::string(TCHAR_TO_UTF8(*QueryValue(Urls.Last(), TEXT("state")))) +
		    " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
		const int32 TokenIndex = FHostHttp::GetNumRecordedRequests();
		// The callback is sent from a second thread because the listener only answers while the
		// game thread pumps.
		std::thread Browser([Port, Request] { LoopbackExchange(Port, Request); });
		const bool bRedeemed = FHostHttp::PumpUntilRecorded(TokenIndex + 1);
		Browser.join();
		if (!bRedeemed)
		{
			return false;
		}
		// The token reply is answered first and the user lookup, recorded next at TokenIndex + 1,
		// second; the result is true only if the login callback has reported success by then.
		Answer(TokenIndex, 200, FString::Printf(TEXT("{\"session_id\": \"%s\"}"), *SessionId));
		Answer(TokenIndex + 1, 200, MeReply);
		return bDone && bResult;
	}
} // namespace OstraSubsystemTest

// The caller owns the returned thread and must join it before it is destroyed.
std::thread OstraSubsystemTest::PlayBrowserSignIn(int ServicePort, const FString& Url)
{
	// Keeps only the path from /ostra/ on, so the request goes to the local service whatever
	// origin the URL names.
	const std::string Target = TCHAR_TO_UTF8(*Url.RightChop(Url.Find(TEXT("/ostra/"))));
	return std::thread(
	    [ServicePort, Target]
	    {
		    const std::string Page = LoopbackExchange(
		        ServicePort, "GET " + Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
		    const size_t At = Page.find("Location: http://127.0.0.1:");
		    if (At == std::string::npos)
		    {
			    return;
		    }
		    const size_t PortStart = At + 27;
		    const size_t PathStart = Page.find('/', PortStart);
		    const int ListenerPort = std::stoi(Page.substr(PortStart, PathStart - PortStart));
		    const std::string Path = Page.substr(PathStart, Page.find("\r\n", PathStart) - PathStart);
		    // Follows the redirect to the listener's port and path, as a browser would.
		    LoopbackExchange(ListenerPort, "GET " + Path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
	    });
}
