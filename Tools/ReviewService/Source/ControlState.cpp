/*
 * Holds the settings that the control endpoints change and the request handlers read. Each one is
 * behind a single mutex, so a change made on one connection thread is seen whole by the others.
 */
#include "ControlState.h"

namespace OstraReview
{
	void ControlState::SetRefusedReleases(std::set<std::string> Values)
	{
		std::lock_guard Lock(Mutex);
		// The whole set is replaced rather than merged.
		Refused = std::move(Values);
	}

	bool ControlState::IsRefusedRelease(const std::string& Value) const
	{
		std::lock_guard Lock(Mutex);
		return Refused.count(Value) != 0;
	}

	std::set<std::string> ControlState::RefusedReleases() const
	{
		std::lock_guard Lock(Mutex);
		// A copy is returned, so the caller can use the set after the lock is released.
		return Refused;
	}

	void ControlState::SetSignInMode(ESignInMode Mode)
	{
		std::lock_guard Lock(Mutex);
		SignIn = Mode;
	}

	ESignInMode ControlState::SignInMode() const
	{
		std::lock_guard Lock(Mutex);
		return SignIn;
	}

	void ControlState::SetStorageMode(EStorageMode Mode)
	{
		std::lock_guard Lock(Mutex);
		Storage = Mode;
	}

	EStorageMode ControlState::StorageMode() const
	{
		std::lock_guard Lock(Mutex);
		return Storage;
	}

	void ControlState::SetGrantLifetimeSeconds(int Seconds)
	{
		std::lock_guard Lock(Mutex);
		GrantLifetime = Seconds;
	}

	int ControlState::GrantLifetimeSeconds() const
	{
		std::lock_guard Lock(Mutex);
		return GrantLifetime;
	}

	void ControlState::SetGrantMaxBytes(uint64_t Bytes)
	{
		std::lock_guard Lock(Mutex);
		GrantMax = Bytes;
	}

	uint64_t ControlState::GrantMaxBytes() const
	{
		std::lock_guard Lock(Mutex);
		return GrantMax;
	}
} // namespace OstraReview
