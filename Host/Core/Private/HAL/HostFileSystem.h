#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <filesystem>
#include <string>

// Conversions between engine paths (wide strings) and the file system's UTF-8 byte paths.
namespace UE::HostFiles
{
	std::string ToUtf8(const std::wstring& Text);
	std::wstring FromUtf8(const char* Bytes, size_t Count);
	std::filesystem::path ToPath(const TCHAR* Path);
	inline std::filesystem::path ToPath(const FString& Path)
	{
		return ToPath(*Path);
	}
	FString FromPath(const std::filesystem::path& Path);

	/** Creates Dir and its parents; true when it exists afterwards. */
	bool MakeTree(const std::filesystem::path& Dir);
} // namespace UE::HostFiles
