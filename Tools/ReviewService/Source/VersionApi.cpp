/*
 * Serves the version routes under an asset: staging a new version together with an upload grant,
 * renewing that grant, completing the version with its file list, and reading or replacing its
 * embed list. Handle claims a request only when its path matches one of these routes. It then
 * checks that the caller belongs to the asset's organisation and dispatches. Each store result is
 * mapped to a status and an error code. Grants come from the shared UploadGrants table, with the
 * lifetime and size limit that ControlState gives at the time of issue.
 */
#include "VersionApi.h"

#include "ControlState.h"
#include "RequestBodies.h"
#include "ReviewStore.h"
#include "UploadGrants.h"

namespace OstraReview
{
	bool VersionApi::Handle(const ApiRequest& Request, httplib::Response& Response)
	{
		const std::string& Method = Request.Http.method;
		// Only POST makes the versions collection a route of this class; any other verb there
		// makes Handle return false.
		const bool bStage = Request.Matches({"assets", "*", "versions"}) && Method == "POST";
		const bool bRenew = Request.Matches({"assets", "*", "versions", "*", "uploads"});
		const bool bComplete = Request.Matches({"assets", "*", "versions", "*", "complete"});
		const bool bEmbeds = Request.Matches({"assets", "*", "versions", "*", "embeds"});
		if (!bStage && !bRenew && !bComplete && !bEmbeds)
		{
			return false;
		}
		// Segments[1] is the asset id in every matched route. An unknown asset and one outside the
		// caller's organisations both get 404, so the reply does not tell them apart.
		const std::string OrganisationId = Store.OrganisationOfAsset(Request.Segments[1]);
		if (OrganisationId.empty() || !Store.IsMember(Request.UserId, OrganisationId))
		{
			ApiReply::Error(Response, 404, "not_found", "No such asset.");
			return true;
		}
		if (bStage)
		{
			Stage(Request, Response);
		}
		else if (bEmbeds)
		{
			EmbedList(Request, Response);
		}
		else if (Method != "POST")
		{
			ApiReply::Error(Response, 405, "method_not_allowed", "That verb is not served here.");
		}
		else if (bRenew)
		{
			Renew(Request, Response);
		}
		else
		{
			Complete(Request, Response);
		}
		return true;
	}

	nlohmann::json VersionApi::IssueGrant(const ApiRequest& Request, const std::string& AssetId,
	                                      const std::string& VersionId)
	{
		// The prefix, lifetime and size limit are read again on each issue, so a renewed grant
		// follows the current settings.
		const UploadGrant Grant =
		    Grants.Issue(AssetId, VersionId, Store.VersionStoragePrefix(AssetId, VersionId),
		                 std::chrono::seconds(Control.GrantLifetimeSeconds()), Control.GrantMaxBytes());
		return UploadGrants::ToJson(Grant, Request.BaseUrl);
	}

	void VersionApi::Stage(const ApiRequest& Request, httplib::Response& Response)
	{
		nlohmann::json Body;
		if (!Request.JsonBody(Body, Response))
		{
			return;
		}
		const std::string AssetId = Request.Segments[1];
		// A missing or non-string id is passed on as empty, and the result of StageVersion decides
		// the reply.
		const std::string VersionId =
		    Body.contains("id") && Body["id"].is_string() ? Body["id"].get<std::string>() : "";
		nlohmann::json Version;
		const ECreateResult Result = Store.StageVersion(AssetId, VersionId, Request.UserId, Version);
		switch (Result)
		{
		case ECreateResult::Created:
			// A grant is issued only after the version is created, so a conflict or a failure
			// hands out no grant.
			ApiReply::Json(Response, 201, {{"version", Version}, {"upload", IssueGrant(Request, AssetId, VersionId)}});
			break;
		case ECreateResult::Exists:
			ApiReply::Error(Response, 409, "conflict", "A version with this id exists already.");
			break;
		case ECreateResult::NotFound:
			ApiReply::Error(Response, 404, "not_found", "No such asset.");
			break;
		case ECreateResult::Invalid:
			ApiReply::Error(Response, 400, "bad_request", "The version id is not valid.");
			break;
		case ECreateResult::StorageFull:
		case ECreateResult::StorageFailed:
			ApiReply::StorageFailure(Response, Result == ECreateResult::StorageFull, "The version could not be saved.");
			break;
		}
	}

	void VersionApi::Renew(const ApiRequest& Request, httplib::Response& Response)
	{
		const std::string& AssetId = Request.Segments[1];
		const std::string& VersionId = Request.Segments[3];
		if (!Store.IsStaged(AssetId, VersionId))
		{
			// IsStaged is false both for an unknown version and for a completed one; a non-empty
			// storage prefix tells the two apart, giving 409 or 404.
			const bool bExists = !Store.VersionStoragePrefix(AssetId, VersionId).empty();
			ApiReply::Error(Response, bExists ? 409 : 404, bExists ? "conflict" : "not_found",
			                bExists ? "The version is complete already." : "No such version.");
			return;
		}
		ApiReply::Json(Response, 200, IssueGrant(Request, AssetId, VersionId));
	}

	void VersionApi::Complete(const ApiRequest& Request, httplib::Response& Response)
	{
		nlohmann::json Body;
		if (!Request.JsonBody(Body, Response))
		{
			return;
		}
		VersionFiles Files;
		std::string Error;
		if (!RequestBodies::ReadVersionFiles(Body, Files, Error))
		{
			ApiReply::Error(Response, 400, "bad_request", Error);
			return;
		}
		nlohmann::json Version;
		const ECompleteResult Result = Store.CompleteVersion(Request.Segments[1], Request.Segments[3], Files, Version);
		switch (Result)
		{
		case ECompleteResult::Completed:
			ApiReply::Json(Response, 200, Version);
			break;
		case ECompleteResult::AlreadyComplete:
			ApiReply::Error(Response, 409, "conflict", "The version is complete already.");
			break;
		case ECompleteResult::NotFound:
			ApiReply::Error(Response, 404, "not_found", "No such version.");
			break;
		case ECompleteResult::Invalid:
			ApiReply::Error(Response, 400, "bad_request", "The version's files are not described.");
			break;
		case ECompleteResult::StorageFull:
		case ECompleteResult::StorageFailed:
			// Both storage results share one reply, told apart only by whether the disk is full.
			ApiReply::StorageFailure(Response, Result == ECompleteResult::StorageFull,
			                         "The completion could not be saved: the version stays staged.");
			break;
		}
	}

	void VersionApi::EmbedList(const ApiRequest& Request, httplib::Response& Response)
	{
		const std::string& AssetId = Request.Segments[1];
		const std::string& VersionId = Request.Segments[3];
		// An empty storage prefix is taken to mean that no such version exists.
		if (Store.VersionStoragePrefix(AssetId, VersionId).empty())
		{
			ApiReply::Error(Response, 404, "not_found", "No such version.");
			return;
		}
		if (Request.Http.method == "GET")
		{
			ApiReply::Json(Response, 200, Store.Embeds(AssetId, VersionId));
			return;
		}
		if (Request.Http.method != "PUT")
		{
			ApiReply::Error(Response, 405, "method_not_allowed", "Embeds are read with GET and replaced with PUT.");
			return;
		}
		nlohmann::json Body;
		nlohmann::json List;
		if (!Request.JsonValue(Body, Response))
		{
			return;
		}
		if (!RequestBodies::ReadEmbeds(Body, List))
		{
			ApiReply::Error(Response, 400, "bad_request", "The embeds are not a list.");
			return;
		}
		// Results other than the two storage failures, NotFound included, fall through, and the
		// reply is the list read back from the store.
		const ECreateResult Result = Store.PutEmbeds(AssetId, VersionId, List);
		if (Result == ECreateResult::StorageFull || Result == ECreateResult::StorageFailed)
		{
			ApiReply::StorageFailure(Response, Result == ECreateResult::StorageFull, "The embeds could not be saved.");
			return;
		}
		ApiReply::Json(Response, 200, Store.Embeds(AssetId, VersionId));
	}
} // namespace OstraReview
