#pragma once

// FMovieSceneSpawnable: a binding to an object that the sequence creates from a template while its
// spawn track says so, and destroys afterwards.

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"

#ifndef MOVIESCENE_API
#define MOVIESCENE_API
#endif

/** An object the sequence spawns from its template. */
struct MOVIESCENE_API FMovieSceneSpawnable
{
	FMovieSceneSpawnable() = default;
	FMovieSceneSpawnable(const FString& InName, UObject& InObjectTemplate);

	const FGuid& GetGuid() const { return Guid; }
	void SetGuid(const FGuid& InGuid) { Guid = InGuid; }
	const FString& GetName() const { return Name; }
	void SetName(const FString& InName) { Name = InName; }
	/** The object that spawned copies are made from (owned by the movie scene); read-only through a read-only
	 * spawnable. */
	UObject* GetObjectTemplate() { return ObjectTemplate; }
	const UObject* GetObjectTemplate() const { return ObjectTemplate; }
	void SetObjectTemplate(UObject* InTemplate) { ObjectTemplate = InTemplate; }

protected:
	friend struct FHostMovieSceneReflection;

	FGuid Guid;
	FString Name;
	TObjectPtr<UObject> ObjectTemplate;
};
