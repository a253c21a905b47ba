/*
 * Routes signed-in catalogue requests to projects, assets and versions, and guards each one by
 * whether the caller belongs to the organisation that owns it. Handle picks a branch by segment
 * pattern. Projects and Assets then tell their two URL forms apart by the first segment. Listings
 * go through Paging, and creations go through ReplyCreated, which maps each store result to one
 * status.
 */
#include "CatalogueApi.h"

#include "Paging.h"
#include "ReviewStore.h"

namespace OstraReview
{
	namespace
	{
		void NotFound(httplib::Response& Response)
		{
			ApiReply::Error(Response, 404, "not_found", "No such item.");
		}

		void MethodNotAllowed(httplib::Response& Response)
		{
			ApiReply::Error(Response, 405, "method_not_allowed", "That verb is not served here.");
		}

		// An absent or non-string member reads as an empty string, and the store is left to judge
		// it.
		std::string TextMember(const nlohmann::json& Body, const char* Name)
		{
			const auto Found = Body.find(Name);
			return Found != Body.end() && Found->is_string() ? Found->get<std::string>() : std::string();
		}

		// Maps each create result: 201 with the new item, 409 for a duplicate id, 404, 400, or a
		// 507/500 storage failure.
		void ReplyCreated(ECreateResult Result, const nlohmann::json& Created, httplib::Response& Response)
		{
			switch (Result)
			{
			case ECreateResult::Created:
				ApiReply::Json(Response, 201, Created);
				break;
			case ECreateResult::Exists:
				ApiReply::Error(Response, 409, "conflict", "An item with this id exists already.");
				break;
			case ECreateResult::NotFound:
				NotFound(Response);
				break;
			case ECreateResult::Invalid:
				ApiReply::Error(Response, 400, "bad_request", "The item's id, name or type is not valid.");
				break;
			case ECreateResult::StorageFull:
			case ECreateResult::StorageFailed:
				ApiReply::StorageFailure(Response, Result == ECreateResult::StorageFull,
				                         "The item could not be saved.");
				break;
			}
		}
	} // namespace

	bool CatalogueApi::CanSeeOrganisation(const ApiRequest& Request, const std::string& OrganisationId) const
	{
		// An empty id is never visible, so a missing item and an item of another organisation both
		// give the caller the same 404.
		return !OrganisationId.empty() && Store.IsMember(Request.UserId, OrganisationId);
	}

	bool CatalogueApi::Handle(const ApiRequest& Request, httplib::Response& Response)
	{
		const std::string& Method = Request.Http.method;
		if (Request.Matches({"me"}))
		{
			if (Method != "GET")
			{
				MethodNotAllowed(Response);
				return true;
			}
			// A null JSON value from the store is answered as an unknown user.
			const nlohmann::json Me = Store.Me(Request.UserId);
			if (Me.is_null())
			{
				NotFound(Response);
				return true;
			}
			ApiReply::Json(Response, 200, Me);
			return true;
		}
		if (Request.Matches({"organisations", "*", "projects"}) || Request.Matches({"projects", "*"}))
		{
			Projects(Request, Response);
			return true;
		}
		if (Request.Matches({"projects", "*", "assets"}) || Request.Matches({"assets", "*"}) ||
		    Request.Matches({"assets", "*", "versions"}) || Request.Matches({"assets", "*", "versions", "*"}))
		{
			// Anything under assets is routed here, including verbs that Assets then refuses.
			Assets(Request, Response);
			return true;
		}
		return false;
	}

	void CatalogueApi::Projects(const ApiRequest& Request, httplib::Response& Response)
	{
		const std::string& Method = Request.Http.method;
		// Two URL forms share this method: projects/<id> reads one project, and
		// organisations/<id>/projects lists or creates projects.
		if (Request.Segments[0] == "projects")
		{
			// The project is looked up before the verb check, and a wrong verb still gets 405
			// rather than 404.
			const std::optional<nlohmann::json> Project = Store.FindProject(Request.Segments[1]);
			if (Method != "GET")
			{
				MethodNotAllowed(Response);
			}
			else if (!Project || !CanSeeOrganisation(Request, Project->value("organisation_id", std::string())))
			{
				NotFound(Response);
			}
			else
			{
				ApiReply::Json(Response, 200, *Project);
			}
			return;
		}

		const std::string& OrganisationId = Request.Segments[1];
		if (!CanSeeOrganisation(Request, OrganisationId))
		{
			NotFound(Response);
			return;
		}
		if (Method == "GET")
		{
			// A status parameter given as empty and no parameter at all both pass an empty text.
			const std::string Status = Request.Http.has_param("status") ? Request.Http.get_param_value("status") : "";
			Paging::Reply(Store.ListProjects(OrganisationId, Status), Request.Http, Response);
		}
		else if (Method == "POST")
		{
			nlohmann::json Body;
			nlohmann::json Created;
			if (Request.JsonBody(Body, Response))
			{
				const ECreateResult Result =
				    Store.CreateProject(OrganisationId, TextMember(Body, "id"), TextMember(Body, "name"), Created);
				ReplyCreated(Result, Created, Response);
			}
		}
		else
		{
			MethodNotAllowed(Response);
		}
	}

	void CatalogueApi::Assets(const ApiRequest& Request, httplib::Response& Response)
	{
		const std::string& Method = Request.Http.method;
		const std::vector<std::string>& Segments = Request.Segments;
		if (Segments[0] == "projects")
		{
			// For projects/<id>/assets, membership is checked through the project's organisation
			// before the verb, so a hidden project answers 404 to every verb.
			if (!CanSeeOrganisation(Request, Store.OrganisationOfProject(Segments[1])))
			{
				NotFound(Response);
			}
			else if (Method == "GET")
			{
				Paging::Reply(Store.ListAssets(Segments[1]), Request.Http, Response);
			}
			else if (Method == "POST")
			{
				nlohmann::json Body;
				nlohmann::json Created;
				if (Request.JsonBody(Body, Response))
				{
					const ECreateResult Result =
					    Store.CreateAsset(Segments[1], TextMember(Body, "id"), TextMember(Body, "name"),
					                      TextMember(Body, "type"), Created);
					ReplyCreated(Result, Created, Response);
				}
			}
			else
			{
				MethodNotAllowed(Response);
			}
			return;
		}

		const std::string& AssetId = Segments[1];
		// The remaining forms are assets/<id>, assets/<id>/versions and
		// assets/<id>/versions/<version>, which the code below tells apart by a segment count of
		// 2, 3 or 4.
		if (!CanSeeOrganisation(Request, Store.OrganisationOfAsset(AssetId)))
		{
			NotFound(Response);
			return;
		}
		if (Method != "GET")
		{
			// Staging, grants and completion of versions belong to the upload endpoints.
			MethodNotAllowed(Response);
			return;
		}
		if (Segments.size() == 2)
		{
			ApiReply::Json(Response, 200, *Store.FindAsset(AssetId));
		}
		else if (Segments.size() == 3)
		{
			Paging::Reply(Store.ListVersions(AssetId), Request.Http, Response);
		}
		else if (const std::optional<nlohmann::json> Version = Store.FindVersion(AssetId, Segments[3]))
		{
			// This is the four-segment form; a version id that this asset does not have gets the
			// 404 below.
			ApiReply::Json(Response, 200, *Version);
		}
		else
		{
			NotFound(Response);
		}
	}
} // namespace OstraReview
