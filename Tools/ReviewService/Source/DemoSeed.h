#pragma once

namespace OstraReview
{
	class ReviewStore;

	/** The demo workspace that a fresh data folder starts with. */
	class DemoSeed
	{
	public:
		/** The user the sign-in page signs in, and the home workspace. */
		static constexpr const char* DemoUserId = "u-demo";
		static constexpr const char* DemoOrganisationId = "org-demo";

		/**
		 * Adds the demo records: the demo user in two workspaces, a second user elsewhere, open and archived
		 * projects, an asset of each type with complete versions (and a staged one), notes and replies, and
		 * with bFiles the versions' stored files.
		 */
		static void Seed(ReviewStore& Store, bool bFiles = true);
	};
} // namespace OstraReview
