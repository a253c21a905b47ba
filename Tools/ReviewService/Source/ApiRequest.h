#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace OstraReview
{
	/** One request as the service's handlers see it: the path split into decoded segments and the caller. */
	struct ApiRequest
	{
		const httplib::Request& Http;
		/** The request target's path, undecoded, without the query. */
		std::string Path;
		/** The path's segments after the area prefix ("/ostra/", "/storage/", ...), each percent-decoded on its own. */
		std::vector<std::string> Segments;
		/** The signed-in user of a REST request; empty before the session check. */
		std::string UserId;
		/** "http://127.0.0.1:<port>": the address under which this server reaches itself. */
		std::string BaseUrl;
		/** The reader of a body that is streamed rather than read ahead (file posts); null otherwise. */
		const httplib::ContentReader* Content = nullptr;

		/** Whether the segments are exactly these, "*" matching any one segment. */
		bool Matches(std::initializer_list<const char*> Pattern) const;

		/** The request body as a JSON object; false (and an error reply set) when it is not one. */
		bool JsonBody(nlohmann::json& OutBody, httplib::Response& Response) const;

		/** The request body as any JSON value, its depth checked first; false (and a 400 reply set) otherwise. */
		bool JsonValue(nlohmann::json& OutValue, httplib::Response& Response) const;
	};

	/** Helpers for the replies and texts that every handler writes. */
	class ApiReply
	{
	public:
		/** A JSON reply. */
		static void Json(httplib::Response& Response, int Status, const nlohmann::json& Body);

		/** A JSON error reply {"error": code, "message": text}. */
		static void Error(httplib::Response& Response, int Status, const std::string& Code, const std::string& Message);

		/**
		 * A change the data folder refused to store, so nothing of it was kept: 507 "insufficient_storage" when
		 * the disk has no room left, else 500 "storage_failed" with Message.
		 */
		static void StorageFailure(httplib::Response& Response, bool bOutOfSpace, const std::string& Message);

		/** Percent-decodes a text ("+" stays a plus sign); false on a malformed escape. */
		static bool PercentDecode(const std::string& Text, std::string& Out);

		/** Percent-encodes every byte outside the unreserved set of RFC 3986. */
		static std::string PercentEncode(const std::string& Text);

		/** Splits a path at "/" into percent-decoded segments; false on a malformed escape. */
		static bool SplitPath(const std::string& Path, std::vector<std::string>& OutSegments);
	};
} // namespace OstraReview
