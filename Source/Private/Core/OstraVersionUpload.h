// The resumable version upload protocol.

#pragma once

#include "CoreMinimal.h"

/** Static functions of the version upload protocol. */
class FOstraVersionUpload
{
public:
	FOstraVersionUpload() = delete;

	/** Seconds to wait before the given attempt: two seconds per attempt. */
	static float RetryDelaySeconds(int32 Attempt) { return 2.0f * static_cast<float>(Attempt); }
};
