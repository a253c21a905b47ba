#include "NotesApi.h"

#include "Paging.h"
#include "ReviewStore.h"

namespace OstraReview
{
	namespace
	{
		std::string TextMember(const nlohmann::json& Body, const char* Name)
		{
			const auto Found = Body.find(Name);
			return Found != Body.end() && Found->is_string() ? Found->get<std::string>() : std::string();
		}
	} // namespace

	bool NotesApi::Handle(const ApiRequest& Request, httplib::Response& Response)
	{
		const bool bAssetNotes = Request.Matches({"assets", "*", "notes"});
		const bool bReplies = Request.Matches({"notes", "*", "replies"});
		const bool bNote = Request.Matches({"notes", "*"});
		if (!bAssetNotes && !bReplies && !bNote)
		{
			return false;
		}
		const std::string AssetId = bAssetNotes ? Request.Segments[1] : Store.AssetOfNote(Request.Segments[1]);
		const std::string OrganisationId = AssetId.empty() ? std::string() : Store.OrganisationOfAsset(AssetId);
		if (OrganisationId.empty() || !Store.IsMember(Request.UserId, OrganisationId))
		{
			ApiReply::Error(Response, 404, "not_found", "No such item.");
		}
		else if (bAssetNotes && Request.Http.method == "GET")
		{
			Paging::Reply(Store.ListNotes(AssetId), Request.Http, Response);
		}
		else if (bReplies)
		{
			Replies(Request, Response);
		}
		else if (bNote && Request.Http.method == "PATCH")
		{
			ChangeStatus(Request, Response);
		}
		else
		{
			ApiReply::Error(Response, 405, "method_not_allowed", "That verb is not served here.");
		}
		return true;
	}

	void NotesApi::Replies(const ApiRequest& Request, httplib::Response& Response)
	{
		const std::string& NoteId = Request.Segments[1];
		if (Request.Http.method == "GET")
		{
			Paging::Reply(Store.ListReplies(NoteId), Request.Http, Response);
			return;
		}
		nlohmann::json Body;
		if (Request.Http.method != "POST")
		{
			ApiReply::Error(Response, 405, "method_not_allowed", "Replies are listed with GET and added with POST.");
			return;
		}
		if (!Request.JsonBody(Body, Response))
		{
			return;
		}
		nlohmann::json Reply;
		const ECreateResult Result =
		    Store.AddReply(NoteId, TextMember(Body, "id"), TextMember(Body, "body"), Request.UserId, Reply);
		switch (Result)
		{
		case ECreateResult::Created:
			ApiReply::Json(Response, 201, Reply);
			break;
		case ECreateResult::Exists:
			ApiReply::Error(Response, 409, "conflict", "A reply with this id exists already.");
			break;
		case ECreateResult::NotFound:
			ApiReply::Error(Response, 404, "not_found", "No such note.");
			break;
		case ECreateResult::Invalid:
			ApiReply::Error(Response, 400, "bad_request",
			                "The reply needs an id and a text, and legacy notes take none.");
			break;
		case ECreateResult::StorageFull:
		case ECreateResult::StorageFailed:
			ApiReply::StorageFailure(Response, Result == ECreateResult::StorageFull, "The reply could not be saved.");
			break;
		}
	}

	void NotesApi::ChangeStatus(const ApiRequest& Request, httplib::Response& Response)
	{
		nlohmann::json Body;
		if (!Request.JsonBody(Body, Response))
		{
			return;
		}
		nlohmann::json Note;
		const ECreateResult Result = Store.SetNoteStatus(Request.Segments[1], TextMember(Body, "status"), Note);
		if (Result == ECreateResult::Created)
		{
			ApiReply::Json(Response, 200, Note);
		}
		else if (Result == ECreateResult::NotFound)
		{
			ApiReply::Error(Response, 404, "not_found", "No such note.");
		}
		else if (Result == ECreateResult::StorageFull || Result == ECreateResult::StorageFailed)
		{
			ApiReply::StorageFailure(Response, Result == ECreateResult::StorageFull, "The note could not be saved.");
		}
		else
		{
			ApiReply::Error(Response, 400, "bad_request", "\"status\" is \"open\" or \"resolved\".");
		}
	}
} // namespace OstraReview
