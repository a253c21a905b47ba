#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <filesystem>
#include <string>
#include <vector>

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

	/** One entry of a folder listing. */
	struct FDirectoryEntry
	{
		std::wstring Name;
		bool bIsDirectory = false;
	};

	/** The entries of one folder sorted by name ignoring case (then exactly, to break ties); empty when unreadable. */
	std::vector<FDirectoryEntry> ListDirectory(const std::filesystem::path& Dir);

	/** Whether a name matches a pattern with "*" and "?" wildcards, ignoring case. */
	bool MatchesWildcard(const std::wstring& Name, const std::wstring& Pattern);

	/** Dir + "/" + Name, without doubling a trailing slash of Dir. */
	std::wstring JoinPath(const std::wstring& Dir, const std::wstring& Name);

	/** Creates Dir and its parents; true when it exists afterwards. */
	bool MakeTree(const std::filesystem::path& Dir);
} // namespace UE::HostFiles
