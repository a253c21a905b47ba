// The Movie Render Graph: nodes by class and by class path, labelled edges, branches, variables and a
// job's variable assignments.

#include "Graph/MovieGraphConfig.h"
#include "Graph/Nodes/MovieGraphDeferredPanoramicPassNode.h"
#include "Graph/Nodes/MovieGraphGlobalOutputSettingNode.h"
#include "Graph/Nodes/MovieGraphImageSequenceOutputNode.h"
#include "Graph/Nodes/MovieGraphRenderLayerNode.h"
#include "Graph/Nodes/MovieGraphVariableNode.h"
#include "Graph/Nodes/MovieGraphWarmUpSettingNode.h"
#include "MovieJobVariableAssignmentContainer.h"
#include "MoviePipelineQueue.h"
#include "Graph/Nodes/MovieGraphInputNode.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	// Builds UMovieGraphConfig objects in the transient package and checks how they behave. The
	// areas covered are the built-in Globals branch of a fresh graph, nodes made from classes and
	// from class paths, and labelled edges with direction and cycle checks. They also cover branch
	// renaming and unique names, variables, the assignments a queued job keeps for them, and a
	// variable node wired to a promoted property pin. FLayerGraph builds a shared Beauty branch so
	// the edge and rename tests start from the same shape. Each test makes its own graph, so no
	// state passes between tests. Several lookups use lower-cased names, which shows that member,
	// branch and variable names match without regard to case.
	const FName Globals(TEXT("Globals"));

	// Each call makes a separate graph owned by the transient package, so tests never share nodes
	// or members.
	UMovieGraphConfig* NewGraph()
	{
		return NewObject<UMovieGraphConfig>(GetTransientPackage());
	}

	/** A graph with a layer branch "Beauty": input -> panoramic -> PNG -> output. */
	struct FLayerGraph
	{
		// Member initialisers run before the constructor body, so Graph exists when the body adds
		// members to it.
		UMovieGraphConfig* Graph = NewGraph();
		UMovieGraphOutput* Output = nullptr;
		UMovieGraphNode* Pass = nullptr;
		UMovieGraphNode* Png = nullptr;

		FLayerGraph()
		{
			// The output and input members both get the name Beauty before any edge is added,
			// because the edges below join the graph's ends through pins of that name.
			Output = Graph->AddOutput();
			Output->SetMemberName(TEXT("Beauty"));
			Graph->AddInput()->SetMemberName(TEXT("Beauty"));
			Pass = Graph->CreateNodeByClass(UMovieGraphDeferredPanoramicNode::StaticClass());
			Png = Graph->CreateNodeByClass(UMovieGraphImageSequenceOutputNode_PNG::StaticClass());
			// The chain runs input, pass, PNG, output; GetNodesOfBranch later lists these nodes
			// walking back from the output, so Png comes before Pass.
			Graph->AddLabeledEdge(Graph->GetInputNode(), TEXT("Beauty"), Pass, NAME_None);
			Graph->AddLabeledEdge(Pass, NAME_None, Png, NAME_None);
			Graph->AddLabeledEdge(Png, NAME_None, Graph->GetOutputNode(), TEXT("Beauty"));
		}
	};
} // namespace

TEST(MovieGraph, ANewGraphJoinsItsGlobalsBranchStraightThrough)
{
	UMovieGraphConfig* Graph = NewGraph();
	ASSERT_TRUE(Graph->GetInputNode() && Graph->GetOutputNode());
	// A fresh graph has exactly one branch, and that branch is Globals.
	EXPECT_EQ(Graph->GetBranchNames(), TArray<FName>{Globals});
	UMovieGraphPin* In = Graph->GetInputNode()->GetOutputPin(Globals);
	UMovieGraphPin* Out = Graph->GetOutputNode()->GetInputPin(Globals);
	ASSERT_TRUE(In && Out);
	// The Globals input pin is wired straight to the Globals output pin, which is why the branch
	// holds no nodes.
	EXPECT_TRUE(In->IsConnectedTo(Out));
	EXPECT_TRUE(Graph->GetNodesOfBranch(Globals).IsEmpty());

	// "Globals" can be neither renamed nor deleted.
	EXPECT_FALSE(Graph->GetOutputs()[0]->SetMemberName(TEXT("Other")));
	EXPECT_FALSE(Graph->DeleteMember(Graph->GetOutputs()[0]));
	// Although the Globals member is fixed, its edge can be removed like any other, and removing
	// it leaves the output pin unconnected.
	EXPECT_TRUE(Graph->RemoveLabeledEdge(Graph->GetInputNode(), Globals, Graph->GetOutputNode(), Globals));
	EXPECT_FALSE(Out->IsConnected());
}

TEST(MovieGraph, NodesAreMadeByClassAndByClassPath)
{
	UMovieGraphConfig* Graph = NewGraph();
	const TCHAR* Paths[] = {
	    TEXT("/Script/MovieRenderPipelineCore.MovieGraphWarmUpSettingNode"),
	    TEXT("/Script/MovieRenderPipelineCore.MovieGraphGlobalGameOverridesNode"),
	    TEXT("/Script/MovieRenderPipelineRenderPasses.MovieGraphImageSequenceOutputNode_MultiLayerEXR"),
	    TEXT("/Script/MovieRenderPipelineRenderPasses.MovieGraphImageSequenceOutputNode_PNG"),
	    TEXT("/Script/MovieRenderPipelineRenderPasses.MovieGraphImageSequenceOutputNode_EXR"),
	    TEXT("/Script/MovieRenderPipelineRenderPasses.MovieGraphImageSequenceOutputNode_JPG"),
	};
	for (const TCHAR* Path : Paths)
	{
		// With UMovieGraphNode as the base, StaticLoadClass returns null for a path that names no
		// class or names a class outside that hierarchy.
		UClass* Class = StaticLoadClass(UMovieGraphNode::StaticClass(), nullptr, Path);
		ASSERT_NE(Class, nullptr) << *FString(Path);
		UMovieGraphNode* Node = Graph->CreateNodeByClass(Class);
		ASSERT_NE(Node, nullptr) << *FString(Path);
		// Each of these node classes has a single input pin and a single output pin.
		EXPECT_EQ(Node->GetInputPins().Num(), 1);
		EXPECT_EQ(Node->GetOutputPins().Num(), 1);
	}
	// The extra two are the graph's own input and output nodes, so six paths give eight nodes.
	EXPECT_EQ(Graph->GetNodes().Num(), 2 + UE_ARRAY_COUNT(Paths));
	// Abstract classes and the graph's own input and output nodes are not made.
	EXPECT_EQ(Graph->CreateNodeByClass(UMovieGraphSettingNode::StaticClass()), nullptr);
	EXPECT_EQ(Graph->CreateNodeByClass(UMovieGraphInputNode::StaticClass()), nullptr);
	// This path names the queue configuration's output setting, which is not a graph node, so
	// loading it against the graph node base yields null.
	EXPECT_EQ(StaticLoadClass(UMovieGraphNode::StaticClass(), nullptr,
	                          TEXT("/Script/MovieRenderPipelineCore.MoviePipelineOutputSetting")),
	          nullptr);

	// The nodes' settings are reflected, so code can set them by name.
	UMovieGraphNode* WarmUp = Graph->CreateNodeByClass(UMovieGraphWarmUpSettingNode::StaticClass());
	// FindFProperty returns null when the class has no property of that name and type, and the
	// assert below catches that case.
	FBoolProperty* Flag = FindFProperty<FBoolProperty>(WarmUp->GetClass(), TEXT("bOverride_NumWarmUpFrames"));
	FIntProperty* Frames = FindFProperty<FIntProperty>(WarmUp->GetClass(), TEXT("NumWarmUpFrames"));
	ASSERT_TRUE(Flag && Frames);
	// These calls write through reflection into the node object itself; the casts below confirm
	// that the typed fields changed.
	Flag->SetPropertyValue_InContainer(WarmUp, true);
	Frames->SetPropertyValue_InContainer(WarmUp, 8);
	EXPECT_TRUE(Cast<UMovieGraphWarmUpSettingNode>(WarmUp)->bOverride_NumWarmUpFrames);
	EXPECT_EQ(Cast<UMovieGraphWarmUpSettingNode>(WarmUp)->NumWarmUpFrames, 8);
}

TEST(MovieGraph, EdgesJoinOutputsToInputsWithoutCycles)
{
	FLayerGraph Layer;
	UMovieGraphConfig* Graph = Layer.Graph;
	// Nodes are listed walking back from the output: PNG first, then the pass.
	EXPECT_EQ(Graph->GetNodesOfBranch(TEXT("Beauty")), (TArray<UMovieGraphNode*>{Layer.Png, Layer.Pass}));
	// The branch name matches regardless of case, so "beauty" finds the same two nodes.
	EXPECT_EQ(Graph->GetNodesOfBranch(TEXT("beauty")).Num(), 2);
	EXPECT_TRUE(Graph->GetNodesOfBranch(TEXT("Missing")).IsEmpty());

	// Wrong directions, missing pins and cycles are refused.
	EXPECT_FALSE(Graph->AddLabeledEdge(Layer.Png, NAME_None, Layer.Pass, NAME_None));
	EXPECT_FALSE(Graph->AddLabeledEdge(Layer.Pass, TEXT("NoSuchPin"), Layer.Png, NAME_None));
	// The output node's Beauty pin is an input pin, so it cannot start an edge.
	EXPECT_FALSE(Graph->AddLabeledEdge(Graph->GetOutputNode(), TEXT("Beauty"), Layer.Pass, NAME_None));

	// An input pin takes one edge: joining another node replaces the old edge.
	UMovieGraphNode* Exr = Graph->CreateNodeByClass(UMovieGraphImageSequenceOutputNode_EXR::StaticClass());
	EXPECT_TRUE(Graph->AddLabeledEdge(Layer.Pass, NAME_None, Exr, NAME_None));
	// PNG's input now comes from EXR, so the old Pass-to-PNG edge is dropped and the branch reads
	// PNG, EXR, Pass.
	EXPECT_TRUE(Graph->AddLabeledEdge(Exr, NAME_None, Layer.Png, NAME_None));
	EXPECT_EQ(Graph->GetNodesOfBranch(TEXT("Beauty")), (TArray<UMovieGraphNode*>{Layer.Png, Exr, Layer.Pass}));
	EXPECT_EQ(Layer.Png->GetFirstInputPin()->Edges.Num(), 1);
	// The output pin of the pass feeds two nodes, which it may.
	EXPECT_EQ(Layer.Pass->GetFirstOutputPin()->GetConnectedNodes().Num(), 1);

	// Removing a node also removes its edges, which leaves PNG's input empty; the graph's own
	// input node cannot be removed.
	EXPECT_TRUE(Graph->RemoveNode(Exr));
	EXPECT_FALSE(Layer.Png->GetFirstInputPin()->IsConnected());
	EXPECT_FALSE(Graph->RemoveNode(Graph->GetInputNode()));
}

TEST(MovieGraph, RenamingABranchKeepsItsEdgesAndNamesStayUnique)
{
	FLayerGraph Layer;
	UMovieGraphConfig* Graph = Layer.Graph;
	// Renaming the output member renames the branch, and the edges to its pins stay, so both nodes
	// are still found under the new name.
	ASSERT_TRUE(Layer.Output->SetMemberName(TEXT("DefaultLayer")));
	EXPECT_EQ(Graph->GetBranchNames(), (TArray<FName>{Globals, FName(TEXT("DefaultLayer"))}));
	EXPECT_EQ(Graph->GetNodesOfBranch(TEXT("DefaultLayer")).Num(), 2);
	// The name Globals is already taken whatever its case, so the rename is refused.
	EXPECT_FALSE(Layer.Output->SetMemberName(TEXT("globals")));

	UMovieGraphOutput* Second = Graph->AddOutput();
	UMovieGraphOutput* Third = Graph->AddOutput();
	// A new output is named Output; a clash adds a number, so the next one becomes Output 1.
	EXPECT_EQ(Second->GetMemberName(), TEXT("Output"));
	EXPECT_EQ(Third->GetMemberName(), TEXT("Output 1"));
	EXPECT_FALSE(Third->SetMemberName(TEXT("defaultlayer")));
	EXPECT_TRUE(Graph->DeleteMember(Second));
	// After Second is deleted, the output node has three pins: Globals, DefaultLayer and Output 1.
	EXPECT_EQ(Graph->GetOutputNode()->GetInputPins().Num(), 3);
}

TEST(MovieGraph, JobsAssignValuesOnlyToTheVariablesTheirGraphDeclares)
{
	UMovieGraphConfig* Graph = NewGraph();
	UMovieGraphVariable* Width = Graph->AddVariable(TEXT("OstraResolutionX"));
	// Adding a variable under a name already in use gives the new one the suffix 1 rather than
	// failing.
	UMovieGraphVariable* Again = Graph->AddVariable(TEXT("OstraResolutionX"));
	EXPECT_EQ(Width->GetMemberName(), TEXT("OstraResolutionX"));
	EXPECT_EQ(Again->GetMemberName(), TEXT("OstraResolutionX 1"));
	Width->SetValueInt32(4096);
	// The lower-cased name still finds Width, because variable lookup ignores case.
	EXPECT_EQ(Graph->GetVariableByName(TEXT("ostraresolutionx")), Width);

	UMovieGraphConfig* Other = NewGraph();
	UMovieGraphVariable* Foreign = Other->AddVariable(TEXT("Elsewhere"));

	UMoviePipelineQueue* Queue = NewObject<UMoviePipelineQueue>(GetTransientPackage());
	UMoviePipelineExecutorJob* Job = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	Job->SetGraphPreset(Graph);
	// The container holds one assignment per variable of the graph, so Width and Again make two.
	UMovieJobVariableAssignmentContainer* Assignments = Job->GetOrCreateJobVariableAssignmentsForGraph(Graph);
	ASSERT_NE(Assignments, nullptr);
	EXPECT_EQ(Assignments, Job->GetGraphVariableAssignments());
	EXPECT_EQ(Assignments->Assignments.Num(), 2);

	// New assignments start disabled, with the variable's default.
	bool bEnabled = true;
	ASSERT_TRUE(Assignments->GetVariableAssignmentEnableState(Width, bEnabled));
	EXPECT_FALSE(bEnabled);
	int32 Value = 0;
	ASSERT_TRUE(Assignments->GetValueInt32(Width, Value));
	EXPECT_EQ(Value, 4096);

	EXPECT_TRUE(Assignments->SetVariableAssignmentEnableState(Width, true));
	EXPECT_TRUE(Assignments->SetValueInt32(Width, 2048));
	FString Enabled;
	ASSERT_TRUE(Assignments->GetEnabledValueByName(TEXT("OstraResolutionX"), Enabled));
	EXPECT_EQ(Enabled, TEXT("2048"));
	// Foreign belongs to another graph, so this container has no assignment for it and the set
	// fails.
	EXPECT_FALSE(Assignments->SetValueInt32(Foreign, 1));
	EXPECT_FALSE(Assignments->SetVariableAssignmentEnableState(nullptr, true));

	// A deleted variable loses its assignment when the job follows its graph again.
	Graph->DeleteMember(Again);
	Job->SetGraphPreset(Graph);
	EXPECT_EQ(Job->GetGraphVariableAssignments()->Assignments.Num(), 1);
}

TEST(MovieGraph, AVariableFeedsAnExposedProperty)
{
	UMovieGraphConfig* Graph = NewGraph();
	auto* Output = Cast<UMovieGraphGlobalOutputSettingNode>(
	    Graph->CreateNodeByClass(UMovieGraphGlobalOutputSettingNode::StaticClass()));
	// Promoting a property that exists adds an input pin named after it, while the unknown name on
	// the next line adds nothing.
	Output->TogglePromotePropertyToPin(TEXT("OutputResolutionX"));
	Output->TogglePromotePropertyToPin(TEXT("NoSuchProperty"));
	ASSERT_EQ(Output->GetExposedProperties(), TArray<FName>{FName(TEXT("OutputResolutionX"))});
	ASSERT_NE(Output->GetInputPin(TEXT("OutputResolutionX")), nullptr);

	UMovieGraphVariable* Width = Graph->AddVariable(TEXT("Width"));
	auto* Reader = Cast<UMovieGraphVariableNode>(Graph->CreateNodeByClass(UMovieGraphVariableNode::StaticClass()));
	Reader->SetVariable(Width);
	// The variable node's output pin carries the variable's name, Width, and this edge joins it to
	// the promoted pin.
	EXPECT_TRUE(Graph->AddLabeledEdge(Reader, TEXT("Width"), Output, TEXT("OutputResolutionX")));
	// The pin follows the variable's name and keeps its edge.
	Width->SetMemberName(TEXT("RenderWidth"));
	EXPECT_TRUE(Reader->GetOutputPin(TEXT("RenderWidth"))->IsConnected());

	// A second toggle unpromotes the property: its pin is removed, and the edge from the variable
	// node goes with it.
	Output->TogglePromotePropertyToPin(TEXT("OutputResolutionX"));
	EXPECT_EQ(Output->GetInputPin(TEXT("OutputResolutionX")), nullptr);
	EXPECT_FALSE(Reader->GetOutputPin(TEXT("RenderWidth"))->IsConnected());
}
