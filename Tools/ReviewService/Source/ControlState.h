#pragma once

#include <mutex>
#include <set>
#include <string>

namespace OstraReview
{
	/** How the sign-in page answers: approve as the demo user, or send the browser back with an error. */
	enum class ESignInMode
	{
		Approve,
		Deny
	};

	/** How storage answers a download: the file itself, or a JSON {"url"} pointing at a second address. */
	enum class EStorageMode
	{
		Direct,
		Redirect
	};

	/** The switches that tests turn through the control endpoints; thread-safe. */
	class ControlState
	{
	public:
		/** Release header values answered with 426. */
		void SetRefusedReleases(std::set<std::string> Values);
		bool IsRefusedRelease(const std::string& Value) const;
		std::set<std::string> RefusedReleases() const;

		/** The sign-in page's answer. */
		void SetSignInMode(ESignInMode Mode);
		ESignInMode SignInMode() const;

		/** Storage's answer. */
		void SetStorageMode(EStorageMode Mode);
		EStorageMode StorageMode() const;

		/** The lifetime of new upload grants, in seconds. */
		void SetGrantLifetimeSeconds(int Seconds);
		int GrantLifetimeSeconds() const;

		/** The largest file new upload grants accept, in bytes. */
		void SetGrantMaxBytes(uint64_t Bytes);
		uint64_t GrantMaxBytes() const;

	private:
		mutable std::mutex Mutex;
		std::set<std::string> Refused;
		ESignInMode SignIn = ESignInMode::Approve;
		EStorageMode Storage = EStorageMode::Direct;
		int GrantLifetime = 3600;
		uint64_t GrantMax = uint64_t(2) * 1024 * 1024 * 1024;
	};
} // namespace OstraReview
