#include "OstraSceneGraph.h"

#include <utility>
#include <vector>

namespace ostra
{
	void CollectSceneGraphNodes(const nlohmann::json& Roots, std::map<uint64_t, std::string>& Out)
	{
		// An explicit stack of (node array, next index): a graph nested tens of thousands deep must
		// not exhaust the caller's stack.
		std::vector<std::pair<const nlohmann::json*, size_t>> Stack;
		if (Roots.is_array())
		{
			Stack.emplace_back(&Roots, 0);
		}
		while (!Stack.empty())
		{
			const nlohmann::json& Nodes = *Stack.back().first;
			const size_t Index = Stack.back().second++;
			if (Index >= Nodes.size())
			{
				Stack.pop_back();
				continue;
			}
			const nlohmann::json& Node = Nodes[Index];
			if (!Node.is_object())
			{
				continue;
			}
			const auto Hash = Node.find("hash");
			const auto Name = Node.find("name");
			if (Hash != Node.end() && Hash->is_number_unsigned() && Name != Node.end() && Name->is_string())
			{
				Out.emplace(Hash->get<uint64_t>(), Name->get<std::string>());
			}
			const auto Children = Node.find("children");
			if (Children != Node.end() && Children->is_array())
			{
				Stack.emplace_back(&*Children, 0);
			}
		}
	}
} // namespace ostra
