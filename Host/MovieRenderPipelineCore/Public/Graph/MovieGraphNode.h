#pragma once

// A node of a Movie Render Graph and its pins. Settings nodes carry the render's settings; the graph's
// input and output nodes carry its branches; variable nodes feed a variable's value into a property
// that another node exposes as a pin.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphPin.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class UMovieGraphConfig;

/** The base of every node. */
class MOVIERENDERPIPELINECORE_API UMovieGraphNode : public UObject
{
	HOST_DECLARE_CLASS(UMovieGraphNode, UObject)

public:
	UMovieGraphNode() = default;
	~UMovieGraphNode() override;

	/** The pins the node's class declares, in order; exposed properties add input pins after these. */
	virtual TArray<FMovieGraphPinProperties> GetInputPinProperties() const { return {}; }
	virtual TArray<FMovieGraphPinProperties> GetOutputPinProperties() const { return {}; }

	/** Makes the pins match what the node declares, keeping the pins (and edges) whose labels remain. */
	void UpdatePins();

	const TArray<TObjectPtr<UMovieGraphPin>>& GetInputPins() const { return InputPins; }
	const TArray<TObjectPtr<UMovieGraphPin>>& GetOutputPins() const { return OutputPins; }
	/** The input or output pin of that label (names compared ignoring case), or null. */
	UMovieGraphPin* GetInputPin(const FName& InPinLabel) const;
	UMovieGraphPin* GetOutputPin(const FName& InPinLabel) const;
	/** The first input or output pin, or null. */
	UMovieGraphPin* GetFirstInputPin() const { return InputPins.Num() > 0 ? InputPins[0].Get() : nullptr; }
	UMovieGraphPin* GetFirstOutputPin() const { return OutputPins.Num() > 0 ? OutputPins[0].Get() : nullptr; }

	/** Exposes a property of the node as an input pin labelled with its name, or hides it again; a variable node
	 * joined to that pin gives the property its value when a job renders. */
	void TogglePromotePropertyToPin(const FName& PropertyName);
	/** Whether the node has a property of that name that can be exposed as a pin. */
	virtual bool CanPromotePropertyToPin(const FName& PropertyName) const;
	/** The properties exposed as pins. */
	const TArray<FName>& GetExposedProperties() const { return ExposedProperties; }

	/** The graph the node belongs to. */
	UMovieGraphConfig* GetGraph() const;

	TArray<TObjectPtr<UMovieGraphPin>> InputPins;
	TArray<TObjectPtr<UMovieGraphPin>> OutputPins;
	TArray<FName> ExposedProperties;
};

/** The base of the nodes that carry settings: one unlabelled input and one unlabelled output. */
class MOVIERENDERPIPELINECORE_API UMovieGraphSettingNode : public UMovieGraphNode
{
	HOST_DECLARE_CLASS(UMovieGraphSettingNode, UMovieGraphNode)

public:
	UMovieGraphSettingNode() = default;
	~UMovieGraphSettingNode() override;

	TArray<FMovieGraphPinProperties> GetInputPinProperties() const override;
	TArray<FMovieGraphPinProperties> GetOutputPinProperties() const override;
};
