// An upload grant of the service: where a version's files are posted and until when.

#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Misc/DateTime.h"

/** An upload grant as the service sends it. */
struct FOstraUploadGrant
{
	/** The whole grant object as JSON text, handed on to the form builder. */
	FString Grant;

	/** Where the version's files are posted. */
	FString Url;

	/** Zero ticks when the grant gave no readable expiry. */
	FDateTime ExpiresAt;

	/** True when Now is at or after the expiry. */
	bool HasExpired(const FDateTime& Now) const { return Now >= ExpiresAt; }

	/** Reads a grant object; false (Out untouched) without a non-empty "url". */
	static bool Parse(const TSharedPtr<FJsonObject>& Object, FOstraUploadGrant& Out);
};
