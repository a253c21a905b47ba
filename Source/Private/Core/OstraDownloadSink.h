// Where a download's body goes while it arrives: memory or a file, never past a size limit.

#pragma once

#include "CoreMinimal.h"
#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"

/** Largest replies accepted, per kind of download. A reply past its limit fails the download. */
namespace OstraDownloadLimits
{
	/** An asset's thumbnail. */
	constexpr int64 Thumbnail = 16ll << 20;
	/** The image file of a version an image note was left on. */
	constexpr int64 NoteImage = 256ll << 20;
	/** The GLB file of a version a model note was left on. */
	constexpr int64 ModelGlb = 512ll << 20;
	/** An environment manifest. */
	constexpr int64 Manifest = 16ll << 20;
	/** A panorama node's preview JPEG. */
	constexpr int64 Preview = 32ll << 20;
	/** One panorama tile. */
	constexpr int64 Tile = 64ll << 20;
	/** A REST reply (JSON). */
	constexpr int64 JsonReply = 16ll << 20;
	/** The storage's JSON answer that names a file's direct URL. */
	constexpr int64 StorageRedirect = 64ll << 10;
	/** The storage's answer to a file post: a status and at most a short document. */
	constexpr int64 UploadReply = 1ll << 20;
} // namespace OstraDownloadLimits

/**
 * Receives a response body from the HTTP module's thread as it arrives, keeping it in memory or
 * writing it to a file, and refusing everything once the body would pass its limit (the request then
 * fails). Read it only after the request completed.
 */
class FOstraDownloadSink : public FArchive
{
public:
	/** A sink that keeps the body in memory (File empty) or writes it to File, replacing that file. */
	explicit FOstraDownloadSink(int64 InMaxBytes, const FString& InFile = FString());
	~FOstraDownloadSink() override;

	void Serialize(void* V, int64 Length) override;
	int64 Tell() override { return Received; }
	int64 TotalSize() override { return Received; }
	/** Closes the file (if any); false when a write failed or the limit was passed. */
	bool Close() override;

	/** Whether the body was cut off at the limit. */
	bool IsOverLimit() const { return bOverLimit; }
	/** Bytes taken so far. */
	int64 GetReceived() const { return Received; }
	int64 GetMaxBytes() const { return MaxBytes; }
	/** The body kept in memory (empty for a file sink). */
	TArray<uint8>& GetBytes() { return Bytes; }
	/** The file written, or empty. */
	const FString& GetFile() const { return File; }
	/** Closes and deletes the file written so far, if any. */
	void Discard();

private:
	int64 MaxBytes = 0;
	FString File;
	TUniquePtr<FArchive> Writer;
	TArray<uint8> Bytes;
	int64 Received = 0;
	bool bOverLimit = false;
};
