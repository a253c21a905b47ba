// Review notes: the notes of an asset with their authors, replies, and status changes; a reviewer's new note
// left through the control API.

#include "ReviewServiceFixture.h"

using nlohmann::json;

namespace
{
	using NotesTest = ReviewServiceTest;

	TEST_F(NotesTest, NotesCarryTheirAuthorsAsUserReferences)
	{
		const auto [Status, Page] = SendSignedIn("GET", "/ostra/assets/ast-lobby/notes?limit=100");
		ASSERT_EQ(Status, 200);
		ASSERT_EQ(Page["items"].size(), 3u);
		const json& Light = Page["items"][0];
		EXPECT_EQ(Light["note_type"], "comment");
		EXPECT_EQ(Light["author"]["state"], "live");
		EXPECT_EQ(Light["author"]["id"], "u-demo");
		EXPECT_EQ(Light["asset"]["id"], "ast-lobby");
		EXPECT_EQ(Light["meta_data"]["sceneObject"]["name"], "Lamp_01");
		EXPECT_EQ(Page["items"][2]["author"]["state"], "unavailable");
		EXPECT_EQ(
		    SendSignedIn("GET", "/ostra/assets/ast-facade/notes").second["items"][0]["meta_data"]["position"]["x"], 50);
	}

	TEST_F(NotesTest, RepliesAreListedAndAddedUnderClientIds)
	{
		EXPECT_EQ(ReadAllIds("/ostra/notes/note-lobby-light/replies", 1),
		          (std::vector<std::string>{"reply-light-1", "reply-light-2"}));

		const auto [Status, Reply] =
		    SendSignedIn("POST", "/ostra/notes/note-lobby-light/replies", {{"id", "r-new"}, {"body", "Done."}});
		ASSERT_EQ(Status, 201);
		EXPECT_EQ(Reply["author"]["id"], "u-demo");
		EXPECT_EQ(Reply["note_id"], "note-lobby-light");
		EXPECT_EQ(ReadAllIds("/ostra/notes/note-lobby-light/replies", 100).back(), "r-new");

		struct FCase
		{
			const char* Note;
			json Body;
			int Status;
		};
		const FCase Cases[] = {
		    {"note-lobby-light", {{"id", "r-new"}, {"body", "Again"}}, 409},
		    {"note-lobby-light", {{"id", "r-empty"}, {"body", ""}}, 400},
		    {"note-lobby-light", {{"body", "No id"}}, 400},
		    {"note-lobby-old", {{"id", "r-legacy"}, {"body", "Late"}}, 400},
		    {"nowhere", {{"id", "r-x"}, {"body", "x"}}, 404},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(SendSignedIn("POST", std::string("/ostra/notes/") + Case.Note + "/replies", Case.Body).first,
			          Case.Status)
			    << Case.Body.dump();
		}
	}

	TEST_F(NotesTest, StatusTogglesBetweenOpenAndResolved)
	{
		for (const char* Status : {"resolved", "open"})
		{
			const auto [Code, Note] = SendSignedIn("PATCH", "/ostra/notes/note-chair-arm", {{"status", Status}});
			ASSERT_EQ(Code, 200);
			EXPECT_EQ(Note["status"], Status);
			EXPECT_EQ(SendSignedIn("GET", "/ostra/assets/ast-chair/notes").second["items"][0]["status"], Status);
		}
		EXPECT_EQ(SendSignedIn("PATCH", "/ostra/notes/note-chair-arm", {{"status", "closed"}}).first, 400);
		EXPECT_EQ(SendSignedIn("PATCH", "/ostra/notes/nowhere", {{"status", "open"}}).first, 404);
	}

	TEST_F(NotesTest, AReviewersNoteLeftThroughTheControlApiIsListedAfterTheOthers)
	{
		const json MetaData = {
		    {"node_id", "grid_0[1,0,0]"}, {"version", 4}, {"position", {{"x", 1}, {"y", 2}, {"z", 3}}}};
		const json Note = {{"id", "note-new"},       {"asset_id", "ast-lobby"}, {"name", "Check the cube"},
		                   {"note_type", "comment"}, {"author_id", "u-other"},  {"meta_data", MetaData}};
		ASSERT_EQ(Send("POST", "/_control/notes", Note).first, 201);
		EXPECT_EQ(Send("POST", "/_control/notes", Note).first, 409);
		const auto [Status, Page] = SendSignedIn("GET", "/ostra/assets/ast-lobby/notes?limit=100");
		ASSERT_EQ(Status, 200);
		ASSERT_EQ(Page["items"].size(), 4u);
		const json& Listed = Page["items"][3];
		EXPECT_EQ(Listed["id"], "note-new");
		EXPECT_EQ(Listed["status"], "open");
		EXPECT_EQ(Listed["node_id"], "grid_0[1,0,0]");
		EXPECT_EQ(Listed["author"]["id"], "u-other");
		EXPECT_EQ(Listed["meta_data"], MetaData);

		struct FCase
		{
			const char* Name;
			json Body;
			int Status;
		};
		const FCase Cases[] = {
		    {"unknown asset", {{"id", "n1"}, {"asset_id", "ast-none"}, {"note_type", "comment"}}, 404},
		    {"unknown author",
		     {{"id", "n2"}, {"asset_id", "ast-lobby"}, {"note_type", "comment"}, {"author_id", "u-none"}},
		     404},
		    {"other type", {{"id", "n3"}, {"asset_id", "ast-lobby"}, {"note_type", "poll"}}, 400},
		    {"id not a string", {{"id", 7}, {"asset_id", "ast-lobby"}, {"note_type", "comment"}}, 400},
		    {"meta data not an object",
		     {{"id", "n4"}, {"asset_id", "ast-lobby"}, {"note_type", "comment"}, {"meta_data", "x"}},
		     400},
		    {"name not a string",
		     {{"id", "n5"}, {"asset_id", "ast-lobby"}, {"note_type", "comment"}, {"name", 1}},
		     400},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(Send("POST", "/_control/notes", Case.Body).first, Case.Status) << Case.Name;
		}
		EXPECT_EQ(SendSignedIn("GET", "/ostra/assets/ast-lobby/notes?limit=100").second["items"].size(), 4u);
	}

	TEST_F(NotesTest, NotesOfOtherWorkspacesAreNotFound)
	{
		const std::string Other = Server->Store().StartSession("u-other");
		EXPECT_EQ(Send("GET", "/ostra/assets/ast-lobby/notes", nullptr, Auth(Other)).first, 404);
		EXPECT_EQ(Send("GET", "/ostra/notes/note-lobby-light/replies", nullptr, Auth(Other)).first, 404);
		EXPECT_EQ(Send("PATCH", "/ostra/notes/note-lobby-light", {{"status", "open"}}, Auth(Other)).first, 404);
	}
} // namespace
