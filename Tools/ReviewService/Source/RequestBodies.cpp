#include "RequestBodies.h"

#include "ReviewStore.h"
#include "StoragePaths.h"

namespace OstraReview
{
	namespace
	{
		// The version kinds as the companion library numbers them, for documents that give the number.
		std::string KindName(const nlohmann::json& Kind)
		{
			if (Kind.is_string())
			{
				return Kind.get<std::string>();
			}
			static const char* Names[] = {"image", "video", "model", "environment"};
			if (!Kind.is_number_integer())
			{
				return std::string();
			}
			const int64_t Number = Kind.get<int64_t>();
			return Number >= 0 && Number < 4 ? Names[Number] : std::string();
		}
	} // namespace

	bool RequestBodies::ParseJson(const std::string& Text, nlohmann::json& OutValue, std::string& OutError)
	{
		// The parser itself keeps its own stack, but everything after it (copies, records written, replies)
		// recurses per level: a body a few hundred kilobytes long could otherwise nest a hundred thousand deep.
		if (!DepthWithin(Text, MaxDepth))
		{
			OutError = "The request body nests deeper than " + std::to_string(MaxDepth) + " levels.";
			return false;
		}
		OutValue = nlohmann::json::parse(Text, nullptr, false);
		if (OutValue.is_discarded())
		{
			OutError = "The request body is not JSON.";
			return false;
		}
		return true;
	}

	bool RequestBodies::DepthWithin(const std::string& Text, int Limit)
	{
		int Depth = 0;
		bool bInString = false;
		bool bEscaped = false;
		for (const char C : Text)
		{
			if (bInString)
			{
				if (bEscaped)
				{
					bEscaped = false;
				}
				else if (C == '\\')
				{
					bEscaped = true;
				}
				else if (C == '"')
				{
					bInString = false;
				}
			}
			else if (C == '"')
			{
				bInString = true;
			}
			else if (C == '[' || C == '{')
			{
				if (++Depth > Limit)
				{
					return false;
				}
			}
			else if ((C == ']' || C == '}') && Depth > 0)
			{
				--Depth;
			}
		}
		return true;
	}

	std::string RequestBodies::Text(const nlohmann::json& Body, const char* Name)
	{
		if (!Body.is_object())
		{
			return std::string();
		}
		const auto Found = Body.find(Name);
		return Found != Body.end() && Found->is_string() ? Found->get<std::string>() : std::string();
	}

	bool RequestBodies::Integer(const nlohmann::json& Body, const char* Name, int64_t Min, int64_t Max, int64_t Default,
	                            int64_t& OutValue)
	{
		const auto Found = Body.is_object() ? Body.find(Name) : Body.end();
		if (!Body.is_object() || Found == Body.end())
		{
			OutValue = Default;
			return true;
		}
		if (Found->is_number_unsigned())
		{
			const uint64_t Value = Found->get<uint64_t>();
			if (Value > uint64_t(INT64_MAX))
			{
				return false;
			}
			OutValue = int64_t(Value);
		}
		else if (Found->is_number_integer())
		{
			OutValue = Found->get<int64_t>();
		}
		else
		{
			return false;
		}
		return OutValue >= Min && OutValue <= Max;
	}

	bool RequestBodies::ReadVersionFiles(const nlohmann::json& Body, VersionFiles& OutFiles, std::string& OutError)
	{
		OutError = "The version's files are not described.";
		if (!Body.is_object())
		{
			return false;
		}
		// The document may give the members at its top level or inside "files".
		const auto Nested = Body.find("files");
		const nlohmann::json& Files = Nested != Body.end() && Nested->is_object() ? *Nested : Body;
		const auto Kind = Files.find("kind");
		OutFiles.Kind = Kind != Files.end() ? KindName(*Kind) : std::string();
		OutFiles.File = Text(Files, "file");
		OutFiles.Manifest = Text(Files, "manifest");
		OutFiles.Thumbnail = Text(Files, "thumbnail");
		OutFiles.Hash = Text(Files, "hash");
		if (!ReviewStore::IsAssetType(OutFiles.Kind) || OutFiles.File.empty())
		{
			return false;
		}
		// Names are read under the version's storage prefix: each must stay inside that folder, by the same
		// rule as the keys of the files posted there.
		for (const std::string* Name : {&OutFiles.File, &OutFiles.Manifest, &OutFiles.Thumbnail})
		{
			if (!Name->empty() && !StoragePaths::IsValidPath(*Name))
			{
				OutError = "A file name of the version lies outside its folder.";
				return false;
			}
		}
		OutError.clear();
		return true;
	}

	bool RequestBodies::ReadEmbeds(const nlohmann::json& Body, nlohmann::json& OutList)
	{
		const bool bWrapped = Body.is_object() && Body.contains("embeds");
		const nlohmann::json& List = bWrapped ? Body["embeds"] : Body;
		if (!List.is_array())
		{
			return false;
		}
		OutList = List;
		return true;
	}
} // namespace OstraReview
