/*
 * POSIX file helpers: opening a path only when it is a regular file, reading a whole file under a
 * size cap, replacing a file whole through a temporary file and rename, and lowercase hex and
 * SHA-256 digests. OpenRegularFile is the shared entry of ReadWholeFile and Sha256File, and each
 * of them closes the descriptor it hands back. AtomicFileWriter needs Open, then any number of
 * Write calls, then Commit; a writer dropped before Commit removes its temporary file and leaves
 * the target untouched.
 */
#include "OstraFiles.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ostra
{
	namespace
	{
		// errno is read when this runs, so it is built before close or anything else that could
		// change errno.
		std::string ErrnoText(const char* What, const std::string& Path)
		{
			return std::string(What) + " '" + Path + "': " + std::strerror(errno);
		}

		// Examples: "a.glb" gives ".", "/a.glb" gives "/", "/x/y.glb" gives "/x". The temporary
		// file goes in this folder so that the final rename stays within one file system.
		std::string FolderOf(const std::string& Path)
		{
			const size_t Slash = Path.find_last_of('/');
			if (Slash == std::string::npos)
			{
				return ".";
			}
			return Slash == 0 ? "/" : Path.substr(0, Slash);
		}
	} // namespace

	bool OpenRegularFile(const std::string& Path, int& OutFd, uint64_t& OutSize, std::string& Error)
	{
		// Opening a pipe that has no writer would wait for one: nothing waits before the file's type is known.
		const int Fd = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
		if (Fd < 0)
		{
			Error = ErrnoText("cannot open", Path);
			return false;
		}
		struct stat Info;
		if (fstat(Fd, &Info) != 0)
		{
			Error = ErrnoText("cannot read", Path);
			close(Fd);
			return false;
		}
		if (!S_ISREG(Info.st_mode))
		{
			Error = "cannot read '" + Path + "': not a regular file";
			close(Fd);
			return false;
		}
		// Reads of a regular file are blocking ones whatever the flag says; it is cleared so that a file system
		// that does honour it cannot cut a read short.
		const int Flags = fcntl(Fd, F_GETFL);
		if (Flags < 0 || fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) != 0)
		{
			Error = ErrnoText("cannot read", Path);
			close(Fd);
			return false;
		}
		OutFd = Fd;
		// The size is the one fstat saw; the file may still change afterwards, which ReadWholeFile
		// notices when it shrinks.
		OutSize = static_cast<uint64_t>(Info.st_size);
		return true;
	}

	bool ReadWholeFile(const std::string& Path, const FileCap& Cap, std::string& Out, std::string& Error)
	{
		int Fd = -1;
		uint64_t Size = 0;
		if (!OpenRegularFile(Path, Fd, Size, Error))
		{
			return false;
		}
		// Checked before the buffer is sized, so a huge file costs no allocation.
		if (Size > Cap.MaxBytes)
		{
			Error = "cannot read '" + Path + "': " + std::to_string(Size) + " bytes, more than " + Cap.Kind +
			        " can be (" + std::to_string(Cap.MaxBytes) + " bytes)";
			close(Fd);
			return false;
		}
		Out.resize(static_cast<size_t>(Size));
		size_t Done = 0;
		// read may return fewer bytes than asked, so it loops until the size fstat gave is filled;
		// bytes the file gained later are not read.
		while (Done < Out.size())
		{
			const ssize_t Got = read(Fd, Out.data() + Done, Out.size() - Done);
			if (Got < 0 && errno == EINTR)
			{
				continue;
			}
			// Zero bytes before the buffer is full means end of file came early; Out is cleared so
			// no partial content is left behind.
			if (Got <= 0)
			{
				Error = Got < 0 ? ErrnoText("cannot read", Path)
				                : "cannot read '" + Path + "': the file became shorter while it was read";
				close(Fd);
				Out.clear();
				return false;
			}
			Done += static_cast<size_t>(Got);
		}
		close(Fd);
		return true;
	}

	AtomicFileWriter::~AtomicFileWriter()
	{
		// Fd is only non-negative between a successful Open and Commit, which sets it to -1, so a
		// committed file is never unlinked here.
		if (Fd >= 0)
		{
			close(Fd);
			unlink(TempPath.c_str());
		}
	}

	bool AtomicFileWriter::Open(const std::string& Path, std::string& Error)
	{
		FinalPath = Path;
		// mkostemp replaces the six X characters in place, so the pattern is copied into a
		// writable, NUL-terminated buffer.
		std::string Pattern = FolderOf(Path) + "/.ostra-XXXXXX";
		std::vector<char> Name(Pattern.begin(), Pattern.end());
		Name.push_back('\0');
		Fd = mkostemp(Name.data(), O_CLOEXEC);
		if (Fd < 0)
		{
			Error = ErrnoText("cannot create a file beside", Path);
			return false;
		}
		TempPath = Name.data();
		return true;
	}

	bool AtomicFileWriter::Write(const void* Data, size_t Size, std::string& Error)
	{
		const char* Bytes = static_cast<const char*>(Data);
		size_t Done = 0;
		while (Done < Size)
		{
			// Loops over partial writes; a result of zero counts as a failure so the loop cannot
			// spin.
			const ssize_t Put = write(Fd, Bytes + Done, Size - Done);
			if (Put < 0 && errno == EINTR)
			{
				continue;
			}
			if (Put <= 0)
			{
				Error = ErrnoText("cannot write", FinalPath);
				return false;
			}
			Done += static_cast<size_t>(Put);
		}
		return true;
	}

	bool AtomicFileWriter::Commit(std::string& Error)
	{
		// Files made by mkostemp are 0600; outputs are ordinary files of the user.
		fchmod(Fd, 0644);
		// Closing before the rename lets an error reported only at close fail the commit instead
		// of publishing a bad file.
		const int Rc = close(Fd);
		Fd = -1;
		// rename replaces FinalPath in one step; on failure the temporary is unlinked here, since
		// the destructor no longer sees a descriptor.
		if (Rc != 0 || rename(TempPath.c_str(), FinalPath.c_str()) != 0)
		{
			Error = ErrnoText("cannot write", FinalPath);
			unlink(TempPath.c_str());
			return false;
		}
		return true;
	}

	bool WriteFileAtomic(const std::string& Path, const void* Data, size_t Size, std::string& Error)
	{
		AtomicFileWriter Writer;
		// Short-circuits: when Open or Write fails, Commit never runs and the destructor discards
		// the temporary, keeping any existing file at Path.
		return Writer.Open(Path, Error) && Writer.Write(Data, Size, Error) && Writer.Commit(Error);
	}

	std::string ToHex(const uint8_t* Bytes, size_t Count)
	{
		static const char Digits[] = "0123456789abcdef";
		std::string Out(Count * 2, '0');
		for (size_t i = 0; i < Count; ++i)
		{
			// High nibble first, lowercase: the byte 0xA7 becomes "a7".
			Out[2 * i] = Digits[Bytes[i] >> 4];
			Out[2 * i + 1] = Digits[Bytes[i] & 15];
		}
		return Out;
	}

	std::string Sha256Hex(const void* Data, size_t Size)
	{
		uint8_t Digest[32];
		unsigned int Len = 0;
		EVP_Digest(Data, Size, Digest, &Len, EVP_sha256(), nullptr);
		// 32 digest bytes become 64 hex characters.
		return ToHex(Digest, 32);
	}

	bool Sha256File(const std::string& Path, std::string& OutHex, std::string& Error)
	{
		// Hashed as it streams past, so any size will do; only what is not a regular file is refused.
		int Fd = -1;
		uint64_t Size = 0;
		if (!OpenRegularFile(Path, Fd, Size, Error))
		{
			return false;
		}
		EVP_MD_CTX* Ctx = EVP_MD_CTX_new();
		EVP_DigestInit_ex(Ctx, EVP_sha256(), nullptr);
		// One 1 MiB buffer is reused for every read, so memory stays fixed whatever the file size.
		std::vector<char> Chunk(1 << 20);
		bool bOk = true;
		for (;;)
		{
			const ssize_t Got = read(Fd, Chunk.data(), Chunk.size());
			if (Got < 0 && errno == EINTR)
			{
				continue;
			}
			// A read error stops the loop, but the digest is still finalised and the context
			// freed; OutHex is only written on success.
			if (Got < 0)
			{
				Error = ErrnoText("cannot read", Path);
				bOk = false;
				break;
			}
			if (Got == 0)
			{
				break;
			}
			EVP_DigestUpdate(Ctx, Chunk.data(), static_cast<size_t>(Got));
		}
		close(Fd);
		uint8_t Digest[32];
		unsigned int Len = 0;
		EVP_DigestFinal_ex(Ctx, Digest, &Len);
		EVP_MD_CTX_free(Ctx);
		if (bOk)
		{
			OutHex = ToHex(Digest, 32);
		}
		return bOk;
	}
} // namespace ostra
