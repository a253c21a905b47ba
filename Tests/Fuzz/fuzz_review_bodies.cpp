// The review service's readers of JSON request bodies, on arbitrary text, as its routes use them: what a
// reader accepts is carried through a memory-only store and written back out as the replies are.

#include "FaultInjector.h"
#include "RequestBodies.h"
#include "ReviewStore.h"

#include <cstddef>
#include <cstdint>

namespace
{
	using OstraReview::RequestBodies;
	using Json = nlohmann::json;

	/** One organisation with a project, an environment asset, a staged version and a note. */
	void Seed(OstraReview::ReviewStore& Store)
	{
		Store.SeedRecord("users", "u", {{"id", "u"}, {"memberships", {{{"id", "org"}}}}});
		Store.SeedRecord("organisations", "org", {{"id", "org"}, {"name", "Org"}});
		Store.SeedRecord("projects", "prj", {{"id", "prj"}, {"organisation_id", "org"}, {"status", "open"}});
		Store.SeedRecord(
		    "assets", "ast",
		    {{"id", "ast"}, {"organisation_id", "org"}, {"project_id", "prj"}, {"asset_type", "environment"}});
		Store.SeedRecord("notes", "note", {{"id", "note"}, {"asset_id", "ast"}, {"type", "annotation"}});
		Json Version;
		Store.StageVersion("ast", "ver", "u", Version);
	}

	/** Writes a reply as the service does: client text may hold anything, so invalid UTF-8 is replaced. */
	void Reply(const Json& Value)
	{
		Value.dump(-1, ' ', false, Json::error_handler_t::replace);
	}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string Text(reinterpret_cast<const char*>(data), size);
	Json Body;
	std::string Error;
	if (!RequestBodies::ParseJson(Text, Body, Error))
	{
		return 0;
	}
	Reply(Body);
	OstraReview::ReviewStore Store;
	Seed(Store);
	// A member of the wrong type makes a route answer 400, as the server does for these exceptions.
	try
	{
		Json Out;
		Json List;
		if (RequestBodies::ReadEmbeds(Body, List) &&
		    Store.PutEmbeds("ast", "ver", List) == OstraReview::ECreateResult::Created)
		{
			Reply(Store.Embeds("ast", "ver"));
		}
		OstraReview::VersionFiles Files;
		if (RequestBodies::ReadVersionFiles(Body, Files, Error) &&
		    Store.CompleteVersion("ast", "ver", Files, Out) == OstraReview::ECompleteResult::Completed)
		{
			Reply(Out);
			Reply(*Store.FindAsset("ast"));
		}
		const std::string Id = RequestBodies::Text(Body, "id");
		const std::string Name = RequestBodies::Text(Body, "name");
		if (Store.CreateProject("org", Id, Name, Out) == OstraReview::ECreateResult::Created)
		{
			Reply(Out);
		}
		if (Store.CreateAsset("prj", Id, Name, RequestBodies::Text(Body, "type"), Out) ==
		    OstraReview::ECreateResult::Created)
		{
			Reply(Out);
		}
		if (Store.StageVersion("ast", Id, "u", Out) == OstraReview::ECreateResult::Created)
		{
			Reply(Out);
		}
		if (Store.AddReply("note", Id, RequestBodies::Text(Body, "body"), "u", Out) ==
		    OstraReview::ECreateResult::Created)
		{
			Reply(Out);
		}
		if (Store.SetNoteStatus("note", RequestBodies::Text(Body, "status"), Out) ==
		    OstraReview::ECreateResult::Created)
		{
			Reply(Out);
		}
		OstraReview::FaultInjector Faults;
		if (Faults.Add(Body, Error))
		{
			Reply(Faults.Describe());
		}
	}
	catch (const Json::exception&)
	{
	}
	return 0;
}
