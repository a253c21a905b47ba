// What a staged version holds, as every publisher describes it to the upload protocol.

#pragma once

#include "CoreMinimal.h"
#include "Core/OstraLib.h"

/** The version's kind, main file, thumbnail and content hash, handed unchanged to the version-files builder. */
struct FOstraVersionFiles
{
	/** Every publisher sets the kind itself. */
	EOstraLibVersionKind Kind = EOstraLibVersionKind::Model;
	/** The main file, as a name inside the version's folder. */
	FString File;
	/** The thumbnail file inside the folder; empty when there is none. */
	FString Thumbnail;
	/** Content hash of the main file; may be empty. */
	FString Hash;
};
