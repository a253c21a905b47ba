#pragma once

#include "CoreTypes.h"

#include <string>
#include <utility>
#include <vector>

// The text form of an ini file: "[Section]" headers and "Key=Value" lines, matched ignoring case.
namespace UE::HostConfig
{
	/** One "[Section]" with its keys in file order. */
	struct FIniSection
	{
		std::wstring Name;
		std::vector<std::pair<std::wstring, std::wstring>> Pairs;
	};

	/** The sections of one file, and whether they changed since it was read or written. */
	struct FIniFile
	{
		std::vector<FIniSection> Sections;
		bool bDirty = false;

		FIniSection* FindSection(const std::wstring& Name);
		std::wstring* FindValue(const std::wstring& SectionName, const std::wstring& KeyName);

		/** Adds the sections and keys of ini text (comments and malformed lines are skipped). */
		void Parse(const std::wstring& Text);

		/** The text of the file. */
		std::wstring Write() const;
	};

	/** Lower-case copy, for matching names. */
	std::wstring Lower(const std::wstring& Text);

	/** Copy without leading and trailing blanks. */
	std::wstring Trim(const std::wstring& Text);
} // namespace UE::HostConfig
