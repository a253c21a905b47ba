// The executor classes in "/Script/MovieRenderPipelineCore".

#include "MoviePipelineInProcessExecutor.h"

#include "Host/HostReflection.h"

UMoviePipelineExecutorBase::~UMoviePipelineExecutorBase() = default;
UMoviePipelineLinearExecutorBase::~UMoviePipelineLinearExecutorBase() = default;
UMoviePipelineInProcessExecutor::~UMoviePipelineInProcessExecutor() = default;

namespace
{
	// The base and linear classes are flagged abstract, so of these three only the in-process
	// executor can be created by RenderQueueWithExecutor, which rejects abstract classes.
	void RegisterExecutorClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UMoviePipelineExecutorBase>(TEXT("MoviePipelineExecutorBase")).Flags(CLASS_Abstract);
		Package.Class<UMoviePipelineLinearExecutorBase>(TEXT("MoviePipelineLinearExecutorBase")).Flags(CLASS_Abstract);
		Package.Class<UMoviePipelineInProcessExecutor>(TEXT("MoviePipelineInProcessExecutor"));
	}

	// A namespace-scope object, so it is built during static initialization and ties the package
	// path to the registering function.
	FHostTypeRegistration GRegisterExecutorClasses(TEXT("/Script/MovieRenderPipelineCore"), &RegisterExecutorClasses);
} // namespace
