#pragma once

// FMovieScenePossessable: a binding to an object that exists outside the sequence (a level actor).

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"

#ifndef MOVIESCENE_API
#define MOVIESCENE_API
#endif

/** An object the sequence animates but does not own. */
struct MOVIESCENE_API FMovieScenePossessable
{
	FMovieScenePossessable() = default;
	FMovieScenePossessable(const FString& InName, UClass* InPossessedObjectClass);

	const FGuid& GetGuid() const { return Guid; }
	void SetGuid(const FGuid& InGuid) { Guid = InGuid; }
	/** The binding's name (shown in the sequence, not the actor's label). */
	const FString& GetName() const { return Name; }
	void SetName(const FString& InName) { Name = InName; }
	/** The class of the possessed object; null when that class is not in memory (nothing is loaded for it). */
	const UClass* GetPossessedObjectClass() const;
	void SetPossessedObjectClass(UClass* InClass);
	/** The possessable this one belongs to (a component's actor), or an invalid GUID. */
	const FGuid& GetParent() const { return ParentGuid; }
	void SetParent(const FGuid& InParent) { ParentGuid = InParent; }

protected:
	friend struct FHostMovieSceneReflection;

	FGuid Guid;
	FString Name;
	FSoftObjectPath PossessedObjectClass;
	FGuid ParentGuid;
};
