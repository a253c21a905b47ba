#pragma once

// UMovieSceneSignedObject: a sequence object that records when it changed.

#include "CoreMinimal.h"
#include "UObject/Object.h"

#ifndef MOVIESCENE_API
#define MOVIESCENE_API
#endif

/** The base of the objects that make up a sequence; each change gives it a new signature. */
class MOVIESCENE_API UMovieSceneSignedObject : public UObject
{
	HOST_DECLARE_CLASS(UMovieSceneSignedObject, UObject)

public:
	UMovieSceneSignedObject() = default;
	~UMovieSceneSignedObject() override;

	/** Gives the object a new signature and marks its package dirty. */
	void MarkAsChanged();
	/** The signature of the object's last change. */
	const FGuid& GetSignature() const { return Signature; }

	bool Modify(bool bAlwaysMarkDirty = true) override;

private:
	friend struct FHostMovieSceneReflection;

	FGuid Signature;
};
