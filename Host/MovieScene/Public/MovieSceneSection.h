#pragma once

// UMovieSceneSection: a span of frames on a track, with the keyed channels that animate it there.

#include "CoreMinimal.h"
#include "Channels/MovieSceneChannelProxy.h"
#include "Math/Range.h"
#include "Misc/FrameNumber.h"
#include "MovieSceneSignedObject.h"

/** A section of a track over a range of tick frames. */
class MOVIESCENE_API UMovieSceneSection : public UMovieSceneSignedObject
{
	HOST_DECLARE_CLASS(UMovieSceneSection, UMovieSceneSignedObject)

public:
	UMovieSceneSection() = default;
	~UMovieSceneSection() override;

	/** The section's frames (tick resolution), usually [start, end); open bounds run forever. */
	TRange<FFrameNumber> GetRange() const { return SectionRange; }
	TRange<FFrameNumber> GetTrueRange() const { return SectionRange; }
	void SetRange(const TRange<FFrameNumber>& NewRange);
	bool HasStartFrame() const { return SectionRange.HasLowerBound(); }
	bool HasEndFrame() const { return SectionRange.HasUpperBound(); }
	/** The first frame inside the section; it must have a start. */
	FFrameNumber GetInclusiveStartFrame() const;
	/** The first frame after the section; it must have an end. */
	FFrameNumber GetExclusiveEndFrame() const;
	void SetStartFrame(TRangeBound<FFrameNumber> NewStartFrame);
	void SetEndFrame(TRangeBound<FFrameNumber> NewEndFrame);

	bool IsActive() const { return bIsActive; }
	void SetIsActive(bool bInIsActive) { bIsActive = bInIsActive; }
	int32 GetRowIndex() const { return RowIndex; }
	void SetRowIndex(int32 NewRowIndex) { RowIndex = NewRowIndex; }

	/** The section's keyed channels. */
	FMovieSceneChannelProxy& GetChannelProxy() const;

protected:
	/** Adds the section's channels to the proxy; sections with channels override it. */
	virtual void CacheChannelProxy(FMovieSceneChannelProxy& Proxy) {}

private:
	friend struct FHostMovieSceneReflection;

	TRange<FFrameNumber> SectionRange = TRange<FFrameNumber>::All();
	bool bIsActive = true;
	int32 RowIndex = 0;
	mutable TSharedPtr<FMovieSceneChannelProxy> ChannelProxy;
};
