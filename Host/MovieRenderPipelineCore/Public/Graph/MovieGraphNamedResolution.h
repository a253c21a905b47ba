#pragma once

// A render size with a profile name ("Custom" for a size given in pixels).

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif

/** A named output resolution. */
struct MOVIERENDERPIPELINECORE_API FMovieGraphNamedResolution
{
	HOST_DECLARE_STRUCT(FMovieGraphNamedResolution)

	FMovieGraphNamedResolution() = default;
	FMovieGraphNamedResolution(const FName& InProfileName, const FIntPoint& InResolution, const FString& InDescription)
	    : ProfileName(InProfileName), Resolution(InResolution), Description(InDescription)
	{
	}

	FName ProfileName = FName(TEXT("Custom"));
	FIntPoint Resolution = FIntPoint(1920, 1080);
	FString Description;

	bool operator==(const FMovieGraphNamedResolution& Other) const = default;
};
