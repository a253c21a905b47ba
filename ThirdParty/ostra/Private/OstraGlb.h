// GLB normalisation: one canonical byte form per model content.

#pragma once

#include <string>

namespace ostra
{
	/** Writes the normalised form of the GLB at InPath to OutPath and gives its SHA-256; returns 0
	 * or an OSTRA_E_* code with the failure recorded. */
	int NormalizeGlb(const std::string& InPath, const std::string& OutPath, std::string& OutHash);

	/** The normalised form of GLB bytes (Name only labels failures); returns 0 or an OSTRA_E_* code
	 * with the failure recorded. */
	int NormalizeGlbBytes(const std::string& Bytes, const std::string& Name, std::string& Out);
} // namespace ostra
