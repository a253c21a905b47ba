// EXR files of declared size and little content, as a hostile service would send them: scan-line files of half
// RGBA zeros whose ZIP chunks each inflate a run of bytes, and the same files with their last chunk changed.

#pragma once

#include "CoreMinimal.h"

namespace HostExrTestFiles
{
	/** Width x Height pixels of zeros in ZIP chunks of 16 rows: about a kilobyte per megabyte of pixels. */
	TArray64<uint8> ZeroExr(int32 Width, int32 Height);

	/** The bytes of the last chunk's pixel data in a scan-line EXR, its chunk header left out. */
	TArray<uint8> LastChunkData(const TArray64<uint8>& File);

	/** The file with the last chunk's pixel data replaced by Data, and the chunk's size set to match. */
	TArray64<uint8> WithLastChunkData(const TArray64<uint8>& File, const TArray<uint8>& Data);

	/** A zlib stream that stores Bytes as they are, in blocks that need no inflating. */
	TArray<uint8> StoredZlib(const TArray<uint8>& Bytes);
} // namespace HostExrTestFiles
