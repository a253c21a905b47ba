#include "OstraUploadDocs.h"

#include "OstraFiles.h"
#include "OstraSceneGraph.h"
#include "OstraStatus.h"
#include "ostra.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace ostra
{
	namespace
	{
		int WriteJson(const std::string& Path, const json& Doc)
		{
			std::string Error;
			if (!WriteFileAtomic(Path, Doc.dump(1, '\t'), Error))
			{
				return Fail(OSTRA_E_IO, Error);
			}
			return 0;
		}

		int ReadJson(const std::string& Path, json& Out)
		{
			std::string Text;
			std::string Error;
			if (!ReadWholeFile(Path, UploadDocFile, Text, Error))
			{
				return Fail(OSTRA_E_IO, Error);
			}
			Out = json::parse(Text, nullptr, false);
			if (Out.is_discarded())
			{
				return Fail(OSTRA_E_FORMAT, "'" + Path + "' is not valid JSON");
			}
			return 0;
		}

		/** A name inside a header's quoted string: quote and line breaks percent-encoded. */
		std::string QuoteSafe(const std::string& Text)
		{
			std::string Out;
			for (char C : Text)
			{
				if (C == '"')
				{
					Out += "%22";
				}
				else if (C == '\r')
				{
					Out += "%0D";
				}
				else if (C == '\n')
				{
					Out += "%0A";
				}
				else
				{
					Out += C;
				}
			}
			return Out;
		}

		/** What a grant may hold: a storage service's form needs a few short fields, never megabytes. */
		constexpr size_t MaxGrantBytes = 1 << 20;
		constexpr size_t MaxFields = 100;
		constexpr size_t MaxFieldNameBytes = 1024;
		/** Bounds a field's value both as sent and once "${filename}" is replaced. */
		constexpr size_t MaxFieldValueBytes = 64 << 10;

		/**
		 * Replaces every From in Text in one pass; false, with Out incomplete, once Out would pass
		 * MaxBytes (so a value of many short markers and a long name never grows without end).
		 */
		bool ReplaceAll(const std::string& Text, const std::string& From, const std::string& To, size_t MaxBytes,
		                std::string& Out)
		{
			Out.clear();
			size_t Start = 0;
			for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, Start))
			{
				if (Out.size() + (At - Start) + To.size() > MaxBytes)
				{
					return false;
				}
				Out.append(Text, Start, At - Start);
				Out += To;
				Start = At + From.size();
			}
			if (Out.size() + (Text.size() - Start) > MaxBytes)
			{
				return false;
			}
			Out.append(Text, Start, std::string::npos);
			return true;
		}
	} // namespace

	int BuildUploadPlan(const std::string& VersionDir, const std::string& PlanPath)
	{
		std::error_code Ec;
		if (!fs::is_directory(VersionDir, Ec))
		{
			return Fail(OSTRA_E_IO, "'" + VersionDir + "' is not a folder");
		}
		const fs::path Root(VersionDir);
		const fs::path Plan = fs::weakly_canonical(fs::absolute(PlanPath, Ec), Ec);
		std::vector<std::pair<std::string, uintmax_t>> Files;
		// Links are neither followed nor listed: only what really lies in the folder is uploaded.
		fs::recursive_directory_iterator It(Root, fs::directory_options::none, Ec);
		if (Ec)
		{
			return Fail(OSTRA_E_IO, "cannot list '" + VersionDir + "': " + Ec.message());
		}
		for (; It != fs::recursive_directory_iterator(); It.increment(Ec))
		{
			if (Ec)
			{
				return Fail(OSTRA_E_IO, "cannot list '" + VersionDir + "': " + Ec.message());
			}
			const fs::file_status St = It->symlink_status(Ec);
			if (Ec || !fs::is_regular_file(St))
			{
				continue;
			}
			if (fs::weakly_canonical(It->path(), Ec) == Plan)
			{
				continue;
			}
			Files.emplace_back(It->path().lexically_relative(Root).generic_string(), It->file_size(Ec));
		}
		std::sort(Files.begin(), Files.end());

		json List = json::array();
		uintmax_t Total = 0;
		for (const auto& [Name, Size] : Files)
		{
			List.push_back({{"name", Name}, {"size", Size}});
			Total += Size;
		}
		return WriteJson(PlanPath, json{{"files", List}, {"total_bytes", Total}});
	}

	int BuildUploadForm(const std::string& GrantJson, const std::string& FileName, const std::string& FilePath,
	                    const std::string& BodyPath, std::string& OutContentType)
	{
		if (GrantJson.size() > MaxGrantBytes)
		{
			return Fail(OSTRA_E_FORMAT, "the upload grant is larger than " + std::to_string(MaxGrantBytes) + " bytes");
		}
		const json Grant = json::parse(GrantJson, nullptr, false);
		if (Grant.is_discarded() || !Grant.is_object())
		{
			return Fail(OSTRA_E_FORMAT, "the upload grant is not a JSON object");
		}
		if (FileName.empty())
		{
			return Fail(OSTRA_E_ARGUMENT, "the file name is empty");
		}

		uint8_t Random[16];
		if (RAND_bytes(Random, sizeof(Random)) != 1)
		{
			return Fail(OSTRA_E_INTERNAL, "the random number generator failed");
		}
		const std::string Boundary = "OstraFormBoundary" + ToHex(Random, sizeof(Random));

		std::string Head;
		const auto Fields = Grant.find("fields");
		if (Fields != Grant.end() && !Fields->is_null())
		{
			if (!Fields->is_object())
			{
				return Fail(OSTRA_E_FORMAT, "the upload grant's \"fields\" is not an object");
			}
			if (Fields->size() > MaxFields)
			{
				return Fail(OSTRA_E_FORMAT, "the upload grant has more than " + std::to_string(MaxFields) + " fields");
			}
			for (const auto& [Key, Value] : Fields->items())
			{
				if (Key.size() > MaxFieldNameBytes)
				{
					return Fail(OSTRA_E_FORMAT, "the upload grant has a field name longer than " +
					                                std::to_string(MaxFieldNameBytes) + " bytes");
				}
				std::string Text;
				if (Value.is_string())
				{
					if (!ReplaceAll(Value.get_ref<const std::string&>(), "${filename}", FileName, MaxFieldValueBytes,
					                Text))
					{
						return Fail(OSTRA_E_FORMAT, "the upload grant's field \"" + Key + "\" is longer than " +
						                                std::to_string(MaxFieldValueBytes) +
						                                " bytes with the file name");
					}
				}
				else if (Value.is_number() || Value.is_boolean())
				{
					Text = Value.dump();
				}
				else if (!Value.is_null())
				{
					return Fail(OSTRA_E_FORMAT, "the upload grant's field \"" + Key + "\" is not a plain value");
				}
				Head += "--" + Boundary + "\r\nContent-Disposition: form-data; name=\"" + QuoteSafe(Key) +
				        "\"\r\n\r\n" + Text + "\r\n";
			}
		}
		Head += "--" + Boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
		        QuoteSafe(FileName) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";

		// Copied as it streams past, so any size will do; only what is not a regular file is refused.
		int In = -1;
		uint64_t InSize = 0;
		std::string Error;
		if (!OpenRegularFile(FilePath, In, InSize, Error))
		{
			return Fail(OSTRA_E_IO, Error);
		}
		AtomicFileWriter Body;
		bool bOk = Body.Open(BodyPath, Error) && Body.Write(Head, Error);
		// A buffer that stays in the core's cache, left unfilled: zeroing it would cost more than the copy.
		constexpr size_t ChunkBytes = 256 * 1024;
		const std::unique_ptr<char[]> Chunk(new char[ChunkBytes]);
		while (bOk)
		{
			const ssize_t Got = read(In, Chunk.get(), ChunkBytes);
			if (Got < 0 && errno == EINTR)
			{
				continue;
			}
			if (Got < 0)
			{
				Error = "cannot read '" + FilePath + "': " + std::strerror(errno);
				bOk = false;
			}
			if (Got <= 0)
			{
				break;
			}
			bOk = Body.Write(Chunk.get(), static_cast<size_t>(Got), Error);
		}
		close(In);
		bOk = bOk && Body.Write("\r\n--" + Boundary + "--\r\n", Error) && Body.Commit(Error);
		if (!bOk)
		{
			return Fail(OSTRA_E_IO, Error);
		}
		OutContentType = "multipart/form-data; boundary=" + Boundary;
		return 0;
	}

	int BuildVersionFiles(int Kind, const char* FileName, const char* Thumbnail, const char* Hash,
	                      const std::string& OutPath)
	{
		static const char* Kinds[] = {"image", "video", "model", "environment"};
		if (Kind < 0 || Kind > 3)
		{
			return Fail(OSTRA_E_ARGUMENT, "unknown version kind " + std::to_string(Kind));
		}
		if (!FileName)
		{
			return Fail(OSTRA_E_ARGUMENT, "no main file name was given");
		}
		if (!*FileName)
		{
			return Fail(OSTRA_E_ARGUMENT, "the main file name is empty");
		}
		const auto OrNull = [](const char* Text) { return Text ? json(Text) : json(nullptr); };
		json Files = json::object();
		Files["kind"] = Kinds[Kind];
		// An environment's main file is its manifest, which the service also lists under that name.
		Files["file"] = FileName;
		if (Kind == 3)
		{
			Files["manifest"] = FileName;
		}
		Files["thumbnail"] = OrNull(Thumbnail);
		Files["hash"] = OrNull(Hash);
		return WriteJson(OutPath, json{{"files", Files}});
	}

	int BuildEmbeds(const std::string& SceneGraphPath, const std::string& TagsPath, const std::string& OutPath)
	{
		json Graph;
		json Tags;
		if (const int Rc = ReadJson(SceneGraphPath, Graph))
		{
			return Rc;
		}
		if (const int Rc = ReadJson(TagsPath, Tags))
		{
			return Rc;
		}
		if (!Graph.is_object() || !Graph.contains("graph") || !Graph["graph"].is_array())
		{
			return Fail(OSTRA_E_FORMAT, "'" + SceneGraphPath + "' has no \"graph\" array");
		}
		if (!Tags.is_array())
		{
			return Fail(OSTRA_E_FORMAT, "'" + TagsPath + "' is not a JSON array");
		}
		std::map<uint64_t, std::string> Nodes;
		CollectSceneGraphNodes(Graph["graph"], Nodes);

		json Embeds = json::array();
		for (const json& Tag : Tags)
		{
			const bool bValid = Tag.is_object() && Tag.contains("version_id") && Tag["version_id"].is_string() &&
			                    !Tag["version_id"].get<std::string>().empty() && Tag.contains("node") &&
			                    Tag["node"].is_number_unsigned();
			if (!bValid)
			{
				return Fail(OSTRA_E_FORMAT, "'" + TagsPath + "' holds a tag without \"version_id\" and \"node\"");
			}
			// A model that no pixel of this panorama shows has no node to attach to.
			const auto Node = Nodes.find(Tag["node"].get<uint64_t>());
			if (Node == Nodes.end())
			{
				continue;
			}
			Embeds.push_back({{"node", Node->first}, {"name", Node->second}, {"version_id", Tag["version_id"]}});
		}
		return WriteJson(OutPath, json{{"embeds", Embeds}});
	}
} // namespace ostra
