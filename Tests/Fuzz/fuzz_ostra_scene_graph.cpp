// The companion library's scene-graph reader on arbitrary text, read as the embeds builder reads it.

#include "OstraSceneGraph.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const nlohmann::json graph = nlohmann::json::parse(data, data + size, nullptr, false);
	if (graph.is_object() && graph.contains("graph"))
	{
		std::map<uint64_t, std::string> nodes;
		ostra::CollectSceneGraphNodes(graph["graph"], nodes);
	}
	return 0;
}
