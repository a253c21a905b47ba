#pragma once

#include "DurableFile.h"

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace OstraReview
{
	/**
	 * Reads a multipart file post as it streams in: the "key" field is kept in memory, the "file" part goes
	 * straight into a temporary file and is never held whole, and no more of it is taken than the grant allows.
	 */
	class UploadReceiver
	{
	public:
		/** How reading the post ended. */
		enum class EResult
		{
			Received,
			/** The file part is larger than the limit; the rest of the post was not read. */
			TooLarge,
			/** Not a multipart form, or one cut short. */
			Malformed,
			/** The temporary file could not be written (see WriteFailure). */
			StorageFailed
		};

		/** A receiver writing the file part to Temporary (removed again unless moved away) and taking up to
		 * MaxFileBytes. */
		UploadReceiver(std::filesystem::path InTemporary, uint64_t InMaxFileBytes);

		UploadReceiver(const UploadReceiver&) = delete;
		UploadReceiver& operator=(const UploadReceiver&) = delete;

		/** Reads the whole post through the server's multipart reader. */
		EResult Receive(const httplib::ContentReader& Content);

		/** Whether the post had a "file" part (the first one counts, as with a form read whole). */
		bool HasFile() const { return bHasFile; }

		/** The file name the "file" part gave. */
		const std::string& FileName() const { return Name; }

		/** The "key" field; empty when missing or longer than any key can be. */
		const std::string& Key() const { return KeyValue; }

		/** Why the file part could not be written or moved; no error when it was. */
		const std::error_code& WriteFailure() const { return WriteError; }

		/** Moves the received file into place, making folders; false (see WriteFailure) when it cannot. */
		bool MoveTo(const std::filesystem::path& File);

	private:
		enum class EPart
		{
			Key,
			File,
			Other
		};

		bool BeginPart(const httplib::MultipartFormData& Part);
		bool TakeBytes(const char* Data, size_t Size);

		DurableFile Temporary;
		uint64_t MaxFileBytes;
		EPart Current = EPart::Other;
		bool bHasFile = false;
		bool bHasKey = false;
		bool bTooLarge = false;
		std::error_code WriteError;
		bool bKeyTooLong = false;
		uint64_t FileBytes = 0;
		std::string Name;
		std::string KeyValue;
	};
} // namespace OstraReview
