// JSON shapes of the review service's REST API: request bodies, the paging query and reply readers.

#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Core/OstraTypes.h"

/** Builds the service's request bodies and reads its replies; pure functions, no state, no logging. */
class OSTRAPLUGIN_API FOstraApiJson
{
public:
	FOstraApiJson() = delete;

	/** Items asked for per page of a list endpoint. */
	static constexpr int32 PageLimit = 100;

	/** A request body: the object in the service's pretty-printed JSON. */
	static FString WriteBody(const TSharedRef<FJsonObject>& Object);
	/** Body of a project creation: {"id", "name"}. */
	static FString CreateProjectBody(const FString& ProjectId, const FString& Name);
	/** Body of an asset creation: {"id", "name", "type"}. */
	static FString CreateAssetBody(const FString& AssetId, const FString& Name, const FString& AssetType);
	/** Body of a version staging request: {"id"}. */
	static FString CreateVersionBody(const FString& VersionId);

	/** An id made into exactly one percent-encoded URL path segment, for endpoints such as "assets/%s". */
	static FString PathSegment(const FString& Id);

	/** The endpoint with "limit=100" and, for a non-empty cursor, "after=" and the encoded cursor. */
	static FString PageEndpoint(const FString& Endpoint, const FString& Cursor);

	/** The member of that name when it is a JSON object; null when Object is null or the member is missing, null
	 * or of another kind. */
	static TSharedPtr<FJsonObject> ObjectMember(const TSharedPtr<FJsonObject>& Object, const FString& MemberName);

	/** The text read as one JSON object; null when it is not JSON or its top level is not an object. */
	static TSharedPtr<FJsonObject> ReadObject(const FString& Text);

	/** Reads a page {"items": [...], "next": cursor or null}; the object items in order and the next cursor. */
	static bool ParsePage(const FString& Text, TArray<TSharedPtr<FJsonObject>>& OutItems, FString& OutNext);

	/** Reads the "me" reply: the user object and the organisations, each once, the home organisation first. */
	static bool ParseMe(const FString& Text, TSharedPtr<FJsonObject>& OutUser,
	                    TArray<FOstraOrganisation>& OutOrganisations);

	/** Reads a user reference member; true only for a live user with a non-empty id. */
	static bool ReadUserRef(const TSharedPtr<FJsonObject>& Object, const TCHAR* MemberName, FString& OutId,
	                        FString& OutName);

	/** Reads a reply of a note's conversation; false for an object without an id. */
	static bool ParseReply(const TSharedPtr<FJsonObject>& Object, FOstraComment& OutReply);

	/** Reads a finished version; staged or incomplete versions give false. */
	static bool ParseVersion(const TSharedPtr<FJsonObject>& Object, FOstraVersion& OutVersion);

	/** Completes an asset from its summary: latest version, thumbnail, project and modification date. */
	static void ReadAssetSummary(const TSharedPtr<FJsonObject>& Object, FOstraAsset& InOutAsset);

	/** Reads the embed list of a version: each live embedded model once, as an asset. */
	static bool ParseEmbeddedModels(const FString& Text, TArray<FOstraAsset>& OutAssets);

	/** Storage path "organisation/project/asset/version/file" of one file of a version, or empty. */
	static FString VersionStoragePath(const FString& ProjectId, const FOstraVersion& Version, const FString& FileName);
};
