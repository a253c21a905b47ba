#include "DemoSeed.h"

#include "DemoFiles.h"
#include "ReviewStore.h"

#include <string>

namespace OstraReview
{
	namespace
	{
		void Organisation(ReviewStore& Store, const char* Id, const char* Name)
		{
			Store.SeedRecord("organisations", Id, {{"id", Id}, {"name", Name}});
		}

		void Project(ReviewStore& Store, const char* Id, const char* OrganisationId, const char* Name,
		             const char* Status)
		{
			Store.SeedRecord("projects", Id,
			                 {{"id", Id},
			                  {"name", Name},
			                  {"organisation_id", OrganisationId},
			                  {"status", Status},
			                  {"date_created", "2026-10-01T09:00:00Z"}});
		}

		void Asset(ReviewStore& Store, const char* Id, const char* ProjectId, const char* Name, const char* Type,
		           const char* Modified)
		{
			Store.SeedRecord("assets", Id,
			                 {{"id", Id},
			                  {"name", Name},
			                  {"organisation_id", DemoSeed::DemoOrganisationId},
			                  {"project_id", ProjectId},
			                  {"asset_type", Type},
			                  {"status", "active"},
			                  {"date_created", "2026-10-02T09:00:00Z"},
			                  {"date_modified", Modified},
			                  {"edit_count", 3},
			                  {"meta_data", {{"url", std::string("https://review.ostra.example/a/") + Id}}}});
		}

		void Version(ReviewStore& Store, const char* Id, const char* AssetId, int Number, nlohmann::json Files)
		{
			const bool bComplete = Number > 0;
			Store.SeedRecord("versions", Id,
			                 {{"id", Id},
			                  {"state", bComplete ? "complete" : "staged"},
			                  {"organisation_id", DemoSeed::DemoOrganisationId},
			                  {"project_id", "prj-harbour"},
			                  {"asset_id", AssetId},
			                  {"number", bComplete ? nlohmann::json(Number) : nlohmann::json()},
			                  {"creator_id", DemoSeed::DemoUserId},
			                  {"size", bComplete ? 1024 * Number : 0},
			                  {"date_created", "2026-11-01T10:00:00Z"},
			                  {"date_completed", bComplete ? nlohmann::json("2026-11-01T10:05:00Z") : nlohmann::json()},
			                  {"files", Files}});
		}

		nlohmann::json Files(const char* Kind, const char* File, const char* Manifest, const char* Thumbnail,
		                     const char* Hash)
		{
			const auto OrNull = [](const char* Text) { return Text ? nlohmann::json(Text) : nlohmann::json(); };
			return {{"kind", Kind},
			        {"file", OrNull(File)},
			        {"manifest", OrNull(Manifest)},
			        {"thumbnail", OrNull(Thumbnail)},
			        {"hash", OrNull(Hash)},
			        {"source", nullptr}};
		}
		void Note(ReviewStore& Store, const char* Id, const char* AssetId, const char* Type, const char* Status,
		          const char* AuthorId, const char* Created, nlohmann::json MetaData, const char* Name = "")
		{
			Store.SeedRecord("notes", Id,
			                 {{"id", Id},
			                  {"name", Name},
			                  {"note_type", Type},
			                  {"status", Status},
			                  {"date_created", Created},
			                  {"date_modified", Created},
			                  {"node_id", MetaData.value("node_id", std::string())},
			                  {"author_id", AuthorId},
			                  {"assignee_id", DemoSeed::DemoUserId},
			                  {"asset_id", AssetId},
			                  {"version", 1},
			                  {"meta_data", MetaData}});
		}

		void Reply(ReviewStore& Store, const char* Id, const char* NoteId, const char* Body, const char* AuthorId,
		           const char* Created)
		{
			Store.SeedRecord("replies", Id,
			                 {{"id", Id},
			                  {"note_id", NoteId},
			                  {"body", Body},
			                  {"author_id", AuthorId},
			                  {"date_created", Created},
			                  {"date_modified", Created}});
		}

		void SeedNotes(ReviewStore& Store)
		{
			// Both lobby notes were made from one spot of the sample level, (200, 150, 120) cm there: the light
			// note looks at the red cube, the sketch at the green column (directions in the web viewer's space).
			const nlohmann::json Point = {{"x", 1.5}, {"y", 2.0}, {"z", 1.2}};
			Note(Store, "note-lobby-light", "ast-lobby", "comment", "open", DemoSeed::DemoUserId,
			     "2026-11-04T09:00:00Z",
			     {{"node_id", "grid_0[0,1,0]"},
			      {"groupId", "grid_0"},
			      {"version", 2},
			      {"position", Point},
			      {"direction", {{"x", -0.94}, {"y", -0.19}, {"z", -0.27}}},
			      {"sceneObject", {{"name", "Lamp_01"}, {"hash", 12345}}}},
			     "Warmer light here");
			Note(Store, "note-lobby-sketch", "ast-lobby", "annotation", "open", "u-other", "2026-11-05T09:00:00Z",
			     {{"node_id", "grid_0[0,1,0]"},
			      {"version", 2},
			      {"position", Point},
			      {"nodePosition", {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}},
			      {"color", {{"r", 1.0}, {"g", 0.2}, {"b", 0.2}}},
			      {"thickness", 2.0},
			      {"segments",
			       {{{"points", {0.78, -0.06, 0.62, 0.74, 0.06, 0.67, 0.7, -0.04, 0.71}},
			         {"indices", {0, 1, 2}},
			         {"closed", false}}}}},
			     "Move the bench");
			Note(Store, "note-lobby-old", "ast-lobby", "comment", "resolved", "u-gone", "2026-11-01T11:00:00Z",
			     {{"legacy", true}, {"version", 1}}, "From the old review");
			Note(Store, "note-chair-arm", "ast-chair", "comment", "open", DemoSeed::DemoUserId, "2026-11-03T10:00:00Z",
			     {{"position", {{"x", 0.1}, {"y", 0.4}, {"z", 0.0}}},
			      {"sceneObject", {{"name", "Armrest"}, {"hash", 42}}}},
			     "Armrest too thick");
			Note(Store, "note-facade-sky", "ast-facade", "comment", "open", DemoSeed::DemoUserId,
			     "2026-11-03T11:00:00Z", {{"position", {{"x", 50}, {"y", -25}}}}, "Sky too bright");

			Reply(Store, "reply-light-1", "note-lobby-light", "Agreed, 3000 K?", "u-other", "2026-11-04T10:00:00Z");
			Reply(Store, "reply-light-2", "note-lobby-light", "Yes, 3000 K.", DemoSeed::DemoUserId,
			      "2026-11-04T11:00:00Z");
		}
	} // namespace

	void DemoSeed::Seed(ReviewStore& Store, bool bFiles)
	{
		// The first user is the one the sign-in page signs in; no password exists for anyone.
		Store.SeedRecord(
		    "users", DemoUserId,
		    {{"id", DemoUserId},
		     {"name", "Demo Reviewer"},
		     {"email", "demo@ostra.example"},
		     {"organisation_id", DemoOrganisationId},
		     {"memberships",
		      {{{"id", "org-partner"}, {"role", "creator"}}, {{"id", DemoOrganisationId}, {"role", "admin"}}}}});
		Store.SeedRecord("users", "u-other",
		                 {{"id", "u-other"},
		                  {"name", "Other Reviewer"},
		                  {"email", "other@ostra.example"},
		                  {"organisation_id", "org-other"},
		                  {"memberships", {{{"id", "org-other"}, {"role", "admin"}}}}});

		Organisation(Store, DemoOrganisationId, "Ostra Demo Studio");
		Organisation(Store, "org-partner", "Partner Workspace");
		Organisation(Store, "org-other", "Other Studio");

		Project(Store, "prj-harbour", DemoOrganisationId, "Harbour Pavilion", "open");
		Project(Store, "prj-atrium", DemoOrganisationId, "Atrium Study", "open");
		Project(Store, "prj-archive", DemoOrganisationId, "Archive 2025", "archived");
		Project(Store, "prj-partner", "org-partner", "Partner Showcase", "open");
		Project(Store, "prj-other", "org-other", "Other Project", "open");

		Asset(Store, "ast-lobby", "prj-harbour", "Lobby Walkthrough", "environment", "2026-11-03T12:00:00Z");
		Asset(Store, "ast-chair", "prj-harbour", "Lounge Chair", "model", "2026-11-02T12:00:00Z");
		Asset(Store, "ast-facade", "prj-harbour", "Facade Render", "image", "2026-11-02T13:00:00Z");
		Asset(Store, "ast-flythrough", "prj-harbour", "Harbour Flythrough", "video", "2026-11-02T14:00:00Z");

		Version(Store, "ver-lobby-1", "ast-lobby", 1,
		        Files("environment", nullptr, "lobby1_environment.json", "preview.jpg", nullptr));
		Version(Store, "ver-lobby-2", "ast-lobby", 2,
		        Files("environment", nullptr, "lobby2_environment.json", "preview.jpg", nullptr));
		Version(Store, "ver-lobby-staged", "ast-lobby", 0, Files("environment", nullptr, nullptr, nullptr, nullptr));
		Version(Store, "ver-chair-1", "ast-chair", 1,
		        Files("model", "chair1.glb", nullptr, "chair1_thumb.png", "chair1"));
		Version(Store, "ver-facade-1", "ast-facade", 1,
		        Files("image", "facade1.jpg", nullptr, "facade1.jpg", "facade1"));
		Version(Store, "ver-flythrough-1", "ast-flythrough", 1,
		        Files("video", "flythrough1.mp4", nullptr, "flythrough1_thumb.jpg", "flythrough1"));

		// The lobby's latest panorama shows the chair model on one of its nodes.
		Store.PutEmbeds("ast-lobby", "ver-lobby-2", {{{"node", "grid_0/0_1_0"}, {"model_id", "ast-chair"}}});
		SeedNotes(Store);
		if (bFiles)
		{
			DemoFiles::Write(Store.StorageFolder());
		}
	}
} // namespace OstraReview
