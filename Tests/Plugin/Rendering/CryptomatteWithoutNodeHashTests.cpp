// A companion library that predates the node hash: the cryptomatte pass is skipped with one warning instead
// of writing id 0 for every pixel. Its own program, since the library is loaded once per process.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Host/HostLogCapture.h"
#include "Misc/Paths.h"
#include "RenderTestSupport.h"

namespace
{
	using namespace OstraRenderTest;

	TEST_F(RenderTest, APassWithoutNodeIdsWritesNothingAndWarnsOnce)
	{
		Place(TEXT("Cube"), TEXT("Cube"), FVector(0, 500, 0), FVector(2, 2, 2));
		AOstraCaptureMarker* Marker = PlaceMarker(FVector::ZeroVector, TEXT("Old"));
		const FString Folder = MakeFolder(TEXT("Old"));
		FHostLogCapture Log;
		FOstraRenderManager::RenderCryptomattePass(World, Marker, Folder);
		EXPECT_EQ(ListFiles(Folder), TArray<FString>());
		EXPECT_EQ(Log.Count(TEXT("LogOstraRender"), ELogVerbosity::Warning), 1);
		EXPECT_TRUE(Log.ContainsMessage(TEXT("this ostra.dll build has no ostra_cryptomatte_node, update it")));
	}
} // namespace
