// Records of the review service and of the signed-in session, shared by the whole plug-in.

#pragma once

#include "CoreMinimal.h"
#include "OstraTypes.generated.h"

/** An organisation of the service, called a "workspace" in the panels. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraOrganisation
{
	GENERATED_BODY()

	UPROPERTY()
	FString Id;

	UPROPERTY()
	FString Name;
};

/** A project inside an organisation. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraProject
{
	GENERATED_BODY()

	UPROPERTY()
	FString Id;

	UPROPERTY()
	FString Name;

	UPROPERTY()
	FString OrganisationId;
};

/** One asset of a project: an environment, a model, an image or a video. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraAsset
{
	GENERATED_BODY()

	UPROPERTY()
	FString Id;

	UPROPERTY()
	FString Name;

	UPROPERTY()
	FString OrganisationId;

	UPROPERTY()
	FString ProjectId;

	/** "environment", "model", "image" or "video". */
	UPROPERTY()
	FString AssetType;

	UPROPERTY()
	FString Status;

	UPROPERTY()
	FString DateCreated;

	UPROPERTY()
	FString DateModified;

	/** The url member of the asset's meta_data object; empty when absent. */
	UPROPERTY()
	FString MetaDataUrl;

	/** Number of the latest complete version; 0 while there is none. */
	UPROPERTY()
	int32 LatestVersion = 0;

	/** Storage path of the thumbnail (everything after "/storage/"); empty when there is none. */
	UPROPERTY()
	FString ThumbnailPath;

	int32 GetCurrentVersion() const { return LatestVersion; }
	int32 GetVersionCount() const { return LatestVersion; }
	/** The number the next published version will get. */
	int32 GetNextVersion() const { return LatestVersion + 1; }
	int32 GetNextVideoVersion() const { return LatestVersion + 1; }
	bool IsFirstExport() const { return LatestVersion == 0; }
};

/** One complete version of an asset. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraVersion
{
	GENERATED_BODY()

	UPROPERTY()
	FString Id;

	UPROPERTY()
	FString OrganisationId;

	UPROPERTY()
	FString AssetId;

	/** 1-based, in the order in which the asset's versions completed. */
	UPROPERTY()
	int32 Number = 0;

	/** "environment", "model", "image", "video" or "pdf". */
	UPROPERTY()
	FString Kind;

	UPROPERTY()
	FString File;

	UPROPERTY()
	FString Manifest;

	UPROPERTY()
	FString Thumbnail;

	UPROPERTY()
	FString Hash;

	UPROPERTY()
	FString DateCompleted;
};

/** One reply in a note's conversation. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraComment
{
	GENERATED_BODY()

	UPROPERTY()
	FString Id;

	UPROPERTY()
	FString Body;

	UPROPERTY()
	FString UserId;

	UPROPERTY()
	FString DateCreated;

	UPROPERTY()
	FString AuthorName;
};

/** One review note left on an asset: a comment or a brush-stroke annotation. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraNote
{
	GENERATED_BODY()

	UPROPERTY()
	FString Id;

	UPROPERTY()
	FString Name;

	/** "comment" or "annotation". */
	UPROPERTY()
	FString NoteType;

	/** "open" or "resolved". */
	UPROPERTY()
	FString Status;

	UPROPERTY()
	FString UserId;

	UPROPERTY()
	FString AssigneeId;

	UPROPERTY()
	FString AssetId;

	UPROPERTY()
	FString DateCreated;

	UPROPERTY()
	FString DateModified;

	UPROPERTY()
	FString AuthorName;

	/** The conversation, oldest first; filled when a note is opened. */
	UPROPERTY()
	TArray<FOstraComment> Replies;

	/** The note's whole service JSON object, serialised. */
	UPROPERTY()
	FString RawJson;

	/** The capture node the note was left on, such as "grid_0[0,1,2]" or "Spline [3]". */
	UPROPERTY()
	FString NodeId;

	UPROPERTY()
	bool bHasPosition = false;

	UPROPERTY()
	float PosX = 0.0f;

	UPROPERTY()
	float PosY = 0.0f;

	UPROPERTY()
	float PosZ = 0.0f;

	UPROPERTY()
	bool bHasDirection = false;

	UPROPERTY()
	float DirX = 0.0f;

	UPROPERTY()
	float DirY = 0.0f;

	UPROPERTY()
	float DirZ = 0.0f;

	/** Fetched from a model asset that the environment's latest version embeds. */
	UPROPERTY()
	bool bIsModelNote = false;

	UPROPERTY()
	FString SceneObjectName;

	UPROPERTY()
	int64 SceneObjectHash = 0;

	/** Fetched from one of the project's standalone image assets. */
	UPROPERTY()
	bool bIsImageNote = false;

	/** An old note that can take no new replies. */
	UPROPERTY()
	bool bIsLegacy = false;

	/** The 1-based asset version the note was left on. */
	UPROPERTY()
	int32 AssetVersion = 1;

	/** How many versions the note's asset has; 0 until read. */
	UPROPERTY()
	int32 AssetLatestVersion = 0;

	/** Number of brush-stroke polylines of an annotation. */
	UPROPERTY()
	int32 StrokeCount = 0;
};

/** The signed-in session, kept in the protected credentials file. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraCredentials
{
	GENERATED_BODY()

	UPROPERTY()
	FString ServerUrl;

	/** The only credential the plug-in holds. */
	UPROPERTY()
	FString SessionId;

	UPROPERTY()
	FString UserId;

	UPROPERTY()
	FString OrganisationId;

	UPROPERTY()
	FString DisplayName;

	UPROPERTY()
	FString Email;

	bool IsValid() const { return !ServerUrl.IsEmpty() && !SessionId.IsEmpty(); }
};

/** Display style of note hit markers, adjusted in the Notes tab and persisted per project. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraNoteMarkerStyle
{
	GENERATED_BODY()

	UPROPERTY()
	float IconScale = 1.0f;

	UPROPERTY()
	float TextScale = 1.2f;

	UPROPERTY()
	float TextOffsetCm = 19.0f;

	UPROPERTY()
	float TextSideOffsetCm = 15.0f;
};
