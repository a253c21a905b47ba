// The scene graph of a panorama version (the level objects its cryptomatte images name, with their
// node hashes) and the embed tag document that links model actors to their graph nodes.

#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

/** One model actor to link to its graph node: the model version it shows and its label. */
struct FOstraEmbedTag
{
	FString VersionId;
	FString Name;
};

/** Name rules, node hashes, the scene graph and the embed tag document. */
class FOstraSceneGraph
{
public:
	FOstraSceneGraph() = delete;

	/** The actor of an instance name such as "Trees.SM_Oak[12]" ("Trees"); empty for any other name. */
	static FString InstanceParentName(const FString& Name);

	/** The cryptomatte object id of a name. Safe to call from several threads at once. */
	static bool NodeHash(const FString& Name, uint32& OutHash, FString& OutError);

	/** {"graph": [...]}: actors sorted by name, each with its instances; OutGraph untouched on failure. */
	static bool BuildSceneGraph(const TArray<FString>& Names, TSharedPtr<FJsonObject>& OutGraph, FString& OutError);

	/** [{"version_id", "node"}] in tag order, pretty-printed; OutJson untouched on failure. */
	static bool BuildEmbedTagsJson(const TArray<FOstraEmbedTag>& Tags, FString& OutJson, FString& OutError);
};
