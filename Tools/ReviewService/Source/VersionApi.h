#pragma once

#include "ApiRequest.h"

namespace OstraReview
{
	class ControlState;
	class ReviewStore;
	class UploadGrants;

	/** The publishing endpoints of a version: staging with its upload grant, grant renewal, completion, embeds. */
	class VersionApi
	{
	public:
		VersionApi(ReviewStore& InStore, UploadGrants& InGrants, ControlState& InControl)
		    : Store(InStore), Grants(InGrants), Control(InControl)
		{
		}

		/** Answers a signed-in request under "/ostra/"; false when no publishing endpoint matches. */
		bool Handle(const ApiRequest& Request, httplib::Response& Response);

	private:
		void Stage(const ApiRequest& Request, httplib::Response& Response);
		void Renew(const ApiRequest& Request, httplib::Response& Response);
		void Complete(const ApiRequest& Request, httplib::Response& Response);
		void EmbedList(const ApiRequest& Request, httplib::Response& Response);
		nlohmann::json IssueGrant(const ApiRequest& Request, const std::string& AssetId, const std::string& VersionId);

		ReviewStore& Store;
		UploadGrants& Grants;
		ControlState& Control;
	};
} // namespace OstraReview
