// The file writer that IFileManager::CreateFileWriter hands out: a buffered stdio stream whose
// failures raise the archive's error flag instead of being lost.

#include "HAL/FileManager.h"

#include "HostFileSystem.h"
#include "Serialization/Archive.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
	class FHostFileWriter final : public FArchive
	{
	public:
		explicit FHostFileWriter(std::FILE* InFile) : File(InFile) { SetIsSaving(true); }
		~FHostFileWriter() override { Close(); }

		void Serialize(void* V, int64 Length) override
		{
			if (!File || IsError() || Length <= 0)
			{
				return;
			}
			if (std::fwrite(V, 1, size_t(Length), File) != size_t(Length))
			{
				SetError();
				return;
			}
			Position += Length;
		}

		int64 Tell() override { return Position; }
		int64 TotalSize() override { return Position; }

		bool Close() override
		{
			if (File)
			{
				if (std::fclose(File) != 0)
				{
					SetError();
				}
				File = nullptr;
			}
			return !IsError();
		}

	private:
		std::FILE* File = nullptr;
		int64 Position = 0;
	};
} // namespace

FArchive* IFileManager::CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags)
{
	const std::filesystem::path Path = UE::HostFiles::ToPath(Filename);
	std::error_code Error;
	if (Path.has_parent_path())
	{
		std::filesystem::create_directories(Path.parent_path(), Error);
	}
	if ((WriteFlags & FILEWRITE_NoReplaceExisting) == 0)
	{
		std::FILE* File = std::fopen(Path.c_str(), "wb");
		return File ? new FHostFileWriter(File) : nullptr;
	}
	// Created exclusively: whatever is at the path, a link to a file elsewhere included, makes it fail
	// instead of being written through, and nothing can slip in between a check and the open.
	const int Descriptor = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
	if (Descriptor < 0)
	{
		return nullptr;
	}
	std::FILE* File = ::fdopen(Descriptor, "wb");
	if (!File)
	{
		::close(Descriptor);
		return nullptr;
	}
	return new FHostFileWriter(File);
}
