#pragma once

// The export macro of Host's Platform module (symbols are visible by default here).
#ifndef HOSTPLATFORM_API
#define HOSTPLATFORM_API
#endif
