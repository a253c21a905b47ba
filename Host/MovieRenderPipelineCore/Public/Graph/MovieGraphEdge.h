#pragma once

// An edge of a Movie Render Graph: from an output pin of one node to an input pin of another.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphPin.h"

/** A connection between two pins. */
class MOVIERENDERPIPELINECORE_API UMovieGraphEdge : public UObject
{
	HOST_DECLARE_CLASS(UMovieGraphEdge, UObject)

public:
	UMovieGraphEdge() = default;
	~UMovieGraphEdge() override;

	/** Whether both ends are set. */
	bool IsValid() const { return InputPin != nullptr && OutputPin != nullptr; }
	/** The end that is not Pin. */
	UMovieGraphPin* GetOtherPin(const UMovieGraphPin* Pin) const { return Pin == InputPin ? OutputPin : InputPin; }

	/** The downstream end: an input pin. */
	TObjectPtr<UMovieGraphPin> InputPin;
	/** The upstream end: an output pin. */
	TObjectPtr<UMovieGraphPin> OutputPin;
};
