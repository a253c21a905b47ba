// A cheap nesting check run before a JSON text is parsed into a tree that recursion walks.

#pragma once

#include <string>

namespace ostra
{
	/** True when no array or object in Text nests deeper than MaxDepth. Scans the bytes once
	 * without recursion; brackets inside strings do not count. Says nothing about validity. */
	bool JsonDepthWithin(const std::string& Text, int MaxDepth);
} // namespace ostra
