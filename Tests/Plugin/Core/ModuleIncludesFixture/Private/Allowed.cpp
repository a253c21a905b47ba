// A plug-in file that includes only headers of the modules its build rules list.
#include "CoreMinimal.h"
#include "MoviePipelineExecutor.h"
