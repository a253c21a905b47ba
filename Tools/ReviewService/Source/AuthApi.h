#pragma once

#include "ApiRequest.h"

namespace OstraReview
{
	class ControlState;
	class ReviewStore;

	/** The sign-in page, the exchange of a sign-in code for a session, and log-out. */
	class AuthApi
	{
	public:
		/** How long a sign-in code can be redeemed. */
		static constexpr int CodeLifetimeSeconds = 600;

		AuthApi(ReviewStore& InStore, ControlState& InControl) : Store(InStore), Control(InControl) {}

		/** Answers the endpoints that need no session (sign-in page, code exchange); false for any other path. */
		bool HandlePublic(const ApiRequest& Request, httplib::Response& Response);

		/** Answers log-out for a signed-in request; false for any other path. */
		bool HandleSignedIn(const ApiRequest& Request, httplib::Response& Response);

	private:
		void SignInPage(const ApiRequest& Request, httplib::Response& Response);
		void ExchangeCode(const ApiRequest& Request, httplib::Response& Response);

		ReviewStore& Store;
		ControlState& Control;
	};
} // namespace OstraReview
