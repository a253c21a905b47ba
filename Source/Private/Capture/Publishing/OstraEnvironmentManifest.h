// The environment manifest of a panorama version: its capture groups and nodes, where each node
// stands and its place on the minimap, the capture settings and the export format.

#pragma once

#include "Capture/Types/OstraRenderTypes.h"
#include "CoreMinimal.h"

/** One node of the manifest: a tiled capture marker. */
struct FOstraEnvironmentNode
{
	/** Engine world location, cm. */
	FVector Position = FVector::ZeroVector;
	FString TileHash;
	FIntVector GridIndex = FIntVector(0, 0, 0);
	FIntVector Dims = FIntVector(1, 1, 1);
	/** 0 grid, 1 spline. */
	uint8 GroupType = 0;
	FString GroupPath = TEXT("grid_0");
	FString GroupName = TEXT("grid_0");
	int32 NodeIndex = 0;
};

/** What the manifest describes besides its nodes. */
struct FOstraEnvironmentInfo
{
	FString ProjectName;
	FString SceneName;
	FIntPoint Resolution = FIntPoint(0, 0);
	/** The minimap file name; empty when there is none. */
	FString MapName;
	/** Minimap square in metres, x along the engine's Y axis and y along its X axis. */
	double MinX = 0.0;
	double MinY = 0.0;
	double MaxX = 0.0;
	double MaxY = 0.0;
	bool bDepth = false;
	bool bCryptomatte = false;
	EOstraExportFormat Format = EOstraExportFormat::Jpg;
	/** The scene graph's file name within the version. */
	FString SceneGraphName;
};

/** Builds the manifest's text (pretty JSON, CR LF, tabs); saving and naming the file is the caller's. */
class FOstraEnvironmentManifest
{
public:
	FOstraEnvironmentManifest() = delete;

	static FString Build(const FOstraEnvironmentInfo& Info, const TArray<FOstraEnvironmentNode>& Nodes);
};
