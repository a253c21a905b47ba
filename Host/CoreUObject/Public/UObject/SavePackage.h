#pragma once

// Saving a package to its file: the arguments and the result.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

/** The outcome of a save. */
enum class ESavePackageResult
{
	Success,
	Canceled,
	Error,
	MissingFile,
};

/** What UPackage::Save reports. */
struct FSavePackageResultStruct
{
	FSavePackageResultStruct() = default;
	FSavePackageResultStruct(ESavePackageResult InResult) : Result(InResult) {}

	bool IsSuccessful() const { return Result == ESavePackageResult::Success; }
	bool operator==(ESavePackageResult Other) const { return Result == Other; }

	ESavePackageResult Result = ESavePackageResult::Error;
};

/** How to save. */
struct FSavePackageArgs
{
	/** Flags an object must have to be saved at the top level (inner objects follow their outers). */
	EObjectFlags TopLevelFlags = RF_Standalone;
	uint32 SaveFlags = 0;
	bool bForceByteSwapping = false;
	bool bWarnOfLongFilename = true;
	bool bSlowTask = true;
	/** Host: the reason of a failed save (may be null). */
	FString* Error = nullptr;
};
