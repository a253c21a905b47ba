#pragma once

#include "CoreTypes.h"

#include <mutex>
#include <shared_mutex>

/** A recursive mutual-exclusion lock. */
class CORE_API FCriticalSection
{
public:
	FCriticalSection() = default;
	FCriticalSection(const FCriticalSection&) = delete;
	FCriticalSection& operator=(const FCriticalSection&) = delete;

	void Lock() { Mutex.lock(); }
	bool TryLock() { return Mutex.try_lock(); }
	void Unlock() { Mutex.unlock(); }

	/** Kept for source compatibility; spinning is left to the system's mutex here. */
	void SetSpinCount(uint32 /*SpinCount*/) {}

private:
	std::recursive_mutex Mutex;
};

/** A lock that many readers or one writer can hold. */
class CORE_API FRWLock
{
public:
	FRWLock() = default;
	FRWLock(const FRWLock&) = delete;
	FRWLock& operator=(const FRWLock&) = delete;

	void ReadLock() { Mutex.lock_shared(); }
	void ReadUnlock() { Mutex.unlock_shared(); }
	void WriteLock() { Mutex.lock(); }
	void WriteUnlock() { Mutex.unlock(); }

private:
	std::shared_mutex Mutex;
};
