// On-demand benchmark: the scene graph of a large level (plain actors and instanced actors with many
// instances, each name met twice, as several markers' cryptomatte manifests name them). Prints the
// time per size; the time should grow about as fast as the number of names.

#include "Core/OstraSceneGraph.h"
#include "Host/HostPlugins.h"

#include <chrono>
#include <cstdio>

namespace
{
	TArray<FString> LevelNames(int32 Count)
	{
		TArray<FString> Names;
		const int32 Actors = Count / 4;
		for (int32 Index = 0; Index < Actors; ++Index)
		{
			Names.Add(FString::Printf(TEXT("SM_Prop_%05d"), (Index * 7919) % Actors));
		}
		for (int32 Index = 0; Names.Num() < Count; ++Index)
		{
			Names.Add(FString::Printf(TEXT("Foliage_%03d.SM_Tree[%d]"), Index % 1000, Index / 1000));
		}
		// A second marker sees most of the same objects.
		const int32 Seen = Names.Num();
		for (int32 Index = 0; Index < Seen; Index += 2)
		{
			Names.Add(Names[Index]);
		}
		return Names;
	}
} // namespace

int main()
{
	if (!FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)))
	{
		std::fprintf(stderr, "could not mount the plug-in at %s\n", OSTRA_PLUGIN_STAGE_DIR);
		return 1;
	}
	for (const int32 Count : {10000, 40000, 160000})
	{
		const TArray<FString> Names = LevelNames(Count);
		const auto Start = std::chrono::steady_clock::now();
		TSharedPtr<FJsonObject> Graph;
		FString Error;
		if (!FOstraSceneGraph::BuildSceneGraph(Names, Graph, Error))
		{
			std::fprintf(stderr, "scene graph failed: %s\n", TCHAR_TO_UTF8(*Error));
			return 1;
		}
		const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
		std::printf("scene graph: %7d names (%7d listed), %6d actors: %.3f s\n", Count, Names.Num(),
		            Graph->GetArrayField(TEXT("graph")).Num(), Seconds);
	}
	FHostPlugins::UnmountAll();
	return 0;
}
