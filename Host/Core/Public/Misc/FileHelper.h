#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/UnrealString.h"

class IFileManager;

/** Whole-file reads and writes. */
struct CORE_API FFileHelper
{
	/** How SaveStringToFile encodes text. */
	enum class EEncodingOptions
	{
		/** One byte per character when all are 7-bit ASCII, otherwise UTF-16 little-endian with a byte order mark. */
		AutoDetect,
		/** One byte per character (characters outside 7-bit ASCII become '?'). */
		ForceAnsi,
		/** UTF-16 little-endian with a byte order mark. */
		ForceUnicode,
		/** UTF-8 with a byte order mark. */
		ForceUTF8,
		/** UTF-8 without a byte order mark. */
		ForceUTF8WithoutBOM,
	};

	/** Options of LoadFileToString (accepted; no hashing is done here). */
	enum class EHashOptions
	{
		None = 0,
		EnableVerify = 1,
		ErrorMissingHash = 2,
	};

	/**
	 * Reads a whole file into Result (replacing its contents); false when it cannot be read. A file larger
	 * than an int32-counted array can hold (MAX_int32 - 2 bytes, the engine keeping two bytes of padding) is
	 * refused from its size, before it is read, with an error in LogStreaming; Result is then left alone.
	 */
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags = 0);

	/** As above; Host's 64-bit arrays count in int32 too, so the same size limit holds. */
	static bool LoadFileToArray(TArray64<uint8>& Result, const TCHAR* Filename, uint32 Flags = 0);

	/** Writes the bytes, creating missing folders and replacing an existing file. */
	static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager = nullptr,
	                            uint32 WriteFlags = 0);

	/** Writes the viewed bytes, creating missing folders and replacing an existing file. */
	static bool SaveArrayToFile(TArrayView64<const uint8> Array, const TCHAR* Filename,
	                            IFileManager* FileManager = nullptr, uint32 WriteFlags = 0);

	/**
	 * Reads a text file: UTF-16 when it starts with a little- or big-endian byte order mark and has an even
	 * size, otherwise UTF-8 (a UTF-8 byte order mark is skipped). False when the file cannot be read, or
	 * (refused from its size before it is read, with an error in LogStreaming) when it is larger than
	 * LoadFileToArray takes.
	 */
	static bool LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags = EHashOptions::None,
	                             uint32 ReadFlags = 0);

	/** Decodes bytes as LoadFileToString does; no bytes (or a negative size) give an empty string. */
	static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	/** Writes text in the chosen encoding, creating missing folders and replacing an existing file. */
	static bool SaveStringToFile(const FString& String, const TCHAR* Filename,
	                             EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
	                             IFileManager* FileManager = nullptr, uint32 WriteFlags = 0);

	/** Reads a text file as lines (line ends "\n" or "\r\n" removed). */
	static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);
};
