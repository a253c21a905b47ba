/*
 * Lets tests and the demo steer the service: fault rules, the request log, refused releases,
 * sign-in and storage modes, sessions, upload grant limits, reviewer notes and shutdown. Handle
 * checks the routes in turn and returns at the first one that matches. Sessions and storage are
 * handled in methods of their own. A route whose body failed to parse already holds a 400, and the
 * 404 fallbacks leave it in place.
 */
#include "ControlApi.h"

#include "ControlState.h"
#include "FaultInjector.h"
#include "RequestBodies.h"
#include "RequestLog.h"
#include "ReviewStore.h"
#include "UploadGrants.h"

namespace OstraReview
{
	void ControlApi::Handle(const ApiRequest& Request, httplib::Response& Response)
	{
		const std::string& Method = Request.Http.method;
		nlohmann::json Body;
		if (Request.Matches({"faults"}))
		{
			if (Method == "GET")
			{
				ApiReply::Json(Response, 200, Faults.Describe());
			}
			else if (Method == "DELETE")
			{
				Faults.Clear();
				Response.status = 204;
			}
			else if (Method == "POST" && Request.JsonBody(Body, Response))
			{
				// A POST with a bad body keeps the 400 from JsonBody; a good one answers 201 with
				// Faults.Describe() after the rule is added.
				std::string Error;
				if (Faults.Add(Body, Error))
				{
					ApiReply::Json(Response, 201, Faults.Describe());
				}
				else
				{
					ApiReply::Error(Response, 400, "bad_request", Error);
				}
			}
			return;
		}
		if (Request.Matches({"requests"}))
		{
			if (Method == "DELETE")
			{
				Log.Clear();
				Response.status = 204;
			}
			else
			{
				// Any verb other than DELETE reads the log.
				ApiReply::Json(Response, 200, Log.Describe());
			}
			return;
		}
		if (Request.Matches({"releases"}))
		{
			if (Method == "PUT" && Request.JsonBody(Body, Response))
			{
				// A missing "refused" clears the set. Non-string entries are dropped and repeats
				// merge, so ["a", 1, "a"] stores {"a"}.
				const nlohmann::json Refused = Body.value("refused", nlohmann::json::array());
				std::set<std::string> Values;
				for (const nlohmann::json& Value : Refused)
				{
					if (Value.is_string())
					{
						Values.insert(Value.get<std::string>());
					}
				}
				Control.SetRefusedReleases(std::move(Values));
			}
			// Any verb other than PUT just reads the set; a PUT whose body failed to parse keeps
			// its 400.
			if (Response.status != 400)
			{
				ApiReply::Json(Response, 200, {{"refused", Control.RefusedReleases()}});
			}
			return;
		}
		// A sign_in request with another verb or a bad body falls through the checks below and
		// ends in a 404, or in its 400.
		if (Request.Matches({"sign_in"}) && Method == "PUT" && Request.JsonBody(Body, Response))
		{
			const std::string Mode = Body.value("mode", std::string());
			if (Mode != "approve" && Mode != "deny")
			{
				ApiReply::Error(Response, 400, "bad_request", "\"mode\" is \"approve\" or \"deny\".");
				return;
			}
			Control.SetSignInMode(Mode == "deny" ? ESignInMode::Deny : ESignInMode::Approve);
			ApiReply::Json(Response, 200, {{"mode", Mode}});
			return;
		}
		// Everything under sessions is decided by HandleSessions, which sends its own 404.
		if (!Request.Segments.empty() && Request.Segments[0] == "sessions")
		{
			HandleSessions(Request, Response);
			return;
		}
		if (HandleStorage(Request, Response))
		{
			return;
		}
		if (Request.Matches({"notes"}) && Method == "POST" && Request.JsonBody(Body, Response))
		{
			// A reviewer's note, as the web viewer would leave it on a version the plug-in published.
			nlohmann::json Note;
			const ECreateResult Result =
			    Store.AddNote(RequestBodies::Text(Body, "asset_id"), RequestBodies::Text(Body, "id"), Body, Note);
			if (Result == ECreateResult::Created)
			{
				ApiReply::Json(Response, 201, Note);
			}
			else if (Result == ECreateResult::Exists)
			{
				ApiReply::Error(Response, 409, "conflict", "A note with that id exists.");
			}
			else if (Result == ECreateResult::NotFound)
			{
				ApiReply::Error(Response, 404, "not_found", "No such asset or author.");
			}
			else if (Result == ECreateResult::StorageFull || Result == ECreateResult::StorageFailed)
			{
				ApiReply::StorageFailure(Response, Result == ECreateResult::StorageFull,
				                         "The note could not be saved.");
			}
			else
			{
				ApiReply::Error(Response, 400, "bad_request",
				                "Give \"id\", \"note_type\" \"comment\" or \"annotation\" and a \"meta_data\" object.");
			}
			return;
		}
		if (Request.Matches({"shutdown"}) && Method == "POST")
		{
			// 202 is set before the stop is requested, so the reply is already in place when
			// RequestStop runs.
			Response.status = 202;
			RequestStop();
			return;
		}
		// A 400 at this point can only come from the failed body read of a matched route, so it is
		// kept rather than replaced.
		if (Response.status != 400)
		{
			ApiReply::Error(Response, 404, "not_found", "No such control endpoint.");
		}
	}

	void ControlApi::HandleSessions(const ApiRequest& Request, httplib::Response& Response)
	{
		const std::string& Method = Request.Http.method;
		nlohmann::json Body;
		if (Request.Matches({"sessions"}) && Method == "POST" && Request.JsonBody(Body, Response))
		{
			// A session without the browser, for tests that start signed in.
			const std::string UserId = Body.value("user_id", Store.DefaultUserId());
			// user_id defaults to the store's default user; an unknown user gets 404 before any
			// session starts.
			if (!Store.FindUser(UserId))
			{
				ApiReply::Error(Response, 404, "not_found", "No such user.");
				return;
			}
			const std::string SessionId = Store.StartSession(UserId);
			if (SessionId.empty())
			{
				ApiReply::Error(Response, 503, "unavailable", "No session could be started.");
				return;
			}
			ApiReply::Json(Response, 201, {{"session_id", SessionId}, {"user_id", UserId}});
		}
		else if (Request.Matches({"sessions"}) && Method == "DELETE")
		{
			ApiReply::Json(Response, 200, {{"ended", Store.EndAllSessions()}});
		}
		else if (Request.Matches({"sessions", "end"}) && Method == "POST" && Request.JsonBody(Body, Response))
		{
			const bool bEnded = Store.EndSession(Body.value("session_id", std::string()));
			// Example: an unknown session id gives 404 with {"ended": 0}.
			ApiReply::Json(Response, bEnded ? 200 : 404, {{"ended", bEnded ? 1 : 0}});
		}
		else if (Response.status != 400)
		{
			ApiReply::Error(Response, 404, "not_found", "No such control endpoint.");
		}
	}

	bool ControlApi::HandleStorage(const ApiRequest& Request, httplib::Response& Response)
	{
		const std::string& Method = Request.Http.method;
		nlohmann::json Body;
		// Each matched route returns true even on a bad body or mode, so Handle goes no further.
		if (Request.Matches({"storage"}) && Method == "PUT")
		{
			if (Request.JsonBody(Body, Response))
			{
				const std::string Mode = Body.value("mode", std::string());
				if (Mode != "direct" && Mode != "redirect")
				{
					ApiReply::Error(Response, 400, "bad_request", "\"mode\" is \"direct\" or \"redirect\".");
					return true;
				}
				Control.SetStorageMode(Mode == "redirect" ? EStorageMode::Redirect : EStorageMode::Direct);
				ApiReply::Json(Response, 200, {{"mode", Mode}});
			}
			return true;
		}
		if (Request.Matches({"grants"}) && Method == "PUT")
		{
			if (Request.JsonBody(Body, Response))
			{
				const bool bLifetime = Body.contains("lifetime_seconds");
				const bool bMaxBytes = Body.contains("max_bytes");
				int64_t Seconds = 0;
				int64_t MaxBytes = 0;
				// At least one of the two keys must be given. RequestBodies::Integer checks
				// seconds against 1..INT32_MAX and bytes against 1..INT64_MAX, and any failure
				// gives one 400.
				if ((!bLifetime && !bMaxBytes) ||
				    !RequestBodies::Integer(Body, "lifetime_seconds", 1, INT32_MAX, 1, Seconds) ||
				    !RequestBodies::Integer(Body, "max_bytes", 1, INT64_MAX, 1, MaxBytes))
				{
					ApiReply::Error(Response, 400, "bad_request",
					                "Give \"lifetime_seconds\" or \"max_bytes\", each at least 1.");
					return true;
				}
				// Only the keys that are given are applied: {"max_bytes": 1024} changes the byte
				// cap and keeps the lifetime, and the reply shows both values. The INT32_MAX bound
				// keeps the int conversion exact.
				if (bLifetime)
				{
					Control.SetGrantLifetimeSeconds(int(Seconds));
				}
				if (bMaxBytes)
				{
					Control.SetGrantMaxBytes(static_cast<uint64_t>(MaxBytes));
				}
				ApiReply::Json(
				    Response, 200,
				    {{"lifetime_seconds", Control.GrantLifetimeSeconds()}, {"max_bytes", Control.GrantMaxBytes()}});
			}
			return true;
		}
		if (Request.Matches({"grants", "expire"}) && Method == "POST")
		{
			// The reply carries the result of ExpireAll as "expired".
			ApiReply::Json(Response, 200, {{"expired", Grants.ExpireAll()}});
			return true;
		}
		return false;
	}
} // namespace OstraReview
