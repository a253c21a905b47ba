#pragma once

// FMovieSceneObjectBindingID: a reference from one binding (a camera cut, an attachment) to another
// binding, possibly in a sequence above or below it.

#include "CoreMinimal.h"
#include "MovieSceneSequenceID.h"

/** A binding GUID, the sequence it lives in, and how many parents up that sequence is found. */
struct MOVIESCENE_API FMovieSceneObjectBindingID
{
	FMovieSceneObjectBindingID() = default;

	/** The binding's GUID. */
	const FGuid& GetGuid() const { return Guid; }
	void SetGuid(const FGuid& InGuid) { Guid = InGuid; }
	/** The sequence of the binding, relative to the sequence that holds this reference. */
	FMovieSceneSequenceID GetRelativeSequenceID() const { return FMovieSceneSequenceID(uint32(SequenceID)); }
	/** How many parent sequences up the relative sequence ID starts. */
	int32 GetParentIndex() const { return ResolveParentIndex; }
	/** Whether the reference names a binding. */
	bool IsValid() const { return Guid.IsValid(); }

	friend bool operator==(const FMovieSceneObjectBindingID& A, const FMovieSceneObjectBindingID& B)
	{
		return A.Guid == B.Guid && A.SequenceID == B.SequenceID && A.ResolveParentIndex == B.ResolveParentIndex;
	}
	friend bool operator!=(const FMovieSceneObjectBindingID& A, const FMovieSceneObjectBindingID& B)
	{
		return !(A == B);
	}

	// Filled by UE::MovieScene::FRelativeObjectBindingID.
	FGuid Guid;
	int32 SequenceID = 0;
	int32 ResolveParentIndex = 0;
};

namespace UE::MovieScene
{
	/** A binding in the same sequence (no parent hops), or in a sub-sequence of it. */
	struct FRelativeObjectBindingID
	{
		FRelativeObjectBindingID() = default;
		explicit FRelativeObjectBindingID(const FGuid& InGuid,
		                                  FMovieSceneSequenceID InSequenceID = MovieSceneSequenceID::Root)
		    : Guid(InGuid), SequenceID(InSequenceID)
		{
		}

		operator FMovieSceneObjectBindingID() const
		{
			FMovieSceneObjectBindingID Result;
			Result.Guid = Guid;
			Result.SequenceID = int32(SequenceID.GetInternalValue());
			Result.ResolveParentIndex = 0;
			return Result;
		}

		FGuid Guid;
		FMovieSceneSequenceID SequenceID;
	};
} // namespace UE::MovieScene
