#pragma once

#include "ApiRequest.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>

namespace OstraReview
{
	class ControlState;
	class ReviewStore;
	class UploadGrants;
	class UploadReceiver;

	/**
	 * Stored files: downloads under "/storage/" (the file itself, or a JSON {"url"} to a one-time second
	 * address under "/_direct/"), and file posts under "/_uploads/<grant>" with an upload grant.
	 */
	class StorageApi
	{
	public:
		/** How long a second address of a redirected download stays valid. */
		static constexpr int DirectLinkSeconds = 600;

		StorageApi(ReviewStore& InStore, UploadGrants& InGrants, ControlState& InControl)
		    : Store(InStore), Grants(InGrants), Control(InControl)
		{
		}

		/** A signed-in download of "/storage/<path>". */
		void Download(const ApiRequest& Request, httplib::Response& Response);

		/** A download of a second address "/_direct/<token>"; it needs no session. */
		void DirectDownload(const ApiRequest& Request, httplib::Response& Response);

		/** A multipart file post to "/_uploads/<grant>": a "key" field and a "file" part. */
		void Upload(const ApiRequest& Request, httplib::Response& Response);

	private:
		struct FDirectLink
		{
			std::filesystem::path File;
			std::string ContentType;
			std::chrono::steady_clock::time_point Expiry;
		};

		/** The reply to a post whose file the data folder would not take. */
		static void StorageFailure(const UploadReceiver& Form, httplib::Response& Response);

		static void ServeFile(const std::filesystem::path& File, const std::string& ContentType,
		                      httplib::Response& Response);

		ReviewStore& Store;
		UploadGrants& Grants;
		ControlState& Control;
		std::mutex Mutex;
		std::map<std::string, FDirectLink> DirectLinks;
	};
} // namespace OstraReview
