#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace OstraReview
{
	/** Pages of list replies: {"items": [...], "next": cursor or null}, read with "limit" and "after". */
	class Paging
	{
	public:
		/** Items per page when "limit" is not given. */
		static constexpr int DefaultLimit = 50;
		/** The largest page; a larger "limit" is served as this. */
		static constexpr int MaxLimit = 100;

		/**
		 * Answers one page of the items (each an object with "id") as the request's "limit" and "after" ask;
		 * a malformed limit or an unknown cursor gets a 400 reply.
		 */
		static void Reply(const std::vector<nlohmann::json>& Items, const httplib::Request& Request,
		                  httplib::Response& Response);

		/** The cursor that continues after the item with this id. */
		static std::string CursorAfter(const std::string& Id);
	};
} // namespace OstraReview
