// The key file: made once with random bytes, then only read. Its folder and the file must belong to
// the user and be closed to everyone else, or the key is not used: a key that others can read or
// replace protects nothing.

#include "HostProtectionKey.h"

#include "Host/HostProtectedData.h"
#include "Containers/StringConv.h"
#include "Logging/LogMacros.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogHostProtectedData, Log, All);

namespace
{
	std::mutex GKeyMutex;

	// Creates Dir and its missing parents, each new one with mode 0700.
	bool MakeFolderTree(const std::string& Dir)
	{
		struct stat Info;
		if (::stat(Dir.c_str(), &Info) == 0)
		{
			return S_ISDIR(Info.st_mode);
		}
		const size_t Slash = Dir.find_last_of('/');
		if (Slash != std::string::npos && Slash > 0 && !MakeFolderTree(Dir.substr(0, Slash)))
		{
			return false;
		}
		return ::mkdir(Dir.c_str(), 0700) == 0 || errno == EEXIST;
	}

	bool IsPrivateToUser(const struct stat& Info)
	{
		return Info.st_uid == ::geteuid() && (Info.st_mode & 077) == 0;
	}

	bool CheckFolder(const std::string& Dir, bool& bOutExposed)
	{
		struct stat Info;
		if (::lstat(Dir.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode))
		{
			return false;
		}
		if (!IsPrivateToUser(Info))
		{
			bOutExposed = true;
			UE_LOG(LogHostProtectedData, Error, TEXT("The key folder %s must belong to this user with mode 0700."),
			       UTF8_TO_TCHAR(Dir.c_str()));
			return false;
		}
		return true;
	}

	enum class EReadResult
	{
		Read,
		Missing,
		Refused,
		Exposed
	};

	EReadResult ReadKeyFile(const std::string& Path, FHostProtectionKey::FKey& OutKey)
	{
		const int File = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
		if (File < 0)
		{
			return errno == ENOENT ? EReadResult::Missing : EReadResult::Refused;
		}
		struct stat Info;
		bool bOk = ::fstat(File, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_size == off_t(OutKey.size());
		if (bOk && !IsPrivateToUser(Info))
		{
			UE_LOG(LogHostProtectedData, Error, TEXT("The key file %s must belong to this user with mode 0600."),
			       UTF8_TO_TCHAR(Path.c_str()));
			::close(File);
			return EReadResult::Exposed;
		}
		bOk = bOk && ::read(File, OutKey.data(), OutKey.size()) == ssize_t(OutKey.size());
		::close(File);
		if (!bOk)
		{
			OPENSSL_cleanse(OutKey.data(), OutKey.size());
		}
		return bOk ? EReadResult::Read : EReadResult::Refused;
	}

	// Writes a fresh key beside the final name and links it into place, so that a reader never sees
	// a half-written key and two processes racing to make one agree on the first.
	bool CreateKeyFile(const std::string& Dir, const std::string& Path)
	{
		FHostProtectionKey::FKey Key;
		if (RAND_bytes(Key.data(), int(Key.size())) != 1)
		{
			return false;
		}
		std::string Temp = Dir + "/.user.key.XXXXXX";
		const int File = ::mkstemp(Temp.data()); // mode 0600
		bool bOk = File >= 0;
		if (bOk)
		{
			bOk = ::fchmod(File, 0600) == 0 && ::write(File, Key.data(), Key.size()) == ssize_t(Key.size()) &&
			      ::fsync(File) == 0;
			::close(File);
			bOk = bOk && (::link(Temp.c_str(), Path.c_str()) == 0 || errno == EEXIST);
			::unlink(Temp.c_str());
		}
		OPENSSL_cleanse(Key.data(), Key.size());
		return bOk;
	}
} // namespace

bool FHostProtectionKey::Load(bool bCreate, FKey& OutKey, bool* bOutExposed)
{
	bool bExposed = false;
	const auto Report = [&bExposed, bOutExposed](bool bLoaded)
	{
		if (bOutExposed)
		{
			*bOutExposed = bExposed;
		}
		return bLoaded;
	};
	const std::string Dir = TCHAR_TO_UTF8(*FHostProtectedData::GetKeyFolder());
	const std::string Path = TCHAR_TO_UTF8(*FHostProtectedData::GetKeyFilePath());
	std::lock_guard<std::mutex> Lock(GKeyMutex);
	if (bCreate && !MakeFolderTree(Dir))
	{
		return Report(false);
	}
	if (!CheckFolder(Dir, bExposed))
	{
		return Report(false);
	}
	EReadResult Result = ReadKeyFile(Path, OutKey);
	if (Result == EReadResult::Missing && bCreate && CreateKeyFile(Dir, Path))
	{
		Result = ReadKeyFile(Path, OutKey);
	}
	bExposed = Result == EReadResult::Exposed;
	return Report(Result == EReadResult::Read);
}
