#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace OstraReview
{
	/** One right to post files into storage under a version's prefix, until it expires. */
	struct UploadGrant
	{
		std::string Token;
		std::string AssetId;
		std::string VersionId;
		/** "org/project/asset/version/": every key posted with the grant must start with it. */
		std::string Prefix;
		std::chrono::system_clock::time_point ExpiresAt;
		/** The largest file a post with this grant may store. */
		uint64_t MaxBytes = 0;
	};

	/** The live upload grants, kept in memory: a restarted service renews grants instead of honouring old ones. */
	class UploadGrants
	{
	public:
		/** Issues a grant for a staged version. */
		UploadGrant Issue(const std::string& AssetId, const std::string& VersionId, const std::string& Prefix,
		                  std::chrono::seconds Lifetime, uint64_t MaxBytes);

		/** The grant with that token, expired or not; nothing when unknown. */
		std::optional<UploadGrant> Find(const std::string& Token) const;

		/** Makes every grant expire now; returns how many were live. */
		size_t ExpireAll();

		/** The grant as the service hands it out: {"url", "fields", "prefix", "expires_at", "max_bytes"}. */
		static nlohmann::json ToJson(const UploadGrant& Grant, const std::string& BaseUrl);

		/** A time as "YYYY-MM-DDTHH:MM:SSZ". */
		static std::string IsoTime(std::chrono::system_clock::time_point Time);

	private:
		mutable std::mutex Mutex;
		std::map<std::string, UploadGrant> Grants;
	};
} // namespace OstraReview
