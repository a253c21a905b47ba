/*
 * Sections keep a frame range, changed through Modify-wrapped setters, and build their channel
 * proxy lazily. Tracks own a list of section pointers and create new sections of the class that
 * GetSectionClass returns. The base class returns null, so it creates none and supports no section
 * type. GetAllSections returns a cached, null-free view that is rebuilt on each call.
 */
#include "MovieSceneTrack.h"

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

UMovieSceneSection::~UMovieSceneSection() = default;
UMovieSceneTrack::~UMovieSceneTrack() = default;

void UMovieSceneSection::SetRange(const TRange<FFrameNumber>& NewRange)
{
	Modify();
	SectionRange = NewRange;
}

FFrameNumber UMovieSceneSection::GetInclusiveStartFrame() const
{
	const TRangeBound<FFrameNumber> Bound = SectionRange.GetLowerBound();
	// An exclusive lower bound at 10 starts at inclusive frame 11.
	return Bound.IsInclusive() ? Bound.GetValue() : Bound.GetValue() + 1;
}

FFrameNumber UMovieSceneSection::GetExclusiveEndFrame() const
{
	const TRangeBound<FFrameNumber> Bound = SectionRange.GetUpperBound();
	// An inclusive upper bound at 20 ends at exclusive frame 21.
	return Bound.IsInclusive() ? Bound.GetValue() + 1 : Bound.GetValue();
}

void UMovieSceneSection::SetStartFrame(TRangeBound<FFrameNumber> NewStartFrame)
{
	Modify();
	SectionRange.SetLowerBound(NewStartFrame);
}

void UMovieSceneSection::SetEndFrame(TRangeBound<FFrameNumber> NewEndFrame)
{
	Modify();
	SectionRange.SetUpperBound(NewEndFrame);
}

FMovieSceneChannelProxy& UMovieSceneSection::GetChannelProxy() const
{
	// The proxy is filled once through CacheChannelProxy and then reused. It points at channels
	// the section owns.
	if (!ChannelProxy)
	{
		ChannelProxy = MakeShared<FMovieSceneChannelProxy>();
		const_cast<UMovieSceneSection*>(this)->CacheChannelProxy(*ChannelProxy);
	}
	return *ChannelProxy;
}

UClass* UMovieSceneTrack::GetSectionClass() const
{
	return nullptr;
}

UMovieSceneSection* UMovieSceneTrack::CreateNewSection()
{
	UClass* SectionClass = GetSectionClass();
	if (!SectionClass)
	{
		return nullptr;
	}
	// The new section is not added to Sections; the caller must still call AddSection.
	return NewObject<UMovieSceneSection>(this, SectionClass, NAME_None, RF_Transactional);
}

void UMovieSceneTrack::AddSection(UMovieSceneSection& Section)
{
	// A section already in the list is ignored, and Modify is skipped.
	if (!Sections.Contains(&Section))
	{
		Modify();
		Sections.Add(&Section);
	}
}

void UMovieSceneTrack::RemoveSection(UMovieSceneSection& Section)
{
	Modify();
	Sections.Remove(&Section);
}

bool UMovieSceneTrack::HasSection(const UMovieSceneSection& Section) const
{
	for (UMovieSceneSection* Existing : Sections)
	{
		if (Existing == &Section)
		{
			return true;
		}
	}
	return false;
}

const TArray<UMovieSceneSection*>& UMovieSceneTrack::GetAllSections() const
{
	// Null entries are dropped. The returned reference shows whatever the latest call built.
	SectionView.Reset();
	for (UMovieSceneSection* Section : Sections)
	{
		if (Section)
		{
			SectionView.Add(Section);
		}
	}
	return SectionView;
}

bool UMovieSceneTrack::SupportsType(const UClass* SectionClass) const
{
	const UClass* Own = GetSectionClass();
	// Subclasses of the track's section class are accepted. A null class on either side gives
	// false.
	return Own && SectionClass && SectionClass->IsChildOf(Own);
}
