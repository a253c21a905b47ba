// Which asset version a review note belongs to, and how that version is labelled.

#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Core/OstraTypes.h"

/** Version rules of review notes; static functions only. */
class OSTRAPLUGIN_API FOstraNoteVersion
{
public:
	FOstraNoteVersion() = delete;

	/** The version with that number, else the highest-numbered one (first among equals); null for no versions. */
	static const FOstraVersion* FindVersion(const TArray<FOstraVersion>& Versions, int32 Number);

	/** "v2": the version the note was left on. */
	static FString GetShortVersionLabel(const FOstraNote& Note);

	/** "v2 of 3" when the asset's latest version is known and differs, otherwise the short label. */
	static FString GetVersionLabel(const FOstraNote& Note);

	/** The 1-based version stored in a note's meta data ("version" as a number or numeric text); 1 when none. */
	static int32 ParseAssetVersion(const TSharedPtr<FJsonObject>& MetaData);
};
