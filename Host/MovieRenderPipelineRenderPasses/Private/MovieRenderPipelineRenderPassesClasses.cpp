// The classes of "/Script/MovieRenderPipelineRenderPasses".

#include "Graph/Nodes/MovieGraphDeferredPanoramicPassNode.h"
#include "Graph/Nodes/MovieGraphDeferredPassNode.h"
#include "Graph/Nodes/MovieGraphImageSequenceOutputNode.h"
#include "MoviePipelineDeferredPasses.h"
#include "MoviePipelineEXROutput.h"
#include "MoviePipelineImageSequenceOutput.h"

#include "Host/HostReflection.h"

// These classes declare their destructors out of line, and the destructors are defined here next
// to their registration.
UMoviePipelineDeferredPassBase::~UMoviePipelineDeferredPassBase() = default;
UMovieGraphDeferredRenderPassNode::~UMovieGraphDeferredRenderPassNode() = default;
UMovieGraphDeferredPanoramicNode::~UMovieGraphDeferredPanoramicNode() = default;

namespace
{
	// Fields registered with this pair are editable and visible to Blueprints. The bOverride_
	// flags below are registered without it.
	constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;

	// Registers the queue output and pass classes, the panorama filter enum and the graph node
	// classes, each under its C++ name.
	void RegisterRenderPasses(FHostPackageBuilder& Package)
	{
		Package.Class<UMoviePipelineDeferredPassBase>(TEXT("MoviePipelineDeferredPassBase"));
		// Marked abstract, so only the PNG, JPG and EXR subclasses are concrete. Their WriteFrame
		// differs only in format and extension.
		Package.Class<UMoviePipelineImageSequenceOutputBase>(TEXT("MoviePipelineImageSequenceOutputBase"))
		    .Flags(CLASS_Abstract);
		Package.Class<UMoviePipelineImageSequenceOutput_PNG>(TEXT("MoviePipelineImageSequenceOutput_PNG"));
		Package.Class<UMoviePipelineImageSequenceOutput_JPG>(TEXT("MoviePipelineImageSequenceOutput_JPG"));
		// bMultilayer is the only property here. It switches the EXR output between one file per
		// pass and one multi-layer file per frame.
		Package.Class<UMoviePipelineImageSequenceOutput_EXR>(TEXT("MoviePipelineImageSequenceOutput_EXR"))
		    .Property(TEXT("bMultilayer"), &UMoviePipelineImageSequenceOutput_EXR::bMultilayer, Edit);

		// Each filter value is registered under its C++ name.
		Package.Enum<EMoviePipelinePanoramicFilterType>(TEXT("EMoviePipelinePanoramicFilterType"))
		    .Value(TEXT("Bilinear"), EMoviePipelinePanoramicFilterType::Bilinear)
		    .Value(TEXT("Catmull"), EMoviePipelinePanoramicFilterType::Catmull)
		    .Value(TEXT("Mitchell"), EMoviePipelinePanoramicFilterType::Mitchell)
		    .Value(TEXT("Gaussian"), EMoviePipelinePanoramicFilterType::Gaussian)
		    .Value(TEXT("Lanczos"), EMoviePipelinePanoramicFilterType::Lanczos);
		// The tone curve is disabled only when both bOverride_bDisableToneCurve and
		// bDisableToneCurve are true. Only the value is registered as editable.
		Package.Class<UMovieGraphDeferredRenderPassNode>(TEXT("MovieGraphDeferredRenderPassNode"))
		    .Property(TEXT("bOverride_bDisableToneCurve"),
		              &UMovieGraphDeferredRenderPassNode::bOverride_bDisableToneCurve)
		    .Property(TEXT("bDisableToneCurve"), &UMovieGraphDeferredRenderPassNode::bDisableToneCurve, Edit);
		using FPano = UMovieGraphDeferredPanoramicNode;
		// Each setting is paired with a bOverride_ flag registered without edit flags.
		// FollowsCameraOrientation is true unless the override is set and the value is false, and
		// IsToneCurveDisabled needs both the flag and the value.
		Package.Class<FPano>(TEXT("MovieGraphDeferredPanoramicNode"))
		    .Property(TEXT("bOverride_NumHorizontalSteps"), &FPano::bOverride_NumHorizontalSteps)
		    .Property(TEXT("bOverride_NumVerticalSteps"), &FPano::bOverride_NumVerticalSteps)
		    .Property(TEXT("bOverride_bFollowCameraOrientation"), &FPano::bOverride_bFollowCameraOrientation)
		    .Property(TEXT("bOverride_bAllocateHistoryPerPane"), &FPano::bOverride_bAllocateHistoryPerPane)
		    .Property(TEXT("bOverride_bPageToSystemMemory"), &FPano::bOverride_bPageToSystemMemory)
		    .Property(TEXT("bOverride_Filter"), &FPano::bOverride_Filter)
		    .Property(TEXT("bOverride_bDisableToneCurve"), &FPano::bOverride_bDisableToneCurve)
		    .Property(TEXT("bOverride_bAllowOCIO"), &FPano::bOverride_bAllowOCIO)
		    .Property(TEXT("NumHorizontalSteps"), &FPano::NumHorizontalSteps, Edit)
		    .Property(TEXT("NumVerticalSteps"), &FPano::NumVerticalSteps, Edit)
		    .Property(TEXT("bFollowCameraOrientation"), &FPano::bFollowCameraOrientation, Edit)
		    .Property(TEXT("bAllocateHistoryPerPane"), &FPano::bAllocateHistoryPerPane, Edit)
		    .Property(TEXT("bPageToSystemMemory"), &FPano::bPageToSystemMemory, Edit)
		    .Property(TEXT("Filter"), &FPano::Filter, Edit)
		    .Property(TEXT("bDisableToneCurve"), &FPano::bDisableToneCurve, Edit)
		    .Property(TEXT("bAllowOCIO"), &FPano::bAllowOCIO, Edit);
		// Abstract, like the queue output base; the format subclasses below are the concrete graph
		// outputs.
		Package.Class<UMovieGraphImageSequenceOutputNode>(TEXT("MovieGraphImageSequenceOutputNode"))
		    .Flags(CLASS_Abstract);
		Package.Class<UMovieGraphImageSequenceOutputNode_PNG>(TEXT("MovieGraphImageSequenceOutputNode_PNG"));
		Package.Class<UMovieGraphImageSequenceOutputNode_JPG>(TEXT("MovieGraphImageSequenceOutputNode_JPG"));
		Package.Class<UMovieGraphImageSequenceOutputNode_EXR>(TEXT("MovieGraphImageSequenceOutputNode_EXR"));
		// Registered without properties; its default file name format is set in its constructor.
		Package.Class<UMovieGraphImageSequenceOutputNode_MultiLayerEXR>(
		    TEXT("MovieGraphImageSequenceOutputNode_MultiLayerEXR"));
	}

	// Ties "/Script/MovieRenderPipelineRenderPasses" to the registration callback above.
	FHostTypeRegistration GRegisterRenderPasses(TEXT("/Script/MovieRenderPipelineRenderPasses"), &RegisterRenderPasses);
} // namespace
