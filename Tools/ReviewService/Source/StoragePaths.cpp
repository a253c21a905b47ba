/*
 * Maps a storage path to a relative local path one '/'-separated segment at a time,
 * percent-decoding each segment when asked. Empty, dot, control-character and overlong segments
 * are refused, and every other unsafe byte is escaped as %XX so that each segment stays a single
 * file name. ToLocal joins the result onto a root, and IsValidPath runs the same checks without
 * decoding.
 */
#include "StoragePaths.h"

#include "ApiRequest.h"
#include "DurableFile.h"

#include <algorithm>

namespace OstraReview
{
	bool StoragePaths::ToLocal(const std::filesystem::path& Root, const std::string& StoragePath, bool bDecode,
	                           std::filesystem::path& OutFile)
	{
		std::filesystem::path Relative;
		if (Root.empty() || !ToRelative(StoragePath, bDecode, Relative))
		{
			return false;
		}
		OutFile = Root / Relative;
		return true;
	}

	bool StoragePaths::IsValidPath(const std::string& StoragePath)
	{
		std::filesystem::path Relative;
		return ToRelative(StoragePath, false, Relative);
	}

	bool StoragePaths::ToRelative(const std::string& StoragePath, bool bDecode, std::filesystem::path& OutRelative)
	{
		static const char Hex[] = "0123456789ABCDEF";
		if (StoragePath.empty() || StoragePath.size() > 1024)
		{
			return false;
		}
		std::filesystem::path Local;
		size_t Start = 0;
		while (Start <= StoragePath.size())
		{
			// A segment runs to the next '/' or to the end of the text; after the last one, Start
			// passes the size and the loop ends. A leading, trailing or doubled '/' yields an
			// empty segment, which is refused.
			const size_t Slash = std::min(StoragePath.find('/', Start), StoragePath.size());
			std::string Segment = StoragePath.substr(Start, Slash - Start);
			if (bDecode && !ApiReply::PercentDecode(std::string(Segment), Segment))
			{
				return false;
			}
			if (Segment.empty() || Segment == "." || Segment == ".." ||
			    std::any_of(Segment.begin(), Segment.end(), [](char C) { return uint8_t(C) < 0x20 || C == 0x7F; }))
			{
				return false;
			}
			std::string Name;
			for (const char C : Segment)
			{
				const bool bSafe = std::isalnum(uint8_t(C)) || C == '-' || C == '_' || C == '.';
				// Example: with decoding, "a%2Fb" becomes "a/b" and is stored as "a%2Fb"; without
				// decoding, the same text is stored as "a%252Fb".
				Name += bSafe ? std::string(1, C) : std::string{'%', Hex[(uint8_t(C) >> 4) & 15], Hex[uint8_t(C) & 15]};
			}
			// The limit counts the escaped name, so a segment of 100 escaped bytes, which is 300
			// characters, is refused.
			if (Name.size() > 240)
			{
				return false;
			}
			Local /= Name;
			Start = Slash + 1;
		}
		OutRelative = Local;
		return true;
	}

	std::string StoragePaths::ContentTypeFor(const std::string& StoragePath)
	{
		// Only the last extension counts, in any letter case: "scan.TAR.PNG" is served as
		// image/png.
		std::string Extension = std::filesystem::path(StoragePath).extension().string();
		std::transform(Extension.begin(), Extension.end(), Extension.begin(),
		               [](unsigned char C) { return char(std::tolower(C)); });
		if (Extension == ".jpg" || Extension == ".jpeg")
		{
			return "image/jpeg";
		}
		if (Extension == ".png")
		{
			return "image/png";
		}
		if (Extension == ".glb")
		{
			return "model/gltf-binary";
		}
		if (Extension == ".mp4")
		{
			return "video/mp4";
		}
		if (Extension == ".ktx2")
		{
			return "image/ktx2";
		}
		if (Extension == ".exr")
		{
			return "image/x-exr";
		}
		// JSON files (manifests, scene graphs) are served as plain files: a JSON content type marks a redirect.
		return "application/octet-stream";
	}

	bool StoragePaths::WriteFile(const std::filesystem::path& File, const std::string& Bytes, bool bSyncToDisk)
	{
		return !DurableFile::Write(File, Bytes, bSyncToDisk);
	}
} // namespace OstraReview
