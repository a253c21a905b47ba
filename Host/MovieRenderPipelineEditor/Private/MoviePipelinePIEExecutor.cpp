// The play-in-editor executor's class in "/Script/MovieRenderPipelineEditor".

#include "MoviePipelinePIEExecutor.h"

#include "Host/HostReflection.h"

UMoviePipelinePIEExecutor::~UMoviePipelinePIEExecutor() = default;

namespace
{
	// Adds the play-in-editor executor's class to the package under the name
	// "MoviePipelinePIEExecutor", with no registered properties.
	void RegisterEditorExecutorClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UMoviePipelinePIEExecutor>(TEXT("MoviePipelinePIEExecutor"));
	}

	// Pairs the package path "/Script/MovieRenderPipelineEditor" with the callback above that
	// fills it.
	FHostTypeRegistration GRegisterEditorExecutorClasses(TEXT("/Script/MovieRenderPipelineEditor"),
	                                                     &RegisterEditorExecutorClasses);
} // namespace
