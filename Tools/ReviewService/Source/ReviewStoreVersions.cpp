/*
 * Moves a version of an asset from staged to complete and keeps the embed list of each version.
 * StageVersion creates the record with empty file slots, and files are placed only through
 * WhileStaged. CompleteVersion then fills in the files, numbers the version and closes it, after
 * which IsStaged and WhileStaged refuse it. Each method holds Mutex for its whole body, so
 * numbering, the staged check and file placement never interleave. Version and embed records are
 * keyed by version id alone, so each lookup also checks the stored asset id.
 */
#include "ReviewStore.h"

namespace OstraReview
{
	namespace
	{
		std::string Text(const nlohmann::json& Object, const char* Name)
		{
			const auto Found = Object.find(Name);
			return Found != Object.end() && Found->is_string() ? Found->get<std::string>() : std::string();
		}

		nlohmann::json NullIfEmpty(const std::string& Value)
		{
			return Value.empty() ? nlohmann::json() : nlohmann::json(Value);
		}
	} // namespace

	ECreateResult ReviewStore::StageVersion(const std::string& AssetId, const std::string& VersionId,
	                                        const std::string& CreatorId, nlohmann::json& OutVersion)
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Asset = Assets.Find(AssetId);
		if (Asset == nullptr)
		{
			return ECreateResult::NotFound;
		}
		if (Versions.Find(VersionId) != nullptr)
		{
			return ECreateResult::Exists;
		}
		if (!RecordTable::IsValidId(VersionId) || VersionId.find('/') != std::string::npos)
		{
			// A version id is a folder name in storage paths: no separator inside it.
			return ECreateResult::Invalid;
		}
		// A staged record has a null number and null file slots. It copies its kind from the asset
		// type, and its organisation and project from the asset, for use in storage paths.
		const nlohmann::json Version = {{"id", VersionId},
		                                {"state", "staged"},
		                                {"organisation_id", Text(*Asset, "organisation_id")},
		                                {"project_id", Text(*Asset, "project_id")},
		                                {"asset_id", AssetId},
		                                {"number", nullptr},
		                                {"creator_id", CreatorId},
		                                {"size", 0},
		                                {"date_created", NowIso()},
		                                {"date_completed", nullptr},
		                                {"files",
		                                 {{"kind", Text(*Asset, "asset_type")},
		                                  {"file", nullptr},
		                                  {"manifest", nullptr},
		                                  {"thumbnail", nullptr},
		                                  {"hash", nullptr},
		                                  {"source", nullptr}}}};
		if (!Versions.Insert(VersionId, Version))
		{
			return WriteFailure(Versions);
		}
		OutVersion = VersionReply(Version);
		return ECreateResult::Created;
	}

	ECompleteResult ReviewStore::CompleteVersion(const std::string& AssetId, const std::string& VersionId,
	                                             const VersionFiles& Files, nlohmann::json& OutVersion)
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Found = Versions.Find(VersionId);
		// A version that belongs to another asset is reported as NotFound.
		if (Found == nullptr || Text(*Found, "asset_id") != AssetId)
		{
			return ECompleteResult::NotFound;
		}
		// A second completion reports AlreadyComplete and leaves the first number and files
		// untouched.
		if (Text(*Found, "state") == "complete")
		{
			return ECompleteResult::AlreadyComplete;
		}
		// Only the kind and the main file are required; an empty manifest, thumbnail or hash
		// becomes null.
		if (!IsAssetType(Files.Kind) || Files.File.empty())
		{
			return ECompleteResult::Invalid;
		}
		nlohmann::json Version = *Found;
		Version["state"] = "complete";
		// The number counts complete versions only and is taken under the lock. With 1 and 2
		// complete, this version becomes 3, and two completions of one asset cannot share a
		// number.
		Version["number"] = LatestVersionNumber(AssetId) + 1;
		Version["date_completed"] = NowIso();
		// A panorama's main file is its environment manifest.
		const std::string Manifest = Files.Kind == "environment" ? Files.File : Files.Manifest;
		Version["files"] = {{"kind", Files.Kind},
		                    {"file", Files.File},
		                    {"manifest", NullIfEmpty(Manifest)},
		                    {"thumbnail", NullIfEmpty(Files.Thumbnail)},
		                    {"hash", NullIfEmpty(Files.Hash)},
		                    {"source", nullptr}};
		// A copy is changed and written as a whole, so a failed update leaves the stored version
		// staged.
		if (!Versions.Update(VersionId, Version))
		{
			// The table's storage failure maps one to one onto the completion result; a failure
			// that wrote nothing becomes Invalid.
			switch (WriteFailure(Versions))
			{
			case ECreateResult::StorageFull:
				return ECompleteResult::StorageFull;
			case ECreateResult::StorageFailed:
				return ECompleteResult::StorageFailed;
			default:
				return ECompleteResult::Invalid;
			}
		}
		if (const nlohmann::json* Asset = Assets.Find(AssetId))
		{
			// The completion is saved by now and is what the reply reports: an asset whose date could not be
			// written keeps its old date, in memory as on disk, rather than failing a completion that stands.
			nlohmann::json Changed = *Asset;
			Changed["date_modified"] = Version["date_completed"];
			Assets.Update(AssetId, Changed);
		}
		OutVersion = VersionReply(Version);
		OutVersion.erase("state");
		return ECompleteResult::Completed;
	}

	bool ReviewStore::IsStaged(const std::string& AssetId, const std::string& VersionId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Version = Versions.Find(VersionId);
		return Version != nullptr && Text(*Version, "asset_id") == AssetId && Text(*Version, "state") == "staged";
	}

	bool ReviewStore::WhileStaged(const std::string& AssetId, const std::string& VersionId,
	                              const std::function<void()>& Place)
	{
		// Place runs while Mutex is held, so it must not call any member of this store; each
		// member locks the same non-recursive mutex.
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Version = Versions.Find(VersionId);
		if (Version == nullptr || Text(*Version, "asset_id") != AssetId || Text(*Version, "state") != "staged")
		{
			return false;
		}
		Place();
		return true;
	}

	std::string ReviewStore::VersionStoragePrefix(const std::string& AssetId, const std::string& VersionId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Version = Versions.Find(VersionId);
		if (Version == nullptr || Text(*Version, "asset_id") != AssetId)
		{
			return std::string();
		}
		// For example, organisation O, project P, asset A and version V give "O/P/A/V/".
		// StageVersion's slash check keeps V to a single path segment.
		return Text(*Version, "organisation_id") + "/" + Text(*Version, "project_id") + "/" + AssetId + "/" +
		       VersionId + "/";
	}

	ECreateResult ReviewStore::PutEmbeds(const std::string& AssetId, const std::string& VersionId,
	                                     const nlohmann::json& Embeds)
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Version = Versions.Find(VersionId);
		if (Version == nullptr || Text(*Version, "asset_id") != AssetId)
		{
			return ECreateResult::NotFound;
		}
		// The list is stored under the version id together with its asset id, which Embeds checks
		// before it answers.
		const nlohmann::json Record = {{"asset_id", AssetId}, {"embeds", Embeds}};
		const bool bWritten =
		    EmbedLists.Find(VersionId) ? EmbedLists.Update(VersionId, Record) : EmbedLists.Insert(VersionId, Record);
		return bWritten ? ECreateResult::Created : WriteFailure(EmbedLists);
	}

	nlohmann::json ReviewStore::Embeds(const std::string& AssetId, const std::string& VersionId) const
	{
		std::lock_guard Lock(Mutex);
		nlohmann::json Out = nlohmann::json::array();
		const nlohmann::json* Record = EmbedLists.Find(VersionId);
		// An unknown version, or one under another asset, gets an empty array rather than an
		// error.
		if (Record == nullptr || Text(*Record, "asset_id") != AssetId)
		{
			return Out;
		}
		for (const nlohmann::json& Embed : Record->value("embeds", nlohmann::json::array()))
		{
			// Elements that are not objects are left out of the reply.
			if (!Embed.is_object())
			{
				continue;
			}
			// An element names its model by "model_id", "asset_id" or "version_id"; the reply carries the model itself.
			std::string ModelId = Text(Embed, "model_id");
			ModelId = ModelId.empty() ? Text(Embed, "asset_id") : ModelId;
			// A published panorama tags each node with the model version it shows; that version names the model.
			if (ModelId.empty())
			{
				const nlohmann::json* ModelVersion = Versions.Find(Text(Embed, "version_id"));
				ModelId = ModelVersion ? Text(*ModelVersion, "asset_id") : std::string();
			}
			// A model name that resolves to no asset still yields an element, with an unavailable
			// model.
			nlohmann::json Model = {{"state", "unavailable"}};
			if (const nlohmann::json* Asset = Assets.Find(ModelId))
			{
				// A live model takes the same shape as a ListAssets item, plus "state".
				Model = *Asset;
				Model.erase("edit_count");
				Model["state"] = "live";
				const nlohmann::json Summary = AssetSummary(*Asset);
				for (const auto& [Key, Value] : Summary.items())
				{
					Model[Key] = Value;
				}
			}
			// Each element names the environment this list belongs to and carries the node as
			// stored, or null.
			Out.push_back({{"environment", {{"id", AssetId}, {"version_id", VersionId}}},
			               {"node", Embed.value("node", nlohmann::json())},
			               {"model", Model}});
		}
		return Out;
	}
} // namespace OstraReview
