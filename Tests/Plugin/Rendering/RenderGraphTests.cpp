// The panorama render graph built in code: its two branches per tile format, its output size and folder.

#include "Capture/Rendering/OstraRenderManager.h"
#include "Graph/MovieGraphConfig.h"
#include "Graph/MovieGraphNode.h"
#include "Graph/Nodes/MovieGraphGlobalOutputSettingNode.h"
#include "Graph/Nodes/MovieGraphRenderLayerNode.h"
#include "Graph/Nodes/MovieGraphWarmUpSettingNode.h"
#include "Host/HostLogCapture.h"
#include "RenderTestSupport.h"
#include "UObject/Package.h"

namespace
{
	using namespace OstraRenderTest;

	/** The class names of a branch's nodes, from the input node towards the output node. */
	TArray<FString> BranchClasses(const UMovieGraphConfig& Graph, const TCHAR* Branch)
	{
		TArray<FString> Names;
		for (const UMovieGraphNode* Node : Graph.GetNodesOfBranch(FName(Branch)))
		{
			// Inserting each name at the front reverses the order in which GetNodesOfBranch yields
			// the nodes, which gives the input-to-output order the doc comment promises. Appending
			// instead would reverse every expected list in the tests below.
			Names.Insert(Node->GetClass()->GetName(), 0);
		}
		return Names;
	}

	// Returns the first node that Cast accepts as a T, so a subclass of T also matches. Returns
	// nullptr when no node matches.
	template <class T> T* FindNode(const UMovieGraphConfig& Graph)
	{
		for (const TObjectPtr<UMovieGraphNode>& Node : Graph.GetNodes())
		{
			if (T* Found = Cast<T>(Node.Get()))
			{
				return Found;
			}
		}
		return nullptr;
	}

	// Each format builds its own graph. Both named branches are compared class by class, and then
	// the warm-up and render layer nodes are checked.
	TEST_F(RenderTest, TheCodeBuiltGraphHasItsTwoBranchesForEachFormat)
	{
		// The expected Globals chain leaves out the MultiLayerEXR output node, because that node
		// is present only when the engine can load its class.
		const TArray<FString> Globals{TEXT("MovieGraphWarmUpSettingNode"), TEXT("MovieGraphGlobalGameOverridesNode"),
		                              TEXT("MovieGraphGlobalOutputSettingNode")};
		const TCHAR* const MultiLayer = TEXT("MovieGraphImageSequenceOutputNode_MultiLayerEXR");
		struct FCase
		{
			EOstraExportFormat Format;
			TArray<FString> Layer;
		};
		// The Jpg layer chain has a PNG output node in addition to the EXR one. Exr and Ktx2 share
		// the same chain. Each list is in BranchClasses order.
		const FCase Cases[] = {
		    {EOstraExportFormat::Jpg,
		     {TEXT("MovieGraphDeferredPanoramicNode"), TEXT("MovieGraphImageSequenceOutputNode_PNG"),
		      TEXT("MovieGraphImageSequenceOutputNode_EXR"), TEXT("MovieGraphRenderLayerNode")}},
		    {EOstraExportFormat::Exr,
		     {TEXT("MovieGraphDeferredPanoramicNode"), TEXT("MovieGraphImageSequenceOutputNode_EXR"),
		      TEXT("MovieGraphRenderLayerNode")}},
		    {EOstraExportFormat::Ktx2,
		     {TEXT("MovieGraphDeferredPanoramicNode"), TEXT("MovieGraphImageSequenceOutputNode_EXR"),
		      TEXT("MovieGraphRenderLayerNode")}},
		};
		for (const FCase& Case : Cases)
		{
			// A new capture for each case means a warning logged while building one format's graph
			// cannot satisfy the check for the next format.
			FHostLogCapture Log;
			UMovieGraphConfig* Graph = FOstraRenderManager::BuildTransientGraph(
			    FIntPoint(4096, 2048), TEXT("{project_dir}/Saved/OstraCaptures/A/"), false, Case.Format);
			ASSERT_NE(Graph, nullptr);
			// The graph lives in its own package, and the package name must start with this
			// prefix.
			EXPECT_TRUE(Graph->GetOutermost()->GetName().StartsWith(TEXT("/Game/OstraPlugin/Temp/OstraGraph_")));
			// A node class the engine lacks is left out of its chain with a warning, and the chain closes over it.
			TArray<FString> GlobalsFound = BranchClasses(*Graph, TEXT("Globals"));
			// When the class loaded, the MultiLayerEXR node closes the Globals chain and is
			// popped, so the comparison below holds either way. When it is absent, the load
			// warning must have been logged instead.
			if (GlobalsFound.Num() > 0 && GlobalsFound.Last() == MultiLayer)
			{
				GlobalsFound.Pop();
			}
			else
			{
				EXPECT_TRUE(Log.ContainsMessage(TEXT("Could not load graph node class: "
				                                     "/Script/MovieRenderPipelineRenderPasses."
				                                     "MovieGraphImageSequenceOutputNode_MultiLayerEXR")));
			}
			EXPECT_EQ(GlobalsFound, Globals);
			EXPECT_EQ(BranchClasses(*Graph, TEXT("DefaultLayer")), Case.Layer);
			const UMovieGraphWarmUpSettingNode* WarmUp = FindNode<UMovieGraphWarmUpSettingNode>(*Graph);
			ASSERT_NE(WarmUp, nullptr);
			// The override flag must be set, or the eight warm-up frames would not take effect.
			EXPECT_TRUE(WarmUp->bOverride_NumWarmUpFrames);
			EXPECT_EQ(WarmUp->NumWarmUpFrames, 8);
			EXPECT_FALSE(WarmUp->bEmulateMotionBlur);
			// The render layer node's name must match the branch name queried above.
			EXPECT_EQ(FindNode<UMovieGraphRenderLayerNode>(*Graph)->GetRenderLayerName(), TEXT("DefaultLayer"));
		}
	}

	// In the first two cases the width is kept and the height becomes half of it, so 4096×1000 is
	// rendered as 4096×2048. The third case shows a 1×1 request coming out as 2×1.
	TEST_F(RenderTest, TheOutputSizeIsTwoToOneAndTheFolderFallsBackToMovieRenders)
	{
		struct FCase
		{
			FIntPoint Requested;
			FIntPoint Rendered;
			const TCHAR* Token;
			const TCHAR* Folder;
		};
		const FCase Cases[] = {
		    {{4096, 2048},
		     {4096, 2048},
		     TEXT("{project_dir}/Saved/OstraCaptures/A/"),
		     TEXT("{project_dir}/Saved/OstraCaptures/A/")},
		    {{4096, 1000}, {4096, 2048}, TEXT(""), TEXT("{project_dir}/Saved/MovieRenders/")},
		    {{1, 1}, {2, 1}, TEXT("x"), TEXT("x")},
		};
		for (const FCase& Case : Cases)
		{
			UMovieGraphConfig* Graph =
			    FOstraRenderManager::BuildTransientGraph(Case.Requested, Case.Token, false, EOstraExportFormat::Exr);
			const UMovieGraphGlobalOutputSettingNode* Output = FindNode<UMovieGraphGlobalOutputSettingNode>(*Graph);
			ASSERT_NE(Output, nullptr);
			EXPECT_TRUE(Output->bOverride_OutputResolution);
			EXPECT_EQ(Output->OutputResolution.Resolution, Case.Rendered);
			EXPECT_EQ(Output->OutputDirectory.Path, Case.Folder);
		}
	}
} // namespace
