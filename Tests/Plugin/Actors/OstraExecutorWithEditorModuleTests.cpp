// With the Movie Render Queue's editor module loaded, its play-in-editor executor renders.

#include "MoviePipelinePIEExecutor.h"
#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"

#include <gtest/gtest.h>

TEST(OstraExecutorWithEditorModule, ThePlayInEditorExecutorIsChosen)
{
	EXPECT_EQ(FOstraMoviePipelineExecutorUtils::ResolveExecutorClass(), UMoviePipelinePIEExecutor::StaticClass());
}
