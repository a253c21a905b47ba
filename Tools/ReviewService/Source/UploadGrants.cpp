/*
 * Keeps upload grants in one mutex-guarded map keyed by token and turns a grant into the JSON
 * handed to clients. Issue prunes grants that expired more than a day ago before it adds a new
 * one. Find returns a copy whether the grant has expired or not, and ExpireAll backdates every
 * live grant.
 */
#include "UploadGrants.h"

#include "ServiceCrypto.h"

#include <ctime>

namespace OstraReview
{
	UploadGrant UploadGrants::Issue(const std::string& AssetId, const std::string& VersionId, const std::string& Prefix,
	                                std::chrono::seconds Lifetime, uint64_t MaxBytes)
	{
		// The token is 24 random bytes, which is 32 base64url characters; the expiry is measured
		// from before the lock is taken.
		UploadGrant Grant{ServiceCrypto::RandomToken(24),
		                  AssetId,
		                  VersionId,
		                  Prefix,
		                  std::chrono::system_clock::now() + Lifetime,
		                  MaxBytes};
		std::lock_guard Lock(Mutex);
		// Grants expired long ago are forgotten, so that the table does not grow for ever.
		const auto Horizon = std::chrono::system_clock::now() - std::chrono::hours(24);
		for (auto It = Grants.begin(); It != Grants.end();)
		{
			// Until it is pruned, an expired grant is still returned by Find, so finding a grant
			// alone does not show that it is live.
			It = It->second.ExpiresAt < Horizon ? Grants.erase(It) : std::next(It);
		}
		Grants[Grant.Token] = Grant;
		return Grant;
	}

	std::optional<UploadGrant> UploadGrants::Find(const std::string& Token) const
	{
		std::lock_guard Lock(Mutex);
		const auto Found = Grants.find(Token);
		return Found == Grants.end() ? std::nullopt : std::optional<UploadGrant>(Found->second);
	}

	size_t UploadGrants::ExpireAll()
	{
		std::lock_guard Lock(Mutex);
		const auto Now = std::chrono::system_clock::now();
		size_t Count = 0;
		for (auto& [Token, Grant] : Grants)
		{
			// Grants that have already expired keep their time and are not counted.
			if (Grant.ExpiresAt > Now)
			{
				// A second in the past, so that a client comparing whole seconds sees it expired too.
				Grant.ExpiresAt = Now - std::chrono::seconds(1);
				++Count;
			}
		}
		return Count;
	}

	nlohmann::json UploadGrants::ToJson(const UploadGrant& Grant, const std::string& BaseUrl)
	{
		// "${filename}" stays as literal text in the key field.
		return {{"url", BaseUrl + "/_uploads/" + Grant.Token},
		        {"fields", {{"key", Grant.Prefix + "${filename}"}}},
		        {"prefix", Grant.Prefix},
		        {"expires_at", IsoTime(Grant.ExpiresAt)},
		        {"max_bytes", Grant.MaxBytes}};
	}

	std::string UploadGrants::IsoTime(std::chrono::system_clock::time_point Time)
	{
		// to_time_t drops the fraction of a second, so the text is in whole seconds.
		const std::time_t Seconds = std::chrono::system_clock::to_time_t(Time);
		std::tm Utc{};
		gmtime_r(&Seconds, &Utc);
		char Text[32];
		std::strftime(Text, sizeof(Text), "%Y-%m-%dT%H:%M:%SZ", &Utc);
		return Text;
	}
} // namespace OstraReview
