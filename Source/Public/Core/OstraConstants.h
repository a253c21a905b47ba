// Fixed names of the plug-in: the service's address, the tile grid, outliner folders and tab identifiers.

#pragma once

#include "CoreMinimal.h"

namespace OstraService
{
	/** The review service's origin: every request and every sign-in goes here. */
	inline constexpr const TCHAR* BaseUrl = TEXT("https://review.ostra.example");
} // namespace OstraService

/** The published panorama tile grid: columns around the panorama, rows from the bottom up. */
namespace OstraTileGrid
{
	inline constexpr int32 Columns = 8;
	inline constexpr int32 Rows = 4;
} // namespace OstraTileGrid

/** Outliner folders into which the plug-in files the actors it spawns. */
namespace OstraFolders
{
	extern const FName Cameras;
	extern const FName Grids;
	extern const FName Splines;
	extern const FName Notes;
	extern const FName ModelNotes;
	extern const FName Video;
} // namespace OstraFolders

/** Identifiers of the plug-in's nomad tabs. */
namespace OstraTabIds
{
	extern const FName OstraMainTab;
	extern const FName OstraHelpTab;
} // namespace OstraTabIds
