#include "io/WholeFile.h"

#include "app/ViewerErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace ostra::viewer
{
	namespace
	{
		/** A file descriptor closed when it goes out of scope. */
		class ScopedFd
		{
		public:
			explicit ScopedFd(int inFd) : fd(inFd) {}
			~ScopedFd()
			{
				if (fd >= 0)
				{
					::close(fd);
				}
			}
			ScopedFd(const ScopedFd&) = delete;
			ScopedFd& operator=(const ScopedFd&) = delete;

			const int fd;
		};

		// Behind both forms of ReadWholeFile.
		template <class Bytes> void ReadFileInto(const std::string& path, uintmax_t maxBytes, Bytes& bytes)
		{
			// Opened without blocking and checked on the open file itself: a FIFO with no writer would hold
			// a plain open for ever, and a path checked first could be swapped before it is opened.
			const ScopedFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
			if (file.fd < 0)
			{
				if (errno == ENOENT || errno == ENOTDIR)
				{
					throw common::FileNotFoundError("File not found : " + path);
				}
				throw std::runtime_error("Could not open file for reading: " + path);
			}
			struct stat info = {};
			if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
			{
				throw std::runtime_error("Could not open file for reading: " + path);
			}
			const uintmax_t size = static_cast<uintmax_t>(info.st_size);
			if (size > maxBytes)
			{
				throw common::FileTooLargeError(path + " is larger than " + std::to_string(maxBytes >> 20) + " MiB");
			}
			bytes.resize(static_cast<size_t>(size));
			size_t done = 0;
			while (done < bytes.size())
			{
				const ssize_t got = ::read(file.fd, reinterpret_cast<char*>(bytes.data()) + done, bytes.size() - done);
				if (got < 0 && errno == EINTR)
				{
					continue;
				}
				if (got <= 0)
				{
					// Shorter than it said: the file changed while being read.
					throw std::runtime_error("Could not open file for reading: " + path);
				}
				done += static_cast<size_t>(got);
			}
		}
	} // namespace

	std::vector<uint8_t> ReadWholeFile(const std::string& path, uintmax_t maxBytes)
	{
		std::vector<uint8_t> bytes;
		ReadFileInto(path, maxBytes, bytes);
		return bytes;
	}

	void ReadWholeFile(const std::string& path, capture::PixelVector<uint8_t>& bytes, uintmax_t maxBytes)
	{
		ReadFileInto(path, maxBytes, bytes);
	}
} // namespace ostra::viewer
