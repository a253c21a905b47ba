// Reading the node names of a panorama's scene graph document.

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace ostra
{
	/** Collects {hash: name} of every node of a scene graph's "graph" array, children included, in
	 * depth-first order (the first name of a hash wins). Nodes that are not objects, or lack an
	 * unsigned "hash" or a string "name", only lend their children. */
	void CollectSceneGraphNodes(const nlohmann::json& Roots, std::map<uint64_t, std::string>& Out);
} // namespace ostra
