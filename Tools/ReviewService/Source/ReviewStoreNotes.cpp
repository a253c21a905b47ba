/*
 * Builds and changes the notes on an asset and the replies under a note. Stored notes and replies
 * keep plain user ids. Before anything is returned, NoteReply and ReplyReply swap those ids for
 * user references built by UserRef; these helpers take no lock and run while the caller holds
 * Mutex. Each public method locks Mutex for its whole body, checks its input against the tables,
 * and then inserts or updates at most one record.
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
	} // namespace

	// Takes no lock, because callers hold Mutex. An empty id gives null, an id with no user gives
	// {"state":"unavailable"}, and a known user gives a live reference with its name and a null
	// avatar.
	nlohmann::json ReviewStore::UserRef(const std::string& UserId) const
	{
		if (UserId.empty())
		{
			return nullptr;
		}
		const nlohmann::json* User = Users.Find(UserId);
		if (User == nullptr)
		{
			return {{"state", "unavailable"}};
		}
		return {{"state", "live"}, {"id", UserId}, {"name", Text(*User, "name")}, {"avatar", nullptr}};
	}

	nlohmann::json ReviewStore::NoteReply(const nlohmann::json& Note) const
	{
		nlohmann::json Reply = Note;
		const nlohmann::json Author = UserRef(Text(Note, "author_id"));
		Reply["author"] = Author;
		Reply["assignee"] = UserRef(Text(Note, "assignee_id"));
		// The flat "user" object repeats the author's name, or holds null when the author is empty
		// or unavailable.
		Reply["user"] = {{"name", Author.is_object() && Author.contains("name") ? Author["name"] : nlohmann::json()}};
		Reply["asset"] = {{"id", Text(Note, "asset_id")}};
		Reply.erase("author_id");
		Reply.erase("assignee_id");
		// The stored id fields are removed, so only the built references reach the reply.
		Reply.erase("asset_id");
		return Reply;
	}

	nlohmann::json ReviewStore::ReplyReply(const nlohmann::json& Reply) const
	{
		nlohmann::json Out = Reply;
		Out["author"] = UserRef(Text(Reply, "author_id"));
		Out.erase("author_id");
		return Out;
	}

	std::vector<nlohmann::json> ReviewStore::ListNotes(const std::string& AssetId) const
	{
		std::lock_guard Lock(Mutex);
		std::vector<nlohmann::json> Out;
		for (const nlohmann::json* Note : Notes.All())
		{
			if (Text(*Note, "asset_id") == AssetId)
			{
				Out.push_back(NoteReply(*Note));
			}
		}
		return Out;
	}

	std::string ReviewStore::AssetOfNote(const std::string& NoteId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Note = Notes.Find(NoteId);
		return Note ? Text(*Note, "asset_id") : std::string();
	}

	std::vector<nlohmann::json> ReviewStore::ListReplies(const std::string& NoteId) const
	{
		std::lock_guard Lock(Mutex);
		std::vector<nlohmann::json> Out;
		for (const nlohmann::json* Reply : Replies.All())
		{
			if (Text(*Reply, "note_id") == NoteId)
			{
				Out.push_back(ReplyReply(*Reply));
			}
		}
		return Out;
	}

	ECreateResult ReviewStore::AddReply(const std::string& NoteId, const std::string& ReplyId, const std::string& Body,
	                                    const std::string& AuthorId, nlohmann::json& OutReply)
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Note = Notes.Find(NoteId);
		if (Note == nullptr)
		{
			return ECreateResult::NotFound;
		}
		// A taken reply id reports Exists before the id, body or legacy checks run.
		if (Replies.Find(ReplyId) != nullptr)
		{
			return ECreateResult::Exists;
		}
		const nlohmann::json MetaData = Note->value("meta_data", nlohmann::json::object());
		// A note is legacy only when its meta_data holds "legacy": true; a note without meta_data
		// counts as having an empty object.
		const bool bLegacy = MetaData.is_object() && MetaData.value("legacy", false) == true;
		if (!RecordTable::IsValidId(ReplyId) || Body.empty() || bLegacy)
		{
			return ECreateResult::Invalid;
		}
		const std::string Now = NowIso();
		// The author id is stored as given; ReplyReply resolves it on every read, so an unknown id
		// shows as unavailable.
		const nlohmann::json Reply = {{"id", ReplyId},         {"note_id", NoteId},   {"body", Body},
		                              {"author_id", AuthorId}, {"date_created", Now}, {"date_modified", Now}};
		if (!Replies.Insert(ReplyId, Reply))
		{
			return WriteFailure(Replies);
		}
		OutReply = ReplyReply(Reply);
		return ECreateResult::Created;
	}

	ECreateResult ReviewStore::AddNote(const std::string& AssetId, const std::string& NoteId,
	                                   const nlohmann::json& Fields, nlohmann::json& OutNote)
	{
		std::lock_guard Lock(Mutex);
		// Found is used only after Fields is known to be an object.
		const auto Found = [&Fields](const char* Name) { return Fields.find(Name); };
		const std::string Type = Fields.is_object() ? Text(Fields, "note_type") : std::string();
		const nlohmann::json MetaData =
		    Fields.is_object() && Found("meta_data") != Fields.end() ? *Found("meta_data") : nlohmann::json::object();
		// A missing name is allowed and is stored as empty; a name that is present must be a
		// string.
		const bool bNamed = Fields.is_object() && (Found("name") == Fields.end() || Found("name")->is_string());
		// The shape of the input is checked first, so malformed fields report Invalid even for an
		// unknown asset.
		if (!RecordTable::IsValidId(NoteId) || (Type != "comment" && Type != "annotation") || !MetaData.is_object() ||
		    !bNamed)
		{
			return ECreateResult::Invalid;
		}
		const auto All = Users.All();
		std::string AuthorId = Text(Fields, "author_id");
		// Without an author_id, the first user in table order becomes the author. With no users at
		// all the id stays empty, and the check below reports NotFound.
		if (AuthorId.empty() && !All.empty())
		{
			AuthorId = All.front()->value("id", std::string());
		}
		if (Assets.Find(AssetId) == nullptr || Users.Find(AuthorId) == nullptr)
		{
			return ECreateResult::NotFound;
		}
		if (Notes.Find(NoteId) != nullptr)
		{
			return ECreateResult::Exists;
		}
		const auto Version = MetaData.find("version");
		const std::string Now = NowIso();
		// The note is assigned to its own author. Its "version" copies meta_data's integer
		// "version", or is 1 when that is absent or not an integer; for example, {"version": 3}
		// gives 3.
		const nlohmann::json Note = {
		    {"id", NoteId},
		    {"name", Text(Fields, "name")},
		    {"note_type", Type},
		    {"status", "open"},
		    {"date_created", Now},
		    {"date_modified", Now},
		    {"node_id", Text(MetaData, "node_id")},
		    {"author_id", AuthorId},
		    {"assignee_id", AuthorId},
		    {"asset_id", AssetId},
		    {"version", Version != MetaData.end() && Version->is_number_integer() ? Version->get<int64_t>() : 1},
		    {"meta_data", MetaData}};
		if (!Notes.Insert(NoteId, Note))
		{
			return WriteFailure(Notes);
		}
		OutNote = NoteReply(Note);
		return ECreateResult::Created;
	}

	ECreateResult ReviewStore::SetNoteStatus(const std::string& NoteId, const std::string& Status,
	                                         nlohmann::json& OutNote)
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Found = Notes.Find(NoteId);
		if (Found == nullptr)
		{
			return ECreateResult::NotFound;
		}
		if (Status != "open" && Status != "resolved")
		{
			return ECreateResult::Invalid;
		}
		nlohmann::json Note = *Found;
		Note["status"] = Status;
		Note["date_modified"] = NowIso();
		// The stored version rises by one on each status change: 3 becomes 4, and a missing or
		// non-numeric value is taken as 1 and becomes 2.
		Note["version"] =
		    (Note.contains("version") && Note["version"].is_number() ? Note["version"].get<int>() : 1) + 1;
		if (!Notes.Update(NoteId, Note))
		{
			return WriteFailure(Notes);
		}
		OutNote = NoteReply(Note);
		// Created here means the update was written.
		return ECreateResult::Created;
	}
} // namespace OstraReview
