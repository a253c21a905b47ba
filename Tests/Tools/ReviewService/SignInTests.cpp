// The browser sign-in as the service sees it: the sign-in page's redirect to the loopback listener, the PKCE
// exchange of the code for a session, log-out, and the 401 and 426 answers.

#include "ApiRequest.h"
#include "ReviewServiceFixture.h"
#include "ServiceCrypto.h"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using nlohmann::json;
using OstraReview::ServiceCrypto;

namespace
{
	// The verifier and challenge example of RFC 7636, appendix B.
	const std::string Verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
	// The test ChallengeOfTheStandardsExample checks that this is the base64url form of the
	// SHA-256 of Verifier.
	const std::string Challenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";

	// Drives the sign-in flow against the fixture's server with the fixed verifier and challenge
	// above.
	class SignInTest : public ReviewServiceTest
	{
	protected:
		/**
		 * Opens the sign-in page as a browser would and returns the redirect's Location exactly as sent (empty
		 * when none). Read off the socket: httplib's client hands the Location header over decoded.
		 */
		std::string OpenSignInPage(const std::string& Query, int* OutStatus = nullptr) const
		{
			// Status 0 remains when the connection fails or the reply does not start with
			// "HTTP/1.1 ".
			if (OutStatus)
			{
				*OutStatus = 0;
			}
			const int Socket = socket(AF_INET, SOCK_STREAM, 0);
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_port = htons(uint16_t(Server->Port()));
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			std::string Reply;
			// If the connection fails, Reply stays empty and the method returns an empty string.
			if (connect(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0)
			{
				// "Connection: close" makes the server close the socket after its reply, which is
				// what ends the read loop below.
				const std::string Request = "GET /ostra/auth/plugin_login?" + Query +
				                            " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
				send(Socket, Request.data(), Request.size(), 0);
				char Buffer[4096];
				// Reads until recv returns 0 when the peer closes, or a negative value on error.
				for (ssize_t Count; (Count = recv(Socket, Buffer, sizeof(Buffer), 0)) > 0;)
				{
					Reply.append(Buffer, size_t(Count));
				}
			}
			close(Socket);
			// The status number starts right after the nine characters of "HTTP/1.1 ", and atoi
			// stops at the space that follows it.
			if (OutStatus && Reply.rfind("HTTP/1.1 ", 0) == 0)
			{
				*OutStatus = std::atoi(Reply.c_str() + 9);
			}
			// The header is matched with exactly this case and spacing, so a server sending
			// "location:" would make this return empty.
			const size_t Header = Reply.find("\r\nLocation: ");
			if (Header == std::string::npos)
			{
				return std::string();
			}
			// 12 is the length of "\r\nLocation: ", so Start points at the header's value.
			const size_t Start = Header + 12;
			return Reply.substr(Start, Reply.find("\r\n", Start) - Start);
		}

		/** The decoded value of a query parameter of a URL. */
		static std::string QueryValue(const std::string& Url, const std::string& Name)
		{
			const size_t Start = Url.find((Url.find('?' + Name + '=') != std::string::npos ? "?" : "&") + Name + "=");
			if (Start == std::string::npos)
			{
				return std::string();
			}
			// Adds two, one for the leading "?" or "&" and one for "=", so the value runs from
			// there to the next "&" or to the end of the URL.
			const size_t ValueStart = Start + Name.size() + 2;
			std::string Decoded;
			OstraReview::ApiReply::PercentDecode(Url.substr(ValueStart, Url.find('&', ValueStart) - ValueStart),
			                                     Decoded);
			return Decoded;
		}

		// A new code is issued on each call, redirected to port 49152 with the fixed challenge,
		// and an empty string is returned when no redirect came.
		std::string SignInCode(const std::string& State = "st4te") const
		{
			const std::string Location = OpenSignInPage("port=49152&challenge=" + Challenge +
			                                            "&state=" + OstraReview::ApiReply::PercentEncode(State));
			return QueryValue(Location, "code");
		}

		std::pair<int, json> Exchange(const std::string& Code, const std::string& CodeVerifier) const
		{
			// The exchange carries neither a session nor a plug-in release header.
			return Send("POST", "/ostra/auth/plugin_token", {{"code", Code}, {"code_verifier", CodeVerifier}});
		}
	};

	TEST_F(SignInTest, ChallengeOfTheStandardsExample)
	{
		EXPECT_EQ(ServiceCrypto::Base64Url(ServiceCrypto::Sha256(Verifier)), Challenge);
	}

	TEST_F(SignInTest, SignInPageRedirectsToTheLoopbackPortWithCodeAndState)
	{
		int Status = 0;
		// The state holds "&", "=", "/" and "+" to show it is percent-encoded in the redirect and
		// comes back unchanged after decoding.
		const std::string State = "a&b=c/d+e";
		const std::string Location = OpenSignInPage(
		    "port=49152&challenge=" + Challenge + "&state=" + OstraReview::ApiReply::PercentEncode(State), &Status);
		EXPECT_EQ(Status, 302);
		EXPECT_EQ(Location.rfind("http://127.0.0.1:49152/", 0), 0u) << Location;
		EXPECT_EQ(QueryValue(Location, "state"), State) << Location;
		EXPECT_EQ(QueryValue(Location, "code").size(), 43u);
	}

	TEST_F(SignInTest, CodeIsRedeemedOnceAndOnlyWithItsVerifier)
	{
		struct FCase
		{
			const char* Name;
			std::string Verifier;
			int FirstStatus;
		};
		// Each case has the first exchange's expected status; the wrong verifier has the same
		// length as the right one but differs in content.
		const FCase Cases[] = {
		    {"right verifier", Verifier, 200},
		    {"wrong verifier", Verifier.substr(1) + "x", 400},
		    {"the challenge itself", Challenge, 400},
		    {"empty verifier", "", 400},
		};
		for (const FCase& Case : Cases)
		{
			// Every case takes a fresh code, because each code can be tried only once.
			const std::string Code = SignInCode();
			ASSERT_FALSE(Code.empty());
			const auto [Status, Reply] = Exchange(Code, Case.Verifier);
			EXPECT_EQ(Status, Case.FirstStatus) << Case.Name;
			if (Status == 200)
			{
				const std::string Session = Reply["session_id"].get<std::string>();
				EXPECT_EQ(Send("GET", "/ostra/me", nullptr, Auth(Session)).first, 200) << Case.Name;
			}
			// Any attempt uses the code up, so a second one fails even with the right verifier.
			EXPECT_EQ(Exchange(Code, Verifier).first, 400) << Case.Name;
		}
		EXPECT_EQ(Exchange("never-issued", Verifier).first, 400);
		// A body that is a JSON string rather than an object is refused.
		EXPECT_EQ(Send("POST", "/ostra/auth/plugin_token", "not an object").first, 400);
	}

	TEST_F(SignInTest, BadSignInLinksAreRefusedWithoutARedirect)
	{
		const std::string Good = "&challenge=" + Challenge + "&state=s";
		// The cases are, in order: port 0, port 65536, a non-numeric port, no port, a short
		// challenge, no state, and a challenge whose last character is a percent-encoded "/".
		for (const std::string& Query :
		     std::vector<std::string>{"port=0" + Good, "port=65536" + Good, "port=12ab" + Good, Good.substr(1),
		                              "port=5000&challenge=short&state=s", "port=5000&challenge=" + Challenge,
		                              "port=5000&challenge=" + Challenge.substr(0, 42) + "%2F&state=s"})
		{
			int Status = 0;
			EXPECT_TRUE(OpenSignInPage(Query, &Status).empty()) << Query;
			EXPECT_EQ(Status, 400) << Query;
		}
	}

	TEST_F(SignInTest, ADeniedSignInSendsTheBrowserBackWithAnError)
	{
		// The control endpoint is called without a session and switches the sign-in page to
		// refusing.
		ASSERT_EQ(Send("PUT", "/_control/sign_in", {{"mode", "deny"}}).first, 200);
		const std::string Location = OpenSignInPage("port=40000&challenge=" + Challenge + "&state=xyz");
		EXPECT_EQ(QueryValue(Location, "error"), "access_denied");
		EXPECT_EQ(QueryValue(Location, "state"), "xyz");
		EXPECT_TRUE(QueryValue(Location, "code").empty());
	}

	TEST_F(SignInTest, UnknownEndedAndLoggedOutSessionsGet401)
	{
		const std::string Ended = Server->Store().StartSession("u-demo");
		ASSERT_EQ(Send("POST", "/_control/sessions/end", {{"session_id", Ended}}).first, 200);
		const std::string LoggedOut = Server->Store().StartSession("u-demo");
		// Logging out answers 204 and ends only the LoggedOut session.
		ASSERT_EQ(Send("POST", "/ostra/auth/logout", json::object(), Auth(LoggedOut)).first, 204);

		struct FCase
		{
			const char* Name;
			httplib::Headers Headers;
		};
		const FCase Cases[] = {
		    {"no header", {}},
		    {"unknown session", {{"Authorization", "not-a-session"}}},
		    {"scheme word in front", {{"Authorization", "Bearer " + SessionId}}},
		    {"ended by control", {{"Authorization", Ended}}},
		    {"logged out", {{"Authorization", LoggedOut}}},
		};
		for (const FCase& Case : Cases)
		{
			for (const char* Target : {"/ostra/me", "/ostra/organisations/org-demo/projects", "/ostra/auth/logout"})
			{
				const std::string Method = std::string(Target) == "/ostra/auth/logout" ? "POST" : "GET";
				// Logout itself also answers 401 to a missing or dead session, and it gets an
				// empty object as body the way a real logout does.
				EXPECT_EQ(Send(Method, Target, Method == "POST" ? json::object() : json(), Case.Headers).first, 401)
				    << Case.Name << " " << Target;
			}
		}
		EXPECT_EQ(SendSignedIn("GET", "/ostra/me").first, 200) << "other sessions live on";
		// Ending all sessions through control also ends the fixture's own session.
		ASSERT_EQ(Send("DELETE", "/_control/sessions").first, 200);
		EXPECT_EQ(SendSignedIn("GET", "/ostra/me").first, 401);
	}

	TEST_F(SignInTest, RefusedReleasesGet426WhetherSignedInOrNot)
	{
		ASSERT_EQ(Send("PUT", "/_control/releases", {{"refused", {"unreal/0.3.2"}}}).first, 200);
		// The refused release is sent here without any Authorization header.
		const httplib::Headers Old = {{"X-Ostra-Plugin", "unreal/0.3.2"}};
		EXPECT_EQ(SendSignedIn("GET", "/ostra/me").first, 426);
		EXPECT_EQ(Send("GET", "/ostra/me", nullptr, Old).first, 426);
		// A refused release is turned away with 426 before the code is even looked at.
		EXPECT_EQ(Send("POST", "/ostra/auth/plugin_token", {{"code", "c"}, {"code_verifier", Verifier}}, Old).first,
		          426);
		// The same session with a release that is not on the list still gets through.
		EXPECT_EQ(
		    Send("GET", "/ostra/me", nullptr, {{"Authorization", SessionId}, {"X-Ostra-Plugin", "unreal/0.4.0"}}).first,
		    200);

		// An empty list lifts the refusal for the release that Auth sends.
		ASSERT_EQ(Send("PUT", "/_control/releases", {{"refused", json::array()}}).first, 200);
		EXPECT_EQ(SendSignedIn("GET", "/ostra/me").first, 200);
	}

	TEST_F(SignInTest, SessionsAreNotKeptInClear)
	{
		std::error_code Error;
		// The error_code form of the iterator ends the walk rather than throwing when the folder
		// cannot be read.
		for (const auto& Item : std::filesystem::recursive_directory_iterator(DataFolder, Error))
		{
			// The session id may appear in no file name or folder name, nor in the text of any
			// regular file.
			EXPECT_EQ(Item.path().string().find(SessionId), std::string::npos);
			if (Item.is_regular_file())
			{
				std::ifstream Stream(Item.path());
				const std::string Text((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
				EXPECT_EQ(Text.find(SessionId), std::string::npos) << Item.path();
			}
		}
	}
} // namespace
