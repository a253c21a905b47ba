#pragma once

#include "RecordTable.h"
#include "RequestBodies.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace OstraReview
{
	/** The outcome of creating (or changing) a record under a client-made id. */
	enum class ECreateResult
	{
		Created,
		Exists,
		Invalid,
		NotFound,
		/** The record's file could not be written for lack of room; nothing changed. */
		StorageFull,
		/** The record's file could not be written for another reason; nothing changed. */
		StorageFailed
	};

	/** The outcome of completing a staged version. */
	enum class ECompleteResult
	{
		Completed,
		AlreadyComplete,
		NotFound,
		Invalid,
		/** As in ECreateResult: the version stays staged. */
		StorageFull,
		StorageFailed
	};

	/** The outcome of redeeming a sign-in code. */
	enum class ERedeemResult
	{
		Redeemed,
		UnknownCode,
		Expired,
		WrongVerifier
	};

	/**
	 * The service's records: users, organisations, projects, assets, versions, sessions and upload
	 * grants, kept in memory and written through to the data folder. Every member is thread-safe.
	 * Replies are returned in the shapes the REST API answers with.
	 */
	class ReviewStore
	{
	public:
		/** A store over a data folder; an empty path keeps everything in memory. */
		explicit ReviewStore(std::filesystem::path DataFolder = {});

		/** Reads the records of the data folder. */
		void Load();

		/** True when no user exists yet (a fresh data folder, to be seeded). */
		bool IsEmpty() const;

		/** The folder holding stored files (empty for a memory-only store). */
		std::filesystem::path StorageFolder() const;

		/** The folder where posted files are written while they arrive, emptied at every start (empty for a
		 * memory-only store). */
		std::filesystem::path IncomingFolder() const;

		/** Seeding: adds a raw record of one kind ("users", "organisations", "projects", "assets", "versions", "notes",
		 * "replies"). */
		bool SeedRecord(const std::string& Kind, const std::string& Id, const nlohmann::json& Record);

		// Users and sessions (ReviewStore.cpp)

		/** The user record, or nothing. */
		std::optional<nlohmann::json> FindUser(const std::string& UserId) const;

		/** The id of the first user: the one the sign-in page signs in. */
		std::string DefaultUserId() const;

		/** Starts a session for a user and returns its id; only a hash of it is kept. */
		std::string StartSession(const std::string& UserId);

		/** The user of a live session, or nothing. */
		std::optional<std::string> SessionUser(const std::string& SessionId) const;

		/** Ends one session; false when it was not live. */
		bool EndSession(const std::string& SessionId);

		/** Ends every session; returns how many ended. */
		size_t EndAllSessions();

		/** Issues a one-use sign-in code bound to a user and a PKCE S256 challenge. */
		std::string IssueSignInCode(const std::string& UserId, const std::string& Challenge,
		                            std::chrono::seconds Lifetime);

		/** Redeems a code with its verifier; the code is used up by any attempt. */
		ERedeemResult RedeemSignInCode(const std::string& Code, const std::string& Verifier, std::string& OutUserId);

		/** The reply of "me": the user and the organisations the user belongs to. */
		nlohmann::json Me(const std::string& UserId) const;

		// Catalogue (ReviewStoreCatalogue.cpp)

		/** Whether the user belongs to the organisation. */
		bool IsMember(const std::string& UserId, const std::string& OrganisationId) const;

		/** The organisation id of a project, asset or version, for access checks; empty when unknown. */
		std::string OrganisationOfProject(const std::string& ProjectId) const;
		std::string OrganisationOfAsset(const std::string& AssetId) const;

		/** Projects of an organisation in creation order, optionally only those with a status. */
		std::vector<nlohmann::json> ListProjects(const std::string& OrganisationId, const std::string& Status) const;
		std::optional<nlohmann::json> FindProject(const std::string& ProjectId) const;
		ECreateResult CreateProject(const std::string& OrganisationId, const std::string& Id, const std::string& Name,
		                            nlohmann::json& OutProject);

		/** Assets of a project as list items; one asset as its detail object. */
		std::vector<nlohmann::json> ListAssets(const std::string& ProjectId) const;
		std::optional<nlohmann::json> FindAsset(const std::string& AssetId) const;
		ECreateResult CreateAsset(const std::string& ProjectId, const std::string& Id, const std::string& Name,
		                          const std::string& Type, nlohmann::json& OutAsset);

		/** Versions of an asset, staged and complete, in creation order. */
		std::vector<nlohmann::json> ListVersions(const std::string& AssetId) const;
		std::optional<nlohmann::json> FindVersion(const std::string& AssetId, const std::string& VersionId) const;

		// Publishing (ReviewStoreVersions.cpp)

		/** Stages a new version of an asset under a client-made id. */
		ECreateResult StageVersion(const std::string& AssetId, const std::string& VersionId,
		                           const std::string& CreatorId, nlohmann::json& OutVersion);

		/**
		 * Completes a staged version with the files its completion body names (read and checked by
		 * RequestBodies::ReadVersionFiles): it gets the next number. The reply carries no "state", as the
		 * completion reply of the service does not.
		 */
		ECompleteResult CompleteVersion(const std::string& AssetId, const std::string& VersionId,
		                                const VersionFiles& Files, nlohmann::json& OutVersion);

		/** Whether the version exists under that asset and is still staged. */
		bool IsStaged(const std::string& AssetId, const std::string& VersionId) const;

		/**
		 * Runs Place (which puts a posted file into the version's storage) only while the version is staged,
		 * under the lock that completion takes: no completion can fall between the check and Place, so a
		 * complete version's files never change. False, without running Place, when the version is not staged.
		 */
		bool WhileStaged(const std::string& AssetId, const std::string& VersionId, const std::function<void()>& Place);

		/** "organisation/project/asset/version/": where the files of a version lie in storage; empty when unknown. */
		std::string VersionStoragePrefix(const std::string& AssetId, const std::string& VersionId) const;

		/** Replaces the embeds of a version with the given list: Created, NotFound for an unknown version, or a
		 * storage failure. */
		ECreateResult PutEmbeds(const std::string& AssetId, const std::string& VersionId, const nlohmann::json& Embeds);

		/** The embeds of a version as the service answers them: one element per node with its live model. */
		nlohmann::json Embeds(const std::string& AssetId, const std::string& VersionId) const;

		// Notes (ReviewStoreNotes.cpp)

		/** The notes of an asset in creation order, as the service answers them. */
		std::vector<nlohmann::json> ListNotes(const std::string& AssetId) const;

		/** The asset of a note, for access checks; empty when the note is unknown. */
		std::string AssetOfNote(const std::string& NoteId) const;

		/** The replies of a note in creation order. */
		std::vector<nlohmann::json> ListReplies(const std::string& NoteId) const;

		/** Adds a reply under a client-made id; Invalid also for a legacy note, which takes no replies. */
		ECreateResult AddReply(const std::string& NoteId, const std::string& ReplyId, const std::string& Body,
		                       const std::string& AuthorId, nlohmann::json& OutReply);

		/**
		 * A reviewer's note on an asset, as the web viewer leaves one: "name", "note_type" ("comment" or
		 * "annotation"), "author_id" (a user; the first user when absent) and "meta_data" (an object; its
		 * "version" is the asset version the note was made on). The note starts open.
		 */
		ECreateResult AddNote(const std::string& AssetId, const std::string& NoteId, const nlohmann::json& Fields,
		                      nlohmann::json& OutNote);

		/** Sets a note's status ("open" or "resolved"). */
		ECreateResult SetNoteStatus(const std::string& NoteId, const std::string& Status, nlohmann::json& OutNote);

		/** The asset types the service accepts. */
		static bool IsAssetType(const std::string& Type);

		/** The current time as "YYYY-MM-DDTHH:MM:SSZ". */
		static std::string NowIso();

	private:
		struct FSignInCode
		{
			std::string UserId;
			std::string Challenge;
			std::chrono::steady_clock::time_point Expiry;
		};

		int LatestVersionNumber(const std::string& AssetId) const;
		nlohmann::json VersionReply(const nlohmann::json& Version) const;
		nlohmann::json AssetSummary(const nlohmann::json& Asset) const;
		nlohmann::json UserRef(const std::string& UserId) const;
		nlohmann::json NoteReply(const nlohmann::json& Note) const;
		nlohmann::json ReplyReply(const nlohmann::json& Reply) const;
		RecordTable* TableFor(const std::string& Kind);
		/** The outcome of a table's failed Insert or Update: its storage failure, or Invalid when it wrote nothing. */
		static ECreateResult WriteFailure(const RecordTable& Table);

		std::filesystem::path DataFolder;
		mutable std::mutex Mutex;
		RecordTable Users;
		RecordTable Organisations;
		RecordTable Projects;
		RecordTable Assets;
		RecordTable Versions;
		RecordTable Sessions;
		RecordTable EmbedLists;
		RecordTable Notes;
		RecordTable Replies;
		std::map<std::string, FSignInCode> SignInCodes;
	};
} // namespace OstraReview
