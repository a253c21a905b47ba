#pragma once

#include "ApiRequest.h"

namespace OstraReview
{
	class ReviewStore;

	/** The REST endpoints of the catalogue: "me", projects, assets and versions. */
	class CatalogueApi
	{
	public:
		explicit CatalogueApi(ReviewStore& InStore) : Store(InStore) {}

		/** Answers a signed-in request under "/ostra/"; false when no endpoint of the catalogue matches its path. */
		bool Handle(const ApiRequest& Request, httplib::Response& Response);

	private:
		void Projects(const ApiRequest& Request, httplib::Response& Response);
		void Assets(const ApiRequest& Request, httplib::Response& Response);
		bool CanSeeOrganisation(const ApiRequest& Request, const std::string& OrganisationId) const;

		ReviewStore& Store;
	};
} // namespace OstraReview
