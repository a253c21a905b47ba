/*
 * Answers the catalogue side of the store: membership checks, the organisation behind a project or
 * asset, and listing, finding and creating projects, assets and versions. Each public method locks
 * Mutex for its whole body and reads the record tables. The private helpers LatestVersionNumber,
 * AssetSummary and VersionReply take no lock and rely on their caller holding it. Records are raw
 * JSON read through Text and Number, so a missing or mistyped field reads as empty or zero rather
 * than failing. Replies are reshaped copies of the stored records.
 */
#include "ReviewStore.h"

namespace OstraReview
{
	namespace
	{
		// Returns a field's string value, or an empty string when the field is missing or not a
		// string, so a mistyped field never matches a comparison.
		std::string Text(const nlohmann::json& Object, const char* Name)
		{
			const auto Found = Object.find(Name);
			return Found != Object.end() && Found->is_string() ? Found->get<std::string>() : std::string();
		}

		// Returns a field's numeric value as an int, or 0 when it is missing or not a number; a
		// staged version's null "number" therefore reads as 0.
		int Number(const nlohmann::json& Object, const char* Name)
		{
			const auto Found = Object.find(Name);
			return Found != Object.end() && Found->is_number() ? Found->get<int>() : 0;
		}
	} // namespace

	bool ReviewStore::IsAssetType(const std::string& Type)
	{
		return Type == "environment" || Type == "model" || Type == "image" || Type == "video";
	}

	bool ReviewStore::IsMember(const std::string& UserId, const std::string& OrganisationId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* User = Users.Find(UserId);
		// Both records must exist, so a membership that names an unknown organisation grants
		// nothing.
		if (User == nullptr || Organisations.Find(OrganisationId) == nullptr)
		{
			return false;
		}
		// A user with no "memberships" array belongs nowhere; each membership is matched by its
		// "id".
		for (const nlohmann::json& Membership : User->value("memberships", nlohmann::json::array()))
		{
			if (Text(Membership, "id") == OrganisationId)
			{
				return true;
			}
		}
		return false;
	}

	std::string ReviewStore::OrganisationOfProject(const std::string& ProjectId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Project = Projects.Find(ProjectId);
		// Empty both for an unknown project and for one with no organisation id, so callers cannot
		// tell the two apart.
		return Project ? Text(*Project, "organisation_id") : std::string();
	}

	std::string ReviewStore::OrganisationOfAsset(const std::string& AssetId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Asset = Assets.Find(AssetId);
		return Asset ? Text(*Asset, "organisation_id") : std::string();
	}

	std::vector<nlohmann::json> ReviewStore::ListProjects(const std::string& OrganisationId,
	                                                      const std::string& Status) const
	{
		std::lock_guard Lock(Mutex);
		std::vector<nlohmann::json> Out;
		for (const nlohmann::json* Project : Projects.All())
		{
			// An empty Status lists every project of the organisation; otherwise the status must
			// match exactly.
			if (Text(*Project, "organisation_id") == OrganisationId &&
			    (Status.empty() || Text(*Project, "status") == Status))
			{
				Out.push_back(*Project);
			}
		}
		return Out;
	}

	std::optional<nlohmann::json> ReviewStore::FindProject(const std::string& ProjectId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Project = Projects.Find(ProjectId);
		return Project ? std::optional<nlohmann::json>(*Project) : std::nullopt;
	}

	ECreateResult ReviewStore::CreateProject(const std::string& OrganisationId, const std::string& Id,
	                                         const std::string& Name, nlohmann::json& OutProject)
	{
		std::lock_guard Lock(Mutex);
		// The checks run in this order, so a taken id reports Exists even when the name is also
		// empty.
		if (Organisations.Find(OrganisationId) == nullptr)
		{
			return ECreateResult::NotFound;
		}
		if (Projects.Find(Id) != nullptr)
		{
			return ECreateResult::Exists;
		}
		if (!RecordTable::IsValidId(Id) || Name.empty())
		{
			return ECreateResult::Invalid;
		}
		// New projects start "open"; OutProject is filled before the write, so it holds a record
		// even when the insert then fails.
		OutProject = {{"id", Id},
		              {"name", Name},
		              {"organisation_id", OrganisationId},
		              {"status", "open"},
		              {"date_created", NowIso()}};
		return Projects.Insert(Id, OutProject) ? ECreateResult::Created : WriteFailure(Projects);
	}

	// Takes no lock, because callers hold Mutex. Only complete versions count: with versions 1 and
	// 2 complete and a third staged, the result is 2, and an asset with none gives 0.
	int ReviewStore::LatestVersionNumber(const std::string& AssetId) const
	{
		int Latest = 0;
		for (const nlohmann::json* Version : Versions.All())
		{
			if (Text(*Version, "asset_id") == AssetId && Text(*Version, "state") == "complete")
			{
				Latest = std::max(Latest, Number(*Version, "number"));
			}
		}
		return Latest;
	}

	nlohmann::json ReviewStore::AssetSummary(const nlohmann::json& Asset) const
	{
		const std::string AssetId = Text(Asset, "id");
		const int Latest = LatestVersionNumber(AssetId);
		// The thumbnail is the asset's own when it has one, else the latest complete version's.
		nlohmann::json Thumbnail = Text(Asset, "thumbnail");
		// The scan looks for the asset's latest complete version. The Latest > 0 test stops a
		// staged version, whose null number reads as 0, from matching when no version is complete.
		if (Text(Asset, "thumbnail").empty())
		{
			Thumbnail = nullptr;
			for (const nlohmann::json* Version : Versions.All())
			{
				const auto FilesMember = Version->find("files");
				const nlohmann::json Files =
				    FilesMember != Version->end() && FilesMember->is_object() ? *FilesMember : nlohmann::json::object();
				if (Text(*Version, "asset_id") == AssetId && Number(*Version, "number") == Latest && Latest > 0 &&
				    !Text(Files, "thumbnail").empty())
				{
					// The thumbnail becomes a storage path. For organisation O, project P, asset
					// A, version V and file t.png it reads "O/P/A/V/t.png", the same layout as
					// VersionStoragePrefix.
					Thumbnail = Text(Asset, "organisation_id") + "/" + Text(Asset, "project_id") + "/" + AssetId + "/" +
					            Text(*Version, "id") + "/" + Text(Files, "thumbnail");
				}
			}
		}
		// An unknown project still yields a "project" object, with an empty name.
		const nlohmann::json* Project = Projects.Find(Text(Asset, "project_id"));
		return {{"id", AssetId},
		        {"version", Latest},
		        {"thumbnail", Thumbnail},
		        {"project",
		         {{"id", Text(Asset, "project_id")}, {"name", Project ? Text(*Project, "name") : std::string()}}},
		        {"date_modified", Text(Asset, "date_modified")}};
	}

	std::vector<nlohmann::json> ReviewStore::ListAssets(const std::string& ProjectId) const
	{
		std::lock_guard Lock(Mutex);
		std::vector<nlohmann::json> Out;
		for (const nlohmann::json* Asset : Assets.All())
		{
			if (Text(*Asset, "project_id") != ProjectId)
			{
				continue;
			}
			// A list item carries its summary at its own top level, next to a "project" object.
			nlohmann::json Item = *Asset;
			// The edit counter stays internal; the summary's keys then replace any fields of the
			// same name in the record.
			Item.erase("edit_count");
			const nlohmann::json Summary = AssetSummary(*Asset);
			for (const auto& [Key, Value] : Summary.items())
			{
				Item[Key] = Value;
			}
			Out.push_back(std::move(Item));
		}
		return Out;
	}

	std::optional<nlohmann::json> ReviewStore::FindAsset(const std::string& AssetId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Asset = Assets.Find(AssetId);
		if (Asset == nullptr)
		{
			return std::nullopt;
		}
		// A detail object's own "version" is its edit counter; the latest version number is in "summary".
		nlohmann::json Detail = *Asset;
		Detail.erase("edit_count");
		Detail.erase("thumbnail");
		// An edit count that is missing or 0 still shows as version 1.
		Detail["version"] = std::max(1, Number(*Asset, "edit_count"));
		Detail["summary"] = AssetSummary(*Asset);
		return Detail;
	}

	ECreateResult ReviewStore::CreateAsset(const std::string& ProjectId, const std::string& Id, const std::string& Name,
	                                       const std::string& Type, nlohmann::json& OutAsset)
	{
		{
			// The inner scope releases Mutex before FindAsset below, which locks it again;
			// std::mutex is not recursive.
			std::lock_guard Lock(Mutex);
			const nlohmann::json* Project = Projects.Find(ProjectId);
			if (Project == nullptr)
			{
				return ECreateResult::NotFound;
			}
			if (Assets.Find(Id) != nullptr)
			{
				return ECreateResult::Exists;
			}
			if (!RecordTable::IsValidId(Id) || Name.empty() || !IsAssetType(Type))
			{
				return ECreateResult::Invalid;
			}
			const std::string Now = NowIso();
			// The asset takes its organisation from the project and starts with an edit count of
			// 1, which FindAsset shows as its "version".
			const nlohmann::json Asset = {{"id", Id},
			                              {"name", Name},
			                              {"organisation_id", Text(*Project, "organisation_id")},
			                              {"project_id", ProjectId},
			                              {"asset_type", Type},
			                              {"status", "active"},
			                              {"date_created", Now},
			                              {"date_modified", Now},
			                              {"edit_count", 1}};
			if (!Assets.Insert(Id, Asset))
			{
				return WriteFailure(Assets);
			}
		}
		// The reply is the detail shape that FindAsset builds, not the stored record.
		OutAsset = *FindAsset(Id);
		return ECreateResult::Created;
	}

	nlohmann::json ReviewStore::VersionReply(const nlohmann::json& Version) const
	{
		// Only "project_id" is dropped; every other stored field, "state" included, reaches the
		// reply.
		nlohmann::json Reply = Version;
		Reply.erase("project_id");
		return Reply;
	}

	std::vector<nlohmann::json> ReviewStore::ListVersions(const std::string& AssetId) const
	{
		std::lock_guard Lock(Mutex);
		std::vector<nlohmann::json> Out;
		for (const nlohmann::json* Version : Versions.All())
		{
			if (Text(*Version, "asset_id") == AssetId)
			{
				Out.push_back(VersionReply(*Version));
			}
		}
		return Out;
	}

	std::optional<nlohmann::json> ReviewStore::FindVersion(const std::string& AssetId,
	                                                       const std::string& VersionId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Version = Versions.Find(VersionId);
		// A version id that belongs to another asset is answered as unknown.
		if (Version == nullptr || Text(*Version, "asset_id") != AssetId)
		{
			return std::nullopt;
		}
		return VersionReply(*Version);
	}
} // namespace OstraReview
