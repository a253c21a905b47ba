#pragma once

// UMovieSceneTrack: a row of sections that animate one aspect of a binding (or of the whole scene).

#include "CoreMinimal.h"
#include "MovieSceneSection.h"
#include "MovieSceneSignedObject.h"
#include "UObject/ObjectPtr.h"

/** A track: its sections in the order they were added. */
class MOVIESCENE_API UMovieSceneTrack : public UMovieSceneSignedObject
{
	HOST_DECLARE_CLASS(UMovieSceneTrack, UMovieSceneSignedObject)

public:
	UMovieSceneTrack() = default;
	~UMovieSceneTrack() override;

	/** A new section of the track's kind, owned by the track but not added to it. */
	virtual UMovieSceneSection* CreateNewSection();
	/** Adds a section (once). */
	virtual void AddSection(UMovieSceneSection& Section);
	virtual void RemoveSection(UMovieSceneSection& Section);
	virtual void RemoveAllAnimationData() { Sections.Empty(); }
	virtual bool HasSection(const UMovieSceneSection& Section) const;
	virtual bool IsEmpty() const { return Sections.Num() == 0; }
	virtual const TArray<UMovieSceneSection*>& GetAllSections() const;
	virtual bool SupportsMultipleRows() const { return false; }
	/** Whether sections of that class belong on this track. */
	virtual bool SupportsType(const UClass* SectionClass) const;

protected:
	/** The class CreateNewSection makes; tracks with a section kind of their own override it. */
	virtual UClass* GetSectionClass() const;

	TArray<TObjectPtr<UMovieSceneSection>> Sections;

private:
	friend struct FHostMovieSceneReflection;

	mutable TArray<UMovieSceneSection*> SectionView;
};
