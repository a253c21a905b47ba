#pragma once

#include "CoreTypes.h"

/**
 * A byte stream that values are written to or read from. Host keeps only what the plug-in and Host's
 * own modules use: raw byte serialisation, the position, and the error flag that a writer raises
 * when it cannot (or will not) take more bytes.
 */
class CORE_API FArchive
{
public:
	virtual ~FArchive() = default;

	/** Moves Length bytes between V and the archive; a writer takes them, a reader fills V. */
	virtual void Serialize(void* V, int64 Length) {}
	/** The position in bytes, or -1 when the archive has none. */
	virtual int64 Tell() { return -1; }
	/** The size in bytes, or -1 when unknown. */
	virtual int64 TotalSize() { return -1; }
	/** Flushes and closes; false when anything failed. */
	virtual bool Close() { return !ArIsError; }

	/** Whether reading or writing failed (or was refused). */
	bool IsError() const { return ArIsError; }
	bool GetError() const { return ArIsError; }
	/** Marks the archive as failed. */
	void SetError() { ArIsError = true; }
	/** Clears the failure mark. */
	void ClearError() { ArIsError = false; }

	bool IsLoading() const { return ArIsLoading; }
	bool IsSaving() const { return ArIsSaving; }
	/** Sets the direction: a saving archive takes bytes, a loading one gives them. */
	void SetIsSaving(bool bSaving)
	{
		ArIsSaving = bSaving;
		ArIsLoading = !bSaving;
	}

private:
	bool ArIsError = false;
	bool ArIsLoading = false;
	bool ArIsSaving = false;
};
