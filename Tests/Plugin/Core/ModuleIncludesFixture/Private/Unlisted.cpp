// A plug-in file that includes a header of a module its build rules do not list.
#include "CoreMinimal.h"
#include "MoviePipelinePIEExecutor.h"
