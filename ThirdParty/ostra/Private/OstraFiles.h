// File helpers shared by the library's builders: whole-file reads, atomic writes, SHA-256.

#pragma once

#include "OstraReadLimits.h"

#include <cstdint>
#include <string>

namespace ostra
{
	/** Opens Path for reading once it is known to be a regular file: a pipe, device or folder is refused without
	 * waiting on it. False with Error set; otherwise OutFd (for the caller to close) and the file's size. */
	bool OpenRegularFile(const std::string& Path, int& OutFd, uint64_t& OutSize, std::string& Error);

	/** Reads the whole of a regular file of at most Cap.MaxBytes, refusing a larger one before reading a byte of
	 * it; false with Error set when it cannot be read. */
	bool ReadWholeFile(const std::string& Path, const FileCap& Cap, std::string& Out, std::string& Error);

	/** Writes Data to Path through a temporary file in the same folder and a rename, so that Path
	 * never holds a partial file and a link at Path is replaced rather than followed. */
	bool WriteFileAtomic(const std::string& Path, const void* Data, size_t Size, std::string& Error);
	inline bool WriteFileAtomic(const std::string& Path, const std::string& Data, std::string& Error)
	{
		return WriteFileAtomic(Path, Data.data(), Data.size(), Error);
	}

	/** A file written in pieces under a temporary name beside its final path and renamed into
	 * place by Commit; dropped without a trace when not committed. */
	class AtomicFileWriter
	{
	public:
		AtomicFileWriter() = default;
		AtomicFileWriter(const AtomicFileWriter&) = delete;
		AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
		~AtomicFileWriter();

		bool Open(const std::string& Path, std::string& Error);
		bool Write(const void* Data, size_t Size, std::string& Error);
		bool Write(const std::string& Data, std::string& Error) { return Write(Data.data(), Data.size(), Error); }
		bool Commit(std::string& Error);

	private:
		std::string FinalPath;
		std::string TempPath;
		int Fd = -1;
	};

	/** SHA-256 of the file's bytes as 64 lowercase hex digits. */
	bool Sha256File(const std::string& Path, std::string& OutHex, std::string& Error);

	/** SHA-256 of a byte range as 64 lowercase hex digits. */
	std::string Sha256Hex(const void* Data, size_t Size);

	/** Lowercase hex of a byte range. */
	std::string ToHex(const uint8_t* Bytes, size_t Count);
} // namespace ostra
