#include "Core/OstraConstants.h"

namespace OstraFolders
{
	const FName Cameras(TEXT("Ostra/Cameras"));
	const FName Grids(TEXT("Ostra/Grids"));
	const FName Splines(TEXT("Ostra/Splines"));
	const FName Notes(TEXT("Ostra/Notes"));
	const FName ModelNotes(TEXT("Ostra/ModelNotes"));
	const FName Video(TEXT("Ostra/Video"));
} // namespace OstraFolders

namespace OstraTabIds
{
	const FName OstraMainTab(TEXT("OstraMainTab"));
	const FName OstraHelpTab(TEXT("OstraHelpTab"));
} // namespace OstraTabIds
