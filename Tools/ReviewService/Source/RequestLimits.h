#pragma once

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace OstraReview
{
	/**
	 * How large a request body may be, route by route, checked from the head alone before any of the
	 * body is read: JSON routes take small bodies, routes that take files register their own limit.
	 */
	class RequestLimits
	{
	public:
		/** The limit of a route, from its request (an upload route may read its grant). */
		using LimitFunction = std::function<size_t(const httplib::Request&)>;

		/** What a route without a limit of its own accepts: JSON bodies. */
		static constexpr size_t DefaultBodyBytes = size_t(1) << 20;

		/** Bodies of requests whose path starts with Prefix are limited by Limit (the longest prefix wins). */
		void SetBodyLimit(const std::string& Prefix, LimitFunction Limit);

		/** The limit that applies to a request. */
		size_t BodyLimitFor(const httplib::Request& Request) const;

		/**
		 * Refuses a request whose body is over its route's limit (413), whose length is unknown (411) or
		 * malformed (400); the connection is then closed so the unread body is never taken for a request.
		 * True when the request may go on.
		 */
		bool Admit(const httplib::Request& Request, httplib::Response& Response) const;

	private:
		struct Route
		{
			std::string Prefix;
			LimitFunction Limit;
		};
		mutable std::mutex Mutex;
		std::vector<Route> Routes;
	};
} // namespace OstraReview
