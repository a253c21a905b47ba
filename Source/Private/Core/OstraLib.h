// The binding to the native companion library (ostra.dll): content hashing, UUIDs, GLB
// normalisation, panorama tiling, the upload's request bodies and Cryptomatte node ids.

#pragma once

#include "CoreMinimal.h"

/** The colour source of a tiling call; the panorama tiler passes only the equirectangular render. */
enum class EOstraLibColorSource : int32
{
	EquirectRender = 2,
};

/** The tile format of a tiling call. */
enum class EOstraLibTileFormat : int32
{
	Jpeg = 0,
	Exr = 1,
	Ktx2 = 2,
};

/** What a staged version holds; also the first field of FOstraVersionFiles. */
enum class EOstraLibVersionKind : uint32
{
	Image = 0,
	Video = 1,
	Model = 2,
	Environment = 3,
};

/** Static wrappers over the companion library, loaded once on first use. Each returns success and
 * sets its outputs, or fails with an English error text and leaves its outputs as they were. */
class OSTRAPLUGIN_API FOstraLib
{
public:
	FOstraLib() = delete;

	/** The library loaded with its four required functions. */
	static bool IsAvailable();

	/** Where the library is looked for: under the plug-in's base folder; empty without the plug-in. */
	static FString GetLibraryPath();

	/** SHA-256 of the file as 64 lowercase hex digits. */
	static bool ContentHashFile(const FString& Path, FString& OutHash, FString& OutError);

	/** Writes the normalised GLB at OutPath and gives the model's hash. */
	static bool NormalizeGlb(const FString& InPath, const FString& OutPath, FString& OutHash, FString& OutError);

	/** Tiles a panorama into OutputDir; an empty KTX tool path is passed as none. */
	static bool TileAndEncode(const FString& InputPath, EOstraLibColorSource ColorSource, const FString& OutputDir,
	                          EOstraLibTileFormat TileFormat, const FString& KtxToolPath, FString& OutTileHash,
	                          FString& OutError);

	/** MurmurHash3 x86 32-bit of the name's UTF-8 bytes, seed 0. */
	static bool HashName(const FString& Name, uint32& OutHash, FString& OutError);

	/** The Cryptomatte object id of the name. Safe to call from several threads at once. */
	static bool CryptomatteNode(const FString& Name, uint32& OutNode, FString& OutError);

	/** Writes the upload plan of a version folder to PlanPath. */
	static bool UploadPlanBuildFile(const FString& VersionDir, const FString& PlanPath, FString& OutError);

	/** Writes the multipart body that posts one file with an upload grant; gives its Content-Type. */
	static bool UploadFormBuildFile(const FString& Grant, const FString& FileName, const FString& FilePath,
	                                const FString& BodyPath, FString& OutContentType, FString& OutError);

	/** Writes the body of the request that completes a version; an empty thumbnail or hash is passed as none. */
	static bool VersionFilesBuildFile(EOstraLibVersionKind Kind, const FString& File, const FString& Thumbnail,
	                                  const FString& Hash, const FString& OutPath, FString& OutError);

	/** Writes the body of the embeds request from the scene graph and the embed tag document. */
	static bool EmbedsBuildFile(const FString& SceneGraphPath, const FString& TagsPath, const FString& OutPath,
	                            FString& OutError);

	/** A new version 4 UUID: the library's, else one from secure random bytes, else from a new GUID. */
	static FString NewUuid();

	/** Formats exactly 16 bytes as a version 4 UUID (version and variant bits set). */
	static FString FormatUuidV4(TArray<uint8> Bytes);
};
