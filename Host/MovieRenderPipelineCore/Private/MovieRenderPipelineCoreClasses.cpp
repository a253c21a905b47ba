// The classes of "/Script/MovieRenderPipelineCore".

#include "Graph/MovieGraphConfig.h"
#include "Graph/Nodes/MovieGraphFileOutputNode.h"
#include "Graph/Nodes/MovieGraphGlobalGameOverrides.h"
#include "Graph/Nodes/MovieGraphGlobalOutputSettingNode.h"
#include "Graph/Nodes/MovieGraphInputNode.h"
#include "Graph/Nodes/MovieGraphOutputNode.h"
#include "Graph/Nodes/MovieGraphRenderLayerNode.h"
#include "Graph/Nodes/MovieGraphRenderPassNode.h"
#include "Graph/Nodes/MovieGraphVariableNode.h"
#include "Graph/Nodes/MovieGraphWarmUpSettingNode.h"
#include "MovieJobVariableAssignmentContainer.h"
#include "MoviePipelineInProcessExecutor.h"
#include "MoviePipelineOutputBase.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelinePrimaryConfig.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "MoviePipelineRenderPass.h"

#include "Host/HostReflection.h"

namespace
{
	// Shorthand for properties a user may edit. CPF_Edit makes the property editable in the
	// editor's detail views, and CPF_BlueprintVisible exposes it to Blueprints. A property
	// registered here without a flag argument gets neither flag from this file.
	constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;

	// Registers the queue side: the executors, the engine subsystem that holds the current queue
	// and the active executor, the queue, its jobs and the job variable assignments. Each
	// reflected name drops the U or F prefix, so UMoviePipelineQueue becomes "MoviePipelineQueue".
	// Each Property string is the member's own identifier, so the name and the member pointer
	// describe the same field.
	void RegisterQueueClasses(FHostPackageBuilder& Package)
	{
		// CLASS_Abstract keeps the reflection system from instantiating this base directly, while
		// its Queue property is still reflected. Both executor bases are registered ahead of the
		// concrete executor.
		Package.Class<UMoviePipelineExecutorBase>(TEXT("MoviePipelineExecutorBase"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("Queue"), &UMoviePipelineExecutorBase::Queue);
		Package.Class<UMoviePipelineLinearExecutorBase>(TEXT("MoviePipelineLinearExecutorBase"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("PendingJobs"), &UMoviePipelineLinearExecutorBase::PendingJobs);
		// It is registered with no properties and no flags, so unlike its two bases it is
		// concrete.
		Package.Class<UMoviePipelineInProcessExecutor>(TEXT("MoviePipelineInProcessExecutor"));
		// CurrentQueue and ActiveExecutor carry no flags, so they are reflected without being
		// editable or Blueprint-visible.
		Package.Class<UMoviePipelineQueueEngineSubsystem>(TEXT("MoviePipelineQueueEngineSubsystem"))
		    .Property(TEXT("CurrentQueue"), &UMoviePipelineQueueEngineSubsystem::CurrentQueue)
		    .Property(TEXT("ActiveExecutor"), &UMoviePipelineQueueEngineSubsystem::ActiveExecutor);
		// Jobs is editable (CPF_Edit) but, unlike the Edit shorthand, not Blueprint-visible.
		// CPF_InstancedReference marks each job as an instanced subobject of the queue rather than
		// a shared reference.
		Package.Class<UMoviePipelineQueue>(TEXT("MoviePipelineQueue"))
		    .Property(TEXT("Jobs"), &UMoviePipelineQueue::Jobs, CPF_Edit | CPF_InstancedReference);
		// Only the five descriptive fields use the Edit shorthand; bEnabled, the configuration and
		// the graph preset are reflected without it. The last three are CPF_Transient, so the
		// consumed state and the status text and progress are runtime values that are not
		// serialized with the job.
		Package.Class<UMoviePipelineExecutorJob>(TEXT("MoviePipelineExecutorJob"))
		    .Property(TEXT("JobName"), &UMoviePipelineExecutorJob::JobName, Edit)
		    .Property(TEXT("Sequence"), &UMoviePipelineExecutorJob::Sequence, Edit)
		    .Property(TEXT("Map"), &UMoviePipelineExecutorJob::Map, Edit)
		    .Property(TEXT("Author"), &UMoviePipelineExecutorJob::Author, Edit)
		    .Property(TEXT("Comment"), &UMoviePipelineExecutorJob::Comment, Edit)
		    .Property(TEXT("bEnabled"), &UMoviePipelineExecutorJob::bEnabled)
		    .Property(TEXT("Configuration"), &UMoviePipelineExecutorJob::Configuration, CPF_InstancedReference)
		    .Property(TEXT("GraphPreset"), &UMoviePipelineExecutorJob::GraphPreset)
		    .Property(TEXT("GraphVariableAssignments"), &UMoviePipelineExecutorJob::GraphVariableAssignments,
		              CPF_InstancedReference)
		    .Property(TEXT("bIsConsumed"), &UMoviePipelineExecutorJob::bIsConsumed, CPF_Transient)
		    .Property(TEXT("StatusMessage"), &UMoviePipelineExecutorJob::StatusMessage, CPF_Transient)
		    .Property(TEXT("StatusProgress"), &UMoviePipelineExecutorJob::StatusProgress, CPF_Transient);
		// It is registered with Struct rather than Class, so it is described as a value type, and
		// its three fields carry no flags.
		Package.Struct<FMovieJobVariableAssignment>(TEXT("MovieJobVariableAssignment"))
		    .Property(TEXT("VariableName"), &FMovieJobVariableAssignment::VariableName)
		    .Property(TEXT("bIsEnabled"), &FMovieJobVariableAssignment::bIsEnabled)
		    .Property(TEXT("Value"), &FMovieJobVariableAssignment::Value);
		Package.Class<UMovieJobVariableAssignmentContainer>(TEXT("MovieJobVariableAssignmentContainer"))
		    .Property(TEXT("Assignments"), &UMovieJobVariableAssignmentContainer::Assignments)
		    .Property(TEXT("GraphConfig"), &UMovieJobVariableAssignmentContainer::GraphConfig);
	}

	// Registers the setting-based configuration: the config base whose Settings array holds
	// instanced setting objects, the abstract setting, pass and output bases, and one concrete
	// setting whose fields are all user-editable.
	void RegisterSettingClasses(FHostPackageBuilder& Package)
	{
		// Settings uses CPF_InstancedReference, so each setting object is an instanced subobject
		// of its config. The primary config registered next adds no properties of its own.
		Package.Class<UMoviePipelineConfigBase>(TEXT("MoviePipelineConfigBase"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("Settings"), &UMoviePipelineConfigBase::Settings, CPF_InstancedReference);
		Package.Class<UMoviePipelinePrimaryConfig>(TEXT("MoviePipelinePrimaryConfig"));
		// bEnabled is the only property reflected on the setting base, and it carries no flags.
		Package.Class<UMoviePipelineSetting>(TEXT("MoviePipelineSetting"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("bEnabled"), &UMoviePipelineSetting::bEnabled);
		// These four bases are registered only to make their types known; each is abstract and
		// reflects no properties.
		Package.Class<UMoviePipelineRenderPass>(TEXT("MoviePipelineRenderPass")).Flags(CLASS_Abstract);
		Package.Class<UMoviePipelineImagePassBase>(TEXT("MoviePipelineImagePassBase")).Flags(CLASS_Abstract);
		Package.Class<UMoviePipelineOutputBase>(TEXT("MoviePipelineOutputBase")).Flags(CLASS_Abstract);
		Package.Class<UMoviePipelineVideoOutputBase>(TEXT("MoviePipelineVideoOutputBase")).Flags(CLASS_Abstract);
		// Every field here uses the Edit shorthand. bUseCustomFrameRate and
		// bUseCustomPlaybackRange sit directly before OutputFrameRate and the
		// CustomStartFrame/CustomEndFrame pair whose names match theirs. The property names follow
		// the members exactly, including bOverrideExistingOutput.
		Package.Class<UMoviePipelineOutputSetting>(TEXT("MoviePipelineOutputSetting"))
		    .Property(TEXT("OutputDirectory"), &UMoviePipelineOutputSetting::OutputDirectory, Edit)
		    .Property(TEXT("FileNameFormat"), &UMoviePipelineOutputSetting::FileNameFormat, Edit)
		    .Property(TEXT("OutputResolution"), &UMoviePipelineOutputSetting::OutputResolution, Edit)
		    .Property(TEXT("bUseCustomFrameRate"), &UMoviePipelineOutputSetting::bUseCustomFrameRate, Edit)
		    .Property(TEXT("OutputFrameRate"), &UMoviePipelineOutputSetting::OutputFrameRate, Edit)
		    .Property(TEXT("bUseCustomPlaybackRange"), &UMoviePipelineOutputSetting::bUseCustomPlaybackRange, Edit)
		    .Property(TEXT("CustomStartFrame"), &UMoviePipelineOutputSetting::CustomStartFrame, Edit)
		    .Property(TEXT("CustomEndFrame"), &UMoviePipelineOutputSetting::CustomEndFrame, Edit)
		    .Property(TEXT("ZeroPadFrameNumbers"), &UMoviePipelineOutputSetting::ZeroPadFrameNumbers, Edit)
		    .Property(TEXT("FrameNumberOffset"), &UMoviePipelineOutputSetting::FrameNumberOffset, Edit)
		    .Property(TEXT("bOverrideExistingOutput"), &UMoviePipelineOutputSetting::bOverrideExistingOutput, Edit);
	}

	// Registers the graph model: the value-type enum, the pin and resolution structs, the graph
	// config with its pins, edges and members, and then the node hierarchy from the abstract base
	// down to the concrete setting nodes.
	void RegisterGraphClasses(FHostPackageBuilder& Package)
	{
		// Each enumerator is registered under its own identifier, in declaration order from None
		// to String. The enum keeps its E prefix in the reflected name, unlike the U and F types
		// around it.
		Package.Enum<EMovieGraphValueType>(TEXT("EMovieGraphValueType"))
		    .Value(TEXT("None"), EMovieGraphValueType::None)
		    .Value(TEXT("Bool"), EMovieGraphValueType::Bool)
		    .Value(TEXT("Int32"), EMovieGraphValueType::Int32)
		    .Value(TEXT("Int64"), EMovieGraphValueType::Int64)
		    .Value(TEXT("Float"), EMovieGraphValueType::Float)
		    .Value(TEXT("Double"), EMovieGraphValueType::Double)
		    .Value(TEXT("String"), EMovieGraphValueType::String);
		// These are the three fields FMovieGraphPinProperties declares. None of them carries the
		// Edit shorthand.
		Package.Struct<FMovieGraphPinProperties>(TEXT("MovieGraphPinProperties"))
		    .Property(TEXT("Label"), &FMovieGraphPinProperties::Label)
		    .Property(TEXT("bAllowMultipleConnections"), &FMovieGraphPinProperties::bAllowMultipleConnections)
		    .Property(TEXT("bIsBranch"), &FMovieGraphPinProperties::bIsBranch);
		// All three fields are user-editable. A default-constructed value is the "Custom" profile
		// at 1920 by 1080 with an empty description.
		Package.Struct<FMovieGraphNamedResolution>(TEXT("MovieGraphNamedResolution"))
		    .Property(TEXT("ProfileName"), &FMovieGraphNamedResolution::ProfileName, Edit)
		    .Property(TEXT("Resolution"), &FMovieGraphNamedResolution::Resolution, Edit)
		    .Property(TEXT("Description"), &FMovieGraphNamedResolution::Description, Edit);
		// The six registered properties are the six data members the header declares: every node,
		// the input and output nodes, and the arrays of inputs, outputs and variables. None
		// carries flags; the header's methods, such as AddLabeledEdge, AddInput and DeleteMember,
		// are what reshape the graph.
		Package.Class<UMovieGraphConfig>(TEXT("MovieGraphConfig"))
		    .Property(TEXT("AllNodes"), &UMovieGraphConfig::AllNodes)
		    .Property(TEXT("InputNode"), &UMovieGraphConfig::InputNode)
		    .Property(TEXT("OutputNode"), &UMovieGraphConfig::OutputNode)
		    .Property(TEXT("Inputs"), &UMovieGraphConfig::Inputs)
		    .Property(TEXT("Outputs"), &UMovieGraphConfig::Outputs)
		    .Property(TEXT("Variables"), &UMovieGraphConfig::Variables);
		// A pin reflects its properties struct, its owning node and the edges that meet it, and
		// the edge registered next points back at its two pins, so pins and edges reference each
		// other.
		Package.Class<UMovieGraphPin>(TEXT("MovieGraphPin"))
		    .Property(TEXT("Properties"), &UMovieGraphPin::Properties)
		    .Property(TEXT("Node"), &UMovieGraphPin::Node)
		    .Property(TEXT("Edges"), &UMovieGraphPin::Edges);
		// InputPin is the downstream end and OutputPin the upstream end. An edge from node A's
		// output pin to node B's input pin stores B's pin in InputPin and A's pin in OutputPin.
		Package.Class<UMovieGraphEdge>(TEXT("MovieGraphEdge"))
		    .Property(TEXT("InputPin"), &UMovieGraphEdge::InputPin)
		    .Property(TEXT("OutputPin"), &UMovieGraphEdge::OutputPin);
		// Name and Description are reflected on the abstract member base, and only Description is
		// user-editable. Renaming goes through SetMemberName, which refuses an empty name or one
		// that another member of the same kind already holds, ignoring case.
		Package.Class<UMovieGraphMember>(TEXT("MovieGraphMember"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("Name"), &UMovieGraphMember::Name)
		    .Property(TEXT("Description"), &UMovieGraphMember::Description, Edit);
		// bIsBranch defaults to true on every input and output.
		Package.Class<UMovieGraphInterfaceBase>(TEXT("MovieGraphInterfaceBase"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("bIsBranch"), &UMovieGraphInterfaceBase::bIsBranch);
		Package.Class<UMovieGraphInput>(TEXT("MovieGraphInput"));
		Package.Class<UMovieGraphOutput>(TEXT("MovieGraphOutput"));
		// ValueType tells how to read Value, which is a string. A variable set through
		// SetValueInt32 keeps its value as text and its type as Int32, and GetValueInt32 returns
		// false whenever ValueType differs.
		Package.Class<UMovieGraphVariable>(TEXT("MovieGraphVariable"))
		    .Property(TEXT("ValueType"), &UMovieGraphVariable::ValueType)
		    .Property(TEXT("Value"), &UMovieGraphVariable::Value);
		// ExposedProperties lists the property names promoted to pins. UpdatePins adds one input
		// pin for each of them after the pins the class declares, keeping existing pins whose
		// labels remain.
		Package.Class<UMovieGraphNode>(TEXT("MovieGraphNode"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("InputPins"), &UMovieGraphNode::InputPins)
		    .Property(TEXT("OutputPins"), &UMovieGraphNode::OutputPins)
		    .Property(TEXT("ExposedProperties"), &UMovieGraphNode::ExposedProperties);
		// Through its overridden pin-property getters, this abstract base gives its subclasses one
		// unlabelled input pin and one unlabelled output pin.
		Package.Class<UMovieGraphSettingNode>(TEXT("MovieGraphSettingNode")).Flags(CLASS_Abstract);
		Package.Class<UMovieGraphInputNode>(TEXT("MovieGraphInputNode"));
		Package.Class<UMovieGraphOutputNode>(TEXT("MovieGraphOutputNode"));
		// GraphVariable is the only field reflected on a variable node.
		Package.Class<UMovieGraphVariableNode>(TEXT("MovieGraphVariableNode"))
		    .Property(TEXT("GraphVariable"), &UMovieGraphVariableNode::GraphVariable);
		Package.Class<UMovieGraphRenderPassNode>(TEXT("MovieGraphRenderPassNode")).Flags(CLASS_Abstract);
		Package.Class<UMovieGraphImagePassBaseNode>(TEXT("MovieGraphImagePassBaseNode")).Flags(CLASS_Abstract);
		// It is abstract. Its overridable value is paired with a bOverride_ flag that is
		// registered without the Edit shorthand, while the value itself uses it.
		Package.Class<UMovieGraphFileOutputNode>(TEXT("MovieGraphFileOutputNode"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("bOverride_FileNameFormat"), &UMovieGraphFileOutputNode::bOverride_FileNameFormat)
		    .Property(TEXT("FileNameFormat"), &UMovieGraphFileOutputNode::FileNameFormat, Edit);
		// This uses the same pairing: the bOverride_LayerName flag has no flags, and the LayerName
		// value is editable.
		Package.Class<UMovieGraphRenderLayerNode>(TEXT("MovieGraphRenderLayerNode"))
		    .Property(TEXT("bOverride_LayerName"), &UMovieGraphRenderLayerNode::bOverride_LayerName)
		    .Property(TEXT("LayerName"), &UMovieGraphRenderLayerNode::LayerName, Edit);
		// Both override flags come first, then the two editable values in the same order.
		Package.Class<UMovieGraphWarmUpSettingNode>(TEXT("MovieGraphWarmUpSettingNode"))
		    .Property(TEXT("bOverride_NumWarmUpFrames"), &UMovieGraphWarmUpSettingNode::bOverride_NumWarmUpFrames)
		    .Property(TEXT("bOverride_bEmulateMotionBlur"), &UMovieGraphWarmUpSettingNode::bOverride_bEmulateMotionBlur)
		    .Property(TEXT("NumWarmUpFrames"), &UMovieGraphWarmUpSettingNode::NumWarmUpFrames, Edit)
		    .Property(TEXT("bEmulateMotionBlur"), &UMovieGraphWarmUpSettingNode::bEmulateMotionBlur, Edit);
		using FGame = UMovieGraphGlobalGameOverridesNode;
		// FGame only shortens the member pointers. The seven bOverride_ flags come first, then the
		// seven editable values in matching order; each flag's name after the underscore is its
		// value's name, so bOverride_bDisableLODs pairs with bDisableLODs.
		Package.Class<FGame>(TEXT("MovieGraphGlobalGameOverridesNode"))
		    .Property(TEXT("bOverride_bDisableLODs"), &FGame::bOverride_bDisableLODs)
		    .Property(TEXT("bOverride_bDisableHLODs"), &FGame::bOverride_bDisableHLODs)
		    .Property(TEXT("bOverride_bFlushLevelStreaming"), &FGame::bOverride_bFlushLevelStreaming)
		    .Property(TEXT("bOverride_bFlushAssetCompiler"), &FGame::bOverride_bFlushAssetCompiler)
		    .Property(TEXT("bOverride_bFlushShaderCompiler"), &FGame::bOverride_bFlushShaderCompiler)
		    .Property(TEXT("bOverride_bFlushGrassStreaming"), &FGame::bOverride_bFlushGrassStreaming)
		    .Property(TEXT("bOverride_bFlushStreamingManagers"), &FGame::bOverride_bFlushStreamingManagers)
		    .Property(TEXT("bDisableLODs"), &FGame::bDisableLODs, Edit)
		    .Property(TEXT("bDisableHLODs"), &FGame::bDisableHLODs, Edit)
		    .Property(TEXT("bFlushLevelStreaming"), &FGame::bFlushLevelStreaming, Edit)
		    .Property(TEXT("bFlushAssetCompiler"), &FGame::bFlushAssetCompiler, Edit)
		    .Property(TEXT("bFlushShaderCompiler"), &FGame::bFlushShaderCompiler, Edit)
		    .Property(TEXT("bFlushGrassStreaming"), &FGame::bFlushGrassStreaming, Edit)
		    .Property(TEXT("bFlushStreamingManagers"), &FGame::bFlushStreamingManagers, Edit);
		using FOutput = UMovieGraphGlobalOutputSettingNode;
		// It has the same layout, with the FOutput alias: seven unflagged bOverride_ flags, then
		// seven editable values in matching order, so bOverride_FrameNumberOffset pairs with
		// FrameNumberOffset.
		Package.Class<FOutput>(TEXT("MovieGraphGlobalOutputSettingNode"))
		    .Property(TEXT("bOverride_OutputDirectory"), &FOutput::bOverride_OutputDirectory)
		    .Property(TEXT("bOverride_OutputResolution"), &FOutput::bOverride_OutputResolution)
		    .Property(TEXT("bOverride_ZeroPadFrameNumbers"), &FOutput::bOverride_ZeroPadFrameNumbers)
		    .Property(TEXT("bOverride_FrameNumberOffset"), &FOutput::bOverride_FrameNumberOffset)
		    .Property(TEXT("bOverride_bOverwriteExistingOutput"), &FOutput::bOverride_bOverwriteExistingOutput)
		    .Property(TEXT("bOverride_CustomPlaybackRangeStartFrame"),
		              &FOutput::bOverride_CustomPlaybackRangeStartFrame)
		    .Property(TEXT("bOverride_CustomPlaybackRangeEndFrame"), &FOutput::bOverride_CustomPlaybackRangeEndFrame)
		    .Property(TEXT("OutputDirectory"), &FOutput::OutputDirectory, Edit)
		    .Property(TEXT("OutputResolution"), &FOutput::OutputResolution, Edit)
		    .Property(TEXT("ZeroPadFrameNumbers"), &FOutput::ZeroPadFrameNumbers, Edit)
		    .Property(TEXT("FrameNumberOffset"), &FOutput::FrameNumberOffset, Edit)
		    .Property(TEXT("bOverwriteExistingOutput"), &FOutput::bOverwriteExistingOutput, Edit)
		    .Property(TEXT("CustomPlaybackRangeStartFrame"), &FOutput::CustomPlaybackRangeStartFrame, Edit)
		    .Property(TEXT("CustomPlaybackRangeEndFrame"), &FOutput::CustomPlaybackRangeEndFrame, Edit);
	}

	// Fills one builder with all three groups in a fixed order: queue, then settings, then graph.
	void RegisterMovieRenderPipelineCore(FHostPackageBuilder& Package)
	{
		RegisterQueueClasses(Package);
		RegisterSettingClasses(Package);
		RegisterGraphClasses(Package);
	}

	// This namespace-scope object is constructed during static initialization. It ties the
	// "/Script/MovieRenderPipelineCore" package path to the callback above, and the anonymous
	// namespace keeps both of them private to this translation unit.
	FHostTypeRegistration GRegisterMovieRenderPipelineCore(TEXT("/Script/MovieRenderPipelineCore"),
	                                                       &RegisterMovieRenderPipelineCore);
} // namespace
