// The Movie Render Graph a panorama job renders with: the shipped preset, copied per marker so that it
// writes into the marker's folder, or else the same graph built in code: a deferred panoramic pass in one
// render layer, its image-sequence outputs, a warm-up and global game overrides.

#include "Capture/Rendering/OstraRenderManager.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Capture/Rendering/OstraMarkerSequences.h"
#include "Core/OstraLog.h"
#include "Graph/MovieGraphConfig.h"
#include "Graph/MovieGraphNode.h"
#include "Graph/MovieGraphPin.h"
#include "Graph/Nodes/MovieGraphDeferredPanoramicPassNode.h"
#include "Graph/Nodes/MovieGraphGlobalOutputSettingNode.h"
#include "Graph/Nodes/MovieGraphRenderLayerNode.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

namespace
{
	const TCHAR* const LayerBranch = TEXT("DefaultLayer");
	int32 GGraphCounter = 0;
	int32 GGraphCopyCounter = 0;

	UMovieGraphNode* CreateNodeByClassPath(UMovieGraphConfig* Graph, const TCHAR* ClassPath)
	{
		UClass* NodeClass = StaticLoadClass(UMovieGraphNode::StaticClass(), nullptr, ClassPath);
		if (!NodeClass)
		{
			UE_LOG(LogOstraRender, Warning, TEXT("Could not load graph node class: %s"), ClassPath);
			return nullptr;
		}
		return Graph->CreateNodeByClass(NodeClass);
	}

	void SetBoolPropertyByName(UObject* Node, const TCHAR* Name, bool bValue)
	{
		if (!Node)
		{
			return;
		}
		if (FBoolProperty* Property = FindFProperty<FBoolProperty>(Node->GetClass(), FName(Name)))
		{
			Property->SetPropertyValue_InContainer(Node, bValue);
		}
	}

	/** A pin that takes one edge drops the edge it has before a new one joins it. */
	void JoinPins(UMovieGraphPin* From, UMovieGraphPin* To)
	{
		if (!From || !To)
		{
			return;
		}
		for (UMovieGraphPin* Pin : {From, To})
		{
			if (!Pin->AllowsMultipleConnections() && Pin->IsConnected())
			{
				Pin->BreakAllEdges();
			}
		}
		From->Node->GetGraph()->AddLabeledEdge(From->Node, From->Properties.Label, To->Node, To->Properties.Label);
	}

	void ChainNodes(const TArray<UMovieGraphNode*>& Nodes)
	{
		for (int32 Index = 0; Index + 1 < Nodes.Num(); ++Index)
		{
			JoinPins(Nodes[Index]->GetFirstOutputPin(), Nodes[Index + 1]->GetFirstInputPin());
		}
	}

	/** Joins the branch's nodes (missing ones left out) between the input and output nodes' pins of that branch. */
	void ChainBranch(UMovieGraphConfig* Graph, const FName& Branch, TArray<UMovieGraphNode*> Nodes)
	{
		Nodes.RemoveAll([](const UMovieGraphNode* Node) { return Node == nullptr; });
		if (Nodes.Num() == 0)
		{
			return;
		}
		JoinPins(Graph->GetInputNode()->GetOutputPin(Branch), Nodes[0]->GetFirstInputPin());
		ChainNodes(Nodes);
		JoinPins(Nodes.Last()->GetFirstOutputPin(), Graph->GetOutputNode()->GetInputPin(Branch));
	}

	/** The first branch that is not "Globals"; a graph without one gets the "DefaultLayer" output and input. */
	FName LayerBranchName(UMovieGraphConfig* Graph)
	{
		for (const FName& Branch : Graph->GetBranchNames())
		{
			if (!Branch.ToString().Equals(MOVIE_GRAPH_GLOBALS_MEMBER_NAME, ESearchCase::IgnoreCase))
			{
				return Branch;
			}
		}
		UMovieGraphOutput* Output = Graph->AddOutput();
		Output->SetMemberName(LayerBranch);
		const FString Name = Output->GetMemberName();
		const bool bHasInput = Graph->GetInputs().ContainsByPredicate(
		    [&Name](const UMovieGraphInput* Input)
		    { return Input->GetMemberName().Equals(Name, ESearchCase::IgnoreCase); });
		if (!bHasInput)
		{
			Graph->AddInput()->SetMemberName(Name);
		}
		return FName(*Name);
	}

} // namespace

UMovieGraphConfig* FOstraRenderManager::ResolveGraphPreset(FString& OutLabel, FIntPoint Size,
                                                           const FString& OutputToken, bool bIs8K,
                                                           EOstraExportFormat ExportFormat)
{
	const FSoftObjectPath Preset(GraphPresetPath);
	const FString PackageName = Preset.GetLongPackageName();
	const bool bOnDisk =
	    FPackageName::IsValidLongPackageName(PackageName) && FPackageName::DoesPackageExist(PackageName);
	UE_LOG(LogOstraRender, Log, TEXT("Graph preset: Trying '%s' (package on disk: %s)"), GraphPresetPath,
	       bOnDisk ? TEXT("yes") : TEXT("no"));
	if (UMovieGraphConfig* Graph = Cast<UMovieGraphConfig>(Preset.TryLoad()))
	{
		OutLabel = FString::Printf(TEXT("Graph Asset '%s'"), GraphPresetPath);
		return Graph;
	}
	UE_LOG(LogOstraRender, Log, TEXT("Graph asset not found at '%s' — building MRG in code."), GraphPresetPath);
	UMovieGraphConfig* Graph = BuildTransientGraph(Size, OutputToken, bIs8K, ExportFormat);
	OutLabel = Graph ? TEXT("Code-built MRG") : TEXT("(no graph — rendering will be skipped)");
	return Graph;
}

UMovieGraphConfig* FOstraRenderManager::DuplicateShippedGraph(UMovieGraphConfig* Graph, const FString& OutputToken,
                                                              const FString& MarkerName,
                                                              TArray<UObject*>& TransientPackages)
{
	if (!Graph || FOstraMarkerSequences::IsTemporary(Graph))
	{
		return Graph;
	}
	const FString Name = FString::Printf(TEXT("OstraGraphCopy_%d"), GGraphCopyCounter++);
	UPackage* Package = CreatePackage(*(FString(FOstraMarkerSequences::TempFolder) + Name));
	if (!Package)
	{
		return Graph;
	}
	Package->FullyLoad();
	UMovieGraphConfig* Copy = DuplicateObject<UMovieGraphConfig>(Graph, Package, FName(*Name));
	if (!Copy)
	{
		return Graph;
	}
	Copy->SetFlags(GraphFlags);
	TArray<UObject*> Inner;
	GetObjectsWithOuter(Copy, Inner, true);
	for (UObject* Object : Inner)
	{
		if (UMovieGraphGlobalOutputSettingNode* Output = Cast<UMovieGraphGlobalOutputSettingNode>(Object))
		{
			Output->bOverride_OutputDirectory = true;
			Output->OutputDirectory.Path = OutputToken;
			break;
		}
	}
	FAssetRegistryModule::AssetCreated(Copy);
	TransientPackages.AddUnique(Package);
	UE_LOG(LogOstraRender, Log, TEXT("Duplicated shipped graph for '%s' -> '%s'"), *MarkerName, *OutputToken);
	return Copy;
}

UMovieGraphConfig* FOstraRenderManager::BuildTransientGraph(FIntPoint Size, const FString& OutputToken, bool bIs8K,
                                                            EOstraExportFormat ExportFormat)
{
	const FString Name = FString::Printf(TEXT("OstraGraph_%d"), GGraphCounter++);
	UPackage* Package = CreatePackage(*(FString(FOstraMarkerSequences::TempFolder) + Name));
	if (!Package)
	{
		return nullptr;
	}
	Package->FullyLoad();
	UMovieGraphConfig* Graph = NewObject<UMovieGraphConfig>(Package, FName(*Name), GraphFlags);
	if (!Graph)
	{
		return nullptr;
	}
	if (!Graph->GetInputNode() || !Graph->GetOutputNode())
	{
		return Graph;
	}
	const FName Layer = LayerBranchName(Graph);
	const FName Globals(MOVIE_GRAPH_GLOBALS_MEMBER_NAME);
	Graph->RemoveLabeledEdge(Graph->GetInputNode(), Globals, Graph->GetOutputNode(), Globals);

	UMovieGraphNode* WarmUp =
	    CreateNodeByClassPath(Graph, TEXT("/Script/MovieRenderPipelineCore.MovieGraphWarmUpSettingNode"));
	UMovieGraphNode* GameOverrides =
	    CreateNodeByClassPath(Graph, TEXT("/Script/MovieRenderPipelineCore.MovieGraphGlobalGameOverridesNode"));
	UMovieGraphGlobalOutputSettingNode* Output = Cast<UMovieGraphGlobalOutputSettingNode>(
	    Graph->CreateNodeByClass(UMovieGraphGlobalOutputSettingNode::StaticClass()));
	UMovieGraphNode* MultiLayerExr = CreateNodeByClassPath(
	    Graph, TEXT("/Script/MovieRenderPipelineRenderPasses.MovieGraphImageSequenceOutputNode_MultiLayerEXR"));

	SetBoolPropertyByName(WarmUp, TEXT("bOverride_NumWarmUpFrames"), true);
	if (WarmUp)
	{
		if (FIntProperty* Frames = FindFProperty<FIntProperty>(WarmUp->GetClass(), FName(TEXT("NumWarmUpFrames"))))
		{
			Frames->SetPropertyValue_InContainer(WarmUp, 8);
		}
	}
	SetBoolPropertyByName(WarmUp, TEXT("bOverride_bEmulateMotionBlur"), true);
	SetBoolPropertyByName(WarmUp, TEXT("bEmulateMotionBlur"), false);
	for (const TCHAR* Setting :
	     {TEXT("bDisableLODs"), TEXT("bDisableHLODs"), TEXT("bFlushLevelStreaming"), TEXT("bFlushAssetCompiler"),
	      TEXT("bFlushShaderCompiler"), TEXT("bFlushGrassStreaming"), TEXT("bFlushStreamingManagers")})
	{
		SetBoolPropertyByName(GameOverrides, Setting, true);
		SetBoolPropertyByName(GameOverrides, *(FString(TEXT("bOverride_")) + Setting), true);
	}
	if (Output)
	{
		const int32 Width = FMath::Max(Size.X, 2);
		const int32 Height = Size.X == 2 * Size.Y ? Size.Y : FMath::Max(Width / 2, 1);
		Output->bOverride_OutputDirectory = true;
		Output->OutputDirectory.Path = OutputToken.Len() > 0 ? OutputToken : TEXT("{project_dir}/Saved/MovieRenders/");
		Output->bOverride_OutputResolution = true;
		Output->OutputResolution =
		    FMovieGraphNamedResolution(FName(TEXT("Custom")), FIntPoint(Width, Height), FString());
	}
	ChainBranch(Graph, Globals, {WarmUp, GameOverrides, Output, MultiLayerExr});

	UMovieGraphDeferredPanoramicNode* Panoramic = Cast<UMovieGraphDeferredPanoramicNode>(
	    Graph->CreateNodeByClass(UMovieGraphDeferredPanoramicNode::StaticClass()));
	UMovieGraphNode* Png = ExportFormat == EOstraExportFormat::Jpg
	                           ? CreateNodeByClassPath(Graph, TEXT("/Script/MovieRenderPipelineRenderPasses."
	                                                               "MovieGraphImageSequenceOutputNode_PNG"))
	                           : nullptr;
	UMovieGraphNode* Exr = CreateNodeByClassPath(
	    Graph, TEXT("/Script/MovieRenderPipelineRenderPasses.MovieGraphImageSequenceOutputNode_EXR"));
	UMovieGraphRenderLayerNode* RenderLayer =
	    Cast<UMovieGraphRenderLayerNode>(Graph->CreateNodeByClass(UMovieGraphRenderLayerNode::StaticClass()));
	if (Panoramic)
	{
		// The marker's camera stands level and looks along +Y, so that the panorama's middle column looks
		// along +Y as the depth and cryptomatte passes do; without its rotation the pass would face +X.
		// 8K splits the turn into more panes per history.
		Panoramic->bOverride_bFollowCameraOrientation = true;
		Panoramic->bFollowCameraOrientation = true;
		Panoramic->bOverride_bAllocateHistoryPerPane = true;
		Panoramic->bAllocateHistoryPerPane = bIs8K;
		Panoramic->bOverride_NumHorizontalSteps = true;
		Panoramic->NumHorizontalSteps = 8;
		Panoramic->bOverride_Filter = true;
		Panoramic->Filter = EMoviePipelinePanoramicFilterType(4);
		// The float formats keep linear light above 1; the JPG tiles want the tone curve.
		Panoramic->bOverride_bDisableToneCurve = true;
		Panoramic->bDisableToneCurve = ExportFormat != EOstraExportFormat::Jpg;
	}
	if (RenderLayer)
	{
		RenderLayer->bOverride_LayerName = true;
		RenderLayer->LayerName = Layer.ToString();
	}
	ChainBranch(Graph, Layer, {Panoramic, Png, Exr, RenderLayer});

	FAssetRegistryModule::AssetCreated(Graph);
	UE_LOG(LogOstraRender, Log, TEXT("Built Ostra MRG in code: '%s' (%dx%d -> '%s')."), *Graph->GetPathName(), Size.X,
	       Size.Y, *OutputToken);
	return Graph;
}
