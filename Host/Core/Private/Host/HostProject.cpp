/*
 * Holds the process-wide project and engine directories. The setters make a directory absolute
 * with one trailing slash and create it. The getters fall back to a per-process folder under the
 * temp directory, named with the pid, which is chosen on first read and then kept. Setting the
 * project directory notifies the config code.
 */
#include "Host/HostProject.h"

#include "HAL/HostFileSystem.h"
#include "Misc/Paths.h"

#include <mutex>
#include <unistd.h>

namespace UE::HostConfig
{
	void OnProjectDirChanged();
}

namespace
{
	struct FProjectState
	{
		std::mutex Mutex;
		FString ProjectDir;
		FString EngineDir;
	};

	FProjectState& State()
	{
		static FProjectState Instance;
		return Instance;
	}

	// Absolute, forward slashes, one trailing slash.
	FString Standardise(const FString& Dir)
	{
		// Relative paths are resolved against the current directory when the call is made, not
		// when the directory is later used.
		FString Full = FPaths::ConvertRelativePathToFull(Dir);
		FPaths::NormalizeDirectoryName(Full);
		return Full.EndsWith(TEXT("/")) ? Full : Full + TEXT("/");
	}

	FString PrepareDir(const FString& Dir)
	{
		const FString Full = Standardise(Dir);
		UE::HostFiles::MakeTree(UE::HostFiles::ToPath(Full));
		return Full;
	}

	FString DefaultDir(const char* Name)
	{
		std::error_code Error;
		std::filesystem::path Temp = std::filesystem::temp_directory_path(Error);
		if (Error)
		{
			Temp = "/tmp";
		}
		// Not created here: a process that never writes into it leaves nothing behind.
		return Standardise(UE::HostFiles::FromPath(Temp / (std::string(Name) + "-" + std::to_string(::getpid()))));
	}
} // namespace

void FHostProject::SetProjectDir(const FString& Dir)
{
	{
		std::lock_guard Lock(State().Mutex);
		State().ProjectDir = PrepareDir(Dir);
	}
	// Called after the lock is released, so the handler can call GetProjectDir without deadlocking
	// on the same mutex.
	UE::HostConfig::OnProjectDirChanged();
}

void FHostProject::SetEngineDir(const FString& Dir)
{
	std::lock_guard Lock(State().Mutex);
	State().EngineDir = PrepareDir(Dir);
}

FString FHostProject::GetProjectDir()
{
	std::lock_guard Lock(State().Mutex);
	// The default is chosen once and stored, so every later call returns the same directory.
	if (State().ProjectDir.IsEmpty())
	{
		State().ProjectDir = DefaultDir("HostProject");
	}
	return State().ProjectDir;
}

FString FHostProject::GetEngineDir()
{
	std::lock_guard Lock(State().Mutex);
	if (State().EngineDir.IsEmpty())
	{
		State().EngineDir = DefaultDir("HostEngine");
	}
	return State().EngineDir;
}
