// A job's plan: from the legacy configuration, or from the Movie Render Graph with the job's variables.

#include "Host/HostMoviePipelineJobPlan.h"

#include "Graph/MovieGraphConfig.h"
#include "Graph/Nodes/MovieGraphFileOutputNode.h"
#include "Graph/Nodes/MovieGraphGlobalOutputSettingNode.h"
#include "Graph/Nodes/MovieGraphRenderLayerNode.h"
#include "Graph/Nodes/MovieGraphRenderPassNode.h"
#include "Graph/Nodes/MovieGraphVariableNode.h"
#include "MovieJobVariableAssignmentContainer.h"
#include "MoviePipelineOutputBase.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelinePrimaryConfig.h"
#include "MoviePipelineQueue.h"
#include "MoviePipelineRenderPass.h"
#include "Templates/Casts.h"

namespace
{
	bool BuildLegacyPlan(UMoviePipelineExecutorJob* Job, FHostMoviePipelineJobPlan& Plan, FString& OutError)
	{
		UMoviePipelinePrimaryConfig* Config = Job->GetConfiguration();
		const UMoviePipelineOutputSetting* Output = Config->FindSetting<UMoviePipelineOutputSetting>();
		if (!Output)
		{
			Output = static_cast<const UMoviePipelineOutputSetting*>(
			    UMoviePipelineOutputSetting::StaticClass()->GetDefaultObject());
		}
		Plan.OutputDirectoryFormat = Output->OutputDirectory.Path;
		Plan.FileNameFormat = Output->FileNameFormat;
		Plan.Resolution = Output->OutputResolution;
		Plan.ZeroPadFrameNumbers = Output->ZeroPadFrameNumbers;
		Plan.FrameNumberOffset = Output->FrameNumberOffset;
		Plan.bOverwriteExistingOutput = Output->bOverrideExistingOutput;
		Plan.bUseCustomStart = Plan.bUseCustomEnd = Output->bUseCustomPlaybackRange;
		Plan.CustomStartFrame = Output->CustomStartFrame;
		Plan.CustomEndFrame = Output->CustomEndFrame;
		Plan.bUseCustomFrameRate = Output->bUseCustomFrameRate;
		Plan.FrameRateNumerator = Output->OutputFrameRate.Numerator;
		Plan.FrameRateDenominator = Output->OutputFrameRate.Denominator;

		for (UMoviePipelineRenderPass* Pass : Config->FindSettings<UMoviePipelineRenderPass>())
		{
			FHostMoviePipelineLayerPlan& Layer = Plan.Layers.AddDefaulted_GetRef();
			Layer.LayerName = TEXT("FinalImage");
			Layer.PassName = TEXT("FinalImage");
		}
		if (Plan.Layers.Num() == 0)
		{
			OutError = TEXT("The job's configuration has no render pass.");
			return false;
		}
		for (UMoviePipelineOutputBase* Setting : Config->FindSettings<UMoviePipelineOutputBase>())
		{
			FHostMoviePipelineOutputPlan& Out = Plan.Outputs.AddDefaulted_GetRef();
			Out.LegacyOutput = Setting;
			Out.FileNameFormat = Output->FileNameFormat;
		}
		return true;
	}

	/** The value a variable node feeds into a node's exposed property: the job's enabled assignment, else the
	 * variable's default. */
	bool ReadExposedValue(const UMovieGraphNode* Node, const TCHAR* PropertyName,
	                      const UMovieJobVariableAssignmentContainer* Assignments, FString& OutValue)
	{
		const UMovieGraphPin* Pin = Node->GetExposedProperties().Contains(FName(PropertyName))
		                                ? Node->GetInputPin(FName(PropertyName))
		                                : nullptr;
		const UMovieGraphPin* Upstream = Pin ? Pin->GetFirstConnectedPin() : nullptr;
		const UMovieGraphVariableNode* VariableNode =
		    Upstream ? Cast<UMovieGraphVariableNode>(Upstream->Node.Get()) : nullptr;
		const UMovieGraphVariable* Variable = VariableNode ? VariableNode->GetVariable() : nullptr;
		if (!Variable)
		{
			return false;
		}
		if (!Assignments || !Assignments->GetEnabledValueByName(Variable->GetMemberName(), OutValue))
		{
			OutValue = Variable->GetValueSerializedString();
		}
		return true;
	}

	bool BuildGraphPlan(UMoviePipelineExecutorJob* Job, FHostMoviePipelineJobPlan& Plan, FString& OutError)
	{
		const UMovieGraphConfig* Graph = Job->GetGraphPreset();
		const UMovieJobVariableAssignmentContainer* Assignments = Job->GetGraphVariableAssignments();
		if (Assignments && Assignments->GetGraphConfig() != Graph)
		{
			Assignments = nullptr;
		}
		const FName Globals(MOVIE_GRAPH_GLOBALS_MEMBER_NAME);
		const TArray<FName> Branches = Graph->GetBranchNames();

		// Global settings: the "Globals" branch first, then the layers' branches.
		const UMovieGraphGlobalOutputSettingNode* GlobalOutput = nullptr;
		TArray<FName> SearchOrder = {Globals};
		SearchOrder.Append(Branches);
		for (const FName& Branch : SearchOrder)
		{
			for (UMovieGraphNode* Node : Graph->GetNodesOfBranch(Branch))
			{
				if (!GlobalOutput)
				{
					GlobalOutput = Cast<UMovieGraphGlobalOutputSettingNode>(Node);
				}
			}
		}
		const UMovieGraphGlobalOutputSettingNode* Defaults = static_cast<const UMovieGraphGlobalOutputSettingNode*>(
		    UMovieGraphGlobalOutputSettingNode::StaticClass()->GetDefaultObject());
		const UMovieGraphGlobalOutputSettingNode* Settings = GlobalOutput ? GlobalOutput : Defaults;
		Plan.OutputDirectoryFormat =
		    Settings->bOverride_OutputDirectory ? Settings->OutputDirectory.Path : Defaults->OutputDirectory.Path;
		Plan.Resolution = Settings->bOverride_OutputResolution ? Settings->OutputResolution.Resolution
		                                                       : Defaults->OutputResolution.Resolution;
		Plan.ZeroPadFrameNumbers =
		    Settings->bOverride_ZeroPadFrameNumbers ? Settings->ZeroPadFrameNumbers : Defaults->ZeroPadFrameNumbers;
		Plan.FrameNumberOffset =
		    Settings->bOverride_FrameNumberOffset ? Settings->FrameNumberOffset : Defaults->FrameNumberOffset;
		Plan.bOverwriteExistingOutput = Settings->bOverride_bOverwriteExistingOutput
		                                    ? Settings->bOverwriteExistingOutput
		                                    : Defaults->bOverwriteExistingOutput;
		Plan.bUseCustomStart = Settings->bOverride_CustomPlaybackRangeStartFrame;
		Plan.CustomStartFrame = Settings->CustomPlaybackRangeStartFrame;
		Plan.bUseCustomEnd = Settings->bOverride_CustomPlaybackRangeEndFrame;
		Plan.CustomEndFrame = Settings->CustomPlaybackRangeEndFrame;
		if (GlobalOutput)
		{
			// Job variables reach the resolution through variable nodes joined to its exposed width and height.
			FString Value;
			if (ReadExposedValue(GlobalOutput, TEXT("OutputResolutionX"), Assignments, Value) && Value.IsNumeric())
			{
				Plan.Resolution.X = FCString::Atoi(*Value);
			}
			if (ReadExposedValue(GlobalOutput, TEXT("OutputResolutionY"), Assignments, Value) && Value.IsNumeric())
			{
				Plan.Resolution.Y = FCString::Atoi(*Value);
			}
		}

		const TArray<UMovieGraphNode*> GlobalNodes = Graph->GetNodesOfBranch(Globals);
		for (const FName& Branch : Branches)
		{
			if (Branch == Globals)
			{
				continue;
			}
			const TArray<UMovieGraphNode*> Nodes = Graph->GetNodesOfBranch(Branch);
			FString LayerName = Branch.ToString();
			for (UMovieGraphNode* Node : Nodes)
			{
				const UMovieGraphRenderLayerNode* LayerNode = Cast<UMovieGraphRenderLayerNode>(Node);
				if (LayerNode && LayerNode->bOverride_LayerName && !LayerNode->LayerName.IsEmpty())
				{
					LayerName = LayerNode->LayerName;
				}
			}
			bool bHasPass = false;
			for (UMovieGraphNode* Node : Nodes)
			{
				if (const UMovieGraphRenderPassNode* Pass = Cast<UMovieGraphRenderPassNode>(Node))
				{
					FHostMoviePipelineLayerPlan& Layer = Plan.Layers.AddDefaulted_GetRef();
					Layer.LayerName = LayerName;
					Layer.PassName = Pass->GetRendererName();
					Layer.bPanoramic = Pass->IsPanoramic();
					Layer.bFollowCameraOrientation = Pass->FollowsCameraOrientation();
					Layer.bToneCurve = !Pass->IsToneCurveDisabled();
					bHasPass = true;
				}
			}
			if (!bHasPass)
			{
				continue;
			}
			// Outputs nearest the output node come first in the walk; write in graph order instead.
			for (int32 Index = Nodes.Num() - 1; Index >= 0; --Index)
			{
				if (UMovieGraphFileOutputNode* OutputNode = Cast<UMovieGraphFileOutputNode>(Nodes[Index]))
				{
					FHostMoviePipelineOutputPlan& Out = Plan.Outputs.AddDefaulted_GetRef();
					Out.GraphOutput = OutputNode;
					Out.LayerName = LayerName;
					Out.FileNameFormat = OutputNode->FileNameFormat;
				}
			}
		}
		if (Plan.Layers.Num() == 0)
		{
			OutError = TEXT("The job's graph has no render layer with a render pass.");
			return false;
		}
		for (int32 Index = GlobalNodes.Num() - 1; Index >= 0; --Index)
		{
			if (UMovieGraphFileOutputNode* OutputNode = Cast<UMovieGraphFileOutputNode>(GlobalNodes[Index]))
			{
				FHostMoviePipelineOutputPlan& Out = Plan.Outputs.AddDefaulted_GetRef();
				Out.GraphOutput = OutputNode;
				Out.FileNameFormat = OutputNode->FileNameFormat;
			}
		}
		return true;
	}
} // namespace

bool HostBuildMoviePipelineJobPlan(UMoviePipelineExecutorJob* Job, FHostMoviePipelineJobPlan& OutPlan,
                                   FString& OutError)
{
	OutPlan = FHostMoviePipelineJobPlan();
	if (!Job)
	{
		OutError = TEXT("No job.");
		return false;
	}
	const bool bOk = Job->IsUsingGraphConfiguration() ? BuildGraphPlan(Job, OutPlan, OutError)
	                                                  : BuildLegacyPlan(Job, OutPlan, OutError);
	if (bOk && (OutPlan.Resolution.X < 1 || OutPlan.Resolution.Y < 1 || OutPlan.Resolution.X > 16384 ||
	            OutPlan.Resolution.Y > 16384))
	{
		OutError = FString::Printf(TEXT("The output resolution %dx%d is not between 1 and 16384 pixels."),
		                           OutPlan.Resolution.X, OutPlan.Resolution.Y);
		return false;
	}
	return bOk;
}
