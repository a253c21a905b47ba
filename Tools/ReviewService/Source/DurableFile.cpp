#include "DurableFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace OstraReview
{
	namespace
	{
		std::error_code LastError()
		{
			return std::error_code(errno, std::generic_category());
		}

		/** A temporary name beside File that no other writer of this or another service process uses. */
		std::filesystem::path TemporaryBeside(const std::filesystem::path& File)
		{
			static std::atomic<uint64_t> Counter{0};
			return File.parent_path() / (File.filename().string() + "." + std::to_string(::getpid()) + "-" +
			                             std::to_string(++Counter) + ".tmp");
		}
	} // namespace

	std::error_code DurableFile::Write(const std::filesystem::path& File, std::string_view Bytes, bool bSyncToDisk)
	{
		DurableFile Writer(TemporaryBeside(File));
		std::error_code Error = Writer.Open();
		Error = Error ? Error : Writer.Append(Bytes.data(), Bytes.size());
		Error = Error ? Error : Writer.Finish(bSyncToDisk);
		Error = Error ? Error : Writer.MoveTo(File);
		if (Error)
		{
			std::cerr << "[review-service] could not write " << File << ": " << Error.message() << "\n";
		}
		return Error;
	}

	bool DurableFile::IsOutOfSpace(const std::error_code& Error)
	{
		// EFBIG: the file passed the size this process may write, which is its share of the disk.
		return Error == std::errc::no_space_on_device || Error == std::errc::file_too_large || Error.value() == EDQUOT;
	}

	DurableFile::DurableFile(std::filesystem::path InTemporary) : Temporary(std::move(InTemporary)) {}

	DurableFile::~DurableFile()
	{
		if (Descriptor >= 0)
		{
			::close(Descriptor);
		}
		if (bCreated && !bMoved)
		{
			std::error_code Ignored;
			std::filesystem::remove(Temporary, Ignored);
		}
	}

	std::error_code DurableFile::Open()
	{
		if (bCreated)
		{
			return std::make_error_code(std::errc::file_exists);
		}
		std::error_code Error;
		std::filesystem::create_directories(Temporary.parent_path(), Error);
		// O_EXCL: a name that is somehow taken is never written through, whatever it is (a link included).
		Descriptor = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (Descriptor < 0)
		{
			return LastError();
		}
		bCreated = true;
		return {};
	}

	std::error_code DurableFile::Append(const char* Data, size_t Size)
	{
		if (Descriptor < 0)
		{
			return std::make_error_code(std::errc::bad_file_descriptor);
		}
		while (Size > 0)
		{
			const ssize_t Written = ::write(Descriptor, Data, Size);
			if (Written < 0 && errno == EINTR)
			{
				continue;
			}
			if (Written <= 0)
			{
				// A write that takes nothing without saying why would loop for ever: the disk took no more.
				return Written < 0 ? LastError() : std::make_error_code(std::errc::no_space_on_device);
			}
			Data += Written;
			Size -= size_t(Written);
		}
		return {};
	}

	std::error_code DurableFile::Finish(bool bSyncToDisk)
	{
		if (Descriptor < 0)
		{
			return std::make_error_code(std::errc::bad_file_descriptor);
		}
		// Some file systems report a failed write only at the sync or the close: both are part of the write.
		// EINVAL: the file system has nothing to sync, so nothing to fail.
		std::error_code Error;
		if (bSyncToDisk && ::fsync(Descriptor) != 0 && errno != EINVAL)
		{
			Error = LastError();
		}
		if (::close(Descriptor) != 0 && !Error && errno != EINTR)
		{
			Error = LastError();
		}
		Descriptor = -1;
		bFinished = !Error;
		return Error;
	}

	std::error_code DurableFile::MoveTo(const std::filesystem::path& File)
	{
		if (!bFinished || bMoved)
		{
			return std::make_error_code(std::errc::bad_file_descriptor);
		}
		std::error_code Error;
		std::filesystem::create_directories(File.parent_path(), Error);
		std::filesystem::rename(Temporary, File, Error);
		// The folder itself is not synced: a rename that a crash undoes leaves the old whole file, and a
		// sync per record would cost every request milliseconds for a service that runs tests and the demo.
		bMoved = !Error;
		return Error;
	}
} // namespace OstraReview
