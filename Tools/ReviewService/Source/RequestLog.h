#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace OstraReview
{
	/** One request as it arrived. */
	struct LoggedRequest
	{
		std::string Method;
		/** The raw request target: path and query, undecoded. */
		std::string Target;
		/** Header names in lower case; a repeated header keeps its values joined by ", ". */
		std::map<std::string, std::string> Headers;
		/** The body, cut at BodyLimit bytes; empty for a file post, whose body goes straight to disk. */
		std::string Body;
		/** The full size of the body. */
		size_t BodySize = 0;
	};

	/**
	 * The requests the service received, oldest first, so that tests can check what a client sent.
	 * Kept in memory only and never written out: it holds sessions and sign-in secrets as sent.
	 */
	class RequestLog
	{
	public:
		/** The most requests kept; older ones are dropped. */
		static constexpr size_t Capacity = 5000;
		/** The most body bytes kept per request. */
		static constexpr size_t BodyLimit = 64 * 1024;

		/** Records one request. */
		void Add(const httplib::Request& Request);

		/** A copy of the entries, oldest first. */
		std::vector<LoggedRequest> Entries() const;

		/** The entries in their JSON form {"method", "target", "headers", "body", "body_size"}. */
		nlohmann::json Describe() const;

		/** Forgets every entry. */
		void Clear();

	private:
		mutable std::mutex Mutex;
		std::deque<LoggedRequest> Requests;
	};
} // namespace OstraReview
