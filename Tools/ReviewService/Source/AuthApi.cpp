/*
 * Serves the browser sign-in step and the exchange of a code for a session, which need no session,
 * and log-out, which does. The sign-in page issues a short-lived code bound to a PKCE challenge
 * and redirects to the loopback callback. The client then posts that code with its verifier and
 * gets a session id from the store. The sign-in mode in ControlState decides whether the page
 * approves or denies.
 */
#include "AuthApi.h"

#include "ControlState.h"
#include "ReviewStore.h"

#include <algorithm>

namespace OstraReview
{
	namespace
	{
		// Every page is sent with no-store and no-referrer, so the page that carries the redirect
		// is not cached and its address is not sent on as a Referer.
		void Page(httplib::Response& Response, int Status, const std::string& Text)
		{
			Response.status = Status;
			Response.set_header("Cache-Control", "no-store");
			Response.set_header("Referrer-Policy", "no-referrer");
			Response.set_content("<!doctype html><meta charset=\"utf-8\"><title>Ostra sign-in</title><p>" + Text +
			                         "</p>",
			                     "text/html; charset=utf-8");
		}

		bool IsChallenge(const std::string& Text)
		{
			// An S256 challenge is base64url of a SHA-256 digest; the range allows any RFC 7636 length.
			return Text.size() >= 43 && Text.size() <= 128 &&
			       std::all_of(Text.begin(), Text.end(),
			                   [](char C)
			                   { return std::isalnum(uint8_t(C)) || C == '-' || C == '_' || C == '.' || C == '~'; });
		}
	} // namespace

	bool AuthApi::HandlePublic(const ApiRequest& Request, httplib::Response& Response)
	{
		// Each matched path returns true even for a wrong verb, so the caller stops routing and
		// the 405 is sent.
		if (Request.Matches({"auth", "plugin_login"}))
		{
			if (Request.Http.method == "GET")
			{
				SignInPage(Request, Response);
			}
			else
			{
				ApiReply::Error(Response, 405, "method_not_allowed", "The sign-in page is read with GET.");
			}
			return true;
		}
		if (Request.Matches({"auth", "plugin_token"}))
		{
			if (Request.Http.method == "POST")
			{
				ExchangeCode(Request, Response);
			}
			else
			{
				ApiReply::Error(Response, 405, "method_not_allowed", "The code exchange is a POST.");
			}
			return true;
		}
		return false;
	}

	bool AuthApi::HandleSignedIn(const ApiRequest& Request, httplib::Response& Response)
	{
		if (!Request.Matches({"auth", "logout"}))
		{
			return false;
		}
		if (Request.Http.method != "POST")
		{
			ApiReply::Error(Response, 405, "method_not_allowed", "Log-out is a POST.");
			return true;
		}
		// The Authorization header is passed on as it is, and 204 follows whether or not a session
		// was ended.
		Store.EndSession(Request.Http.get_header_value("Authorization"));
		Response.status = 204;
		return true;
	}

	void AuthApi::SignInPage(const ApiRequest& Request, httplib::Response& Response)
	{
		const httplib::Request& Http = Request.Http;
		const std::string PortText = Http.get_param_value("port");
		const std::string Challenge = Http.get_param_value("challenge");
		char* End = nullptr;
		// strtol must consume the whole text: "80x" stops at "x" and fails the *End check. A port
		// of 0 or above 65535 is also refused.
		const long Port = PortText.empty() ? 0 : std::strtol(PortText.c_str(), &End, 10);
		// The state only has to be present; it may be empty, and it is echoed back
		// percent-encoded.
		if (PortText.empty() || *End != '\0' || Port < 1 || Port > 65535 || !IsChallenge(Challenge) ||
		    !Http.has_param("state"))
		{
			Page(Response, 400, "This sign-in link is not valid.");
			return;
		}

		// The browser only ever goes back to the loopback address, whatever the link says: the code must
		// never leave the machine.
		const std::string State = ApiReply::PercentEncode(Http.get_param_value("state"));
		std::string Target = "http://127.0.0.1:" + std::to_string(Port) + "/callback?";
		if (Control.SignInMode() == ESignInMode::Deny)
		{
			Target += "error=access_denied&state=" + State;
		}
		else
		{
			const std::string UserId = Store.DefaultUserId();
			const std::string Code =
			    UserId.empty() ? std::string()
			                   : Store.IssueSignInCode(UserId, Challenge, std::chrono::seconds(CodeLifetimeSeconds));
			// No default user and a code the store could not issue both end in this 503.
			if (Code.empty())
			{
				Page(Response, 503, "Sign-in is not available right now.");
				return;
			}
			Target += "code=" + ApiReply::PercentEncode(Code) + "&state=" + State;
		}
		Page(Response, 302, "Signing you in...");
		Response.set_header("Location", Target);
	}

	void AuthApi::ExchangeCode(const ApiRequest& Request, httplib::Response& Response)
	{
		nlohmann::json Body;
		if (!Request.JsonBody(Body, Response))
		{
			return;
		}
		const auto Text = [&Body](const char* Name)
		{
			const auto Found = Body.find(Name);
			// A missing or non-string member becomes an empty string, which is passed to the store
			// as it is.
			return Found != Body.end() && Found->is_string() ? Found->get<std::string>() : std::string();
		};
		std::string UserId;
		const ERedeemResult Result = Store.RedeemSignInCode(Text("code"), Text("code_verifier"), UserId);
		// Every result other than Redeemed gets the same invalid_grant reply, so a caller cannot
		// tell an expired code from a wrong verifier.
		if (Result != ERedeemResult::Redeemed)
		{
			ApiReply::Error(Response, 400, "invalid_grant", "The sign-in code is not valid.");
			return;
		}
		const std::string SessionId = Store.StartSession(UserId);
		if (SessionId.empty())
		{
			ApiReply::Error(Response, 503, "unavailable", "No session could be started.");
			return;
		}
		Response.set_header("Cache-Control", "no-store");
		ApiReply::Json(Response, 200, {{"session_id", SessionId}});
	}
} // namespace OstraReview
