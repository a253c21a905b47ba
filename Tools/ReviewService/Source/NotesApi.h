#pragma once

#include "ApiRequest.h"

namespace OstraReview
{
	class ReviewStore;

	/** The review notes of assets: note lists, replies, and status changes. */
	class NotesApi
	{
	public:
		explicit NotesApi(ReviewStore& InStore) : Store(InStore) {}

		/** Answers a signed-in request under "/ostra/"; false when no notes endpoint matches its path. */
		bool Handle(const ApiRequest& Request, httplib::Response& Response);

	private:
		void Replies(const ApiRequest& Request, httplib::Response& Response);
		void ChangeStatus(const ApiRequest& Request, httplib::Response& Response);

		ReviewStore& Store;
	};
} // namespace OstraReview
