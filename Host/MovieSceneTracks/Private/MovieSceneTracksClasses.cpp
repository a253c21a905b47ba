// The camera tracks and sections, registered in "/Script/MovieSceneTracks".

#include "Host/HostReflection.h"
#include "MovieScene.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Sections/MovieSceneSpawnSection.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "Tracks/MovieSceneSpawnTrack.h"

UMovieSceneBoolSection::~UMovieSceneBoolSection() = default;
UMovieSceneSpawnSection::~UMovieSceneSpawnSection() = default;
UMovieScene3DTransformSection::~UMovieScene3DTransformSection() = default;
UMovieSceneCameraCutSection::~UMovieSceneCameraCutSection() = default;
UMovieSceneCameraCutTrack::~UMovieSceneCameraCutTrack() = default;
UMovieSceneSpawnTrack::~UMovieSceneSpawnTrack() = default;
UMovieScene3DTransformTrack::~UMovieScene3DTransformTrack() = default;

UMovieSceneSpawnSection::UMovieSceneSpawnSection()
{
	// With this default, an unkeyed spawn channel evaluates to true, so a fresh section keeps its
	// object spawned across its whole range.
	GetChannel().SetDefault(true);
}

UMovieScene3DTransformSection::UMovieScene3DTransformSection()
{
	// An unkeyed scale is one, so a section that only moves an object never flattens it.
	ScaleX.SetDefault(1.0);
	ScaleY.SetDefault(1.0);
	ScaleZ.SetDefault(1.0);
}

// Channels go in as location X, Y, Z, then rotation X, Y, Z, then scale X, Y, Z, so double channel
// index 0 is LocationX and index 8 is ScaleZ.
void UMovieScene3DTransformSection::CacheChannelProxy(FMovieSceneChannelProxy& Proxy)
{
	for (FMovieSceneDoubleChannel* Channel :
	     {&LocationX, &LocationY, &LocationZ, &RotationX, &RotationY, &RotationZ, &ScaleX, &ScaleY, &ScaleZ})
	{
		Proxy.Add(*Channel);
	}
}

FTransform UMovieScene3DTransformSection::EvaluateTransform(FFrameTime Time, const FTransform& Base) const
{
	// Each component starts from Base and is replaced only when its channel yields a value; e.g.
	// Base location (100, 0, 0) with only LocationZ evaluating to 50 gives (100, 0, 50). The
	// constructor gives each scale channel a default of 1, so unkeyed scale comes out as 1, not
	// Base's scale.
	FVector Location = Base.GetLocation();
	const FRotator BaseRotation = Base.Rotator();
	double Roll = BaseRotation.Roll, Pitch = BaseRotation.Pitch, Yaw = BaseRotation.Yaw;
	FVector Scale = Base.GetScale3D();
	LocationX.Evaluate(Time, Location.X);
	LocationY.Evaluate(Time, Location.Y);
	LocationZ.Evaluate(Time, Location.Z);
	RotationX.Evaluate(Time, Roll);
	RotationY.Evaluate(Time, Pitch);
	RotationZ.Evaluate(Time, Yaw);
	ScaleX.Evaluate(Time, Scale.X);
	ScaleY.Evaluate(Time, Scale.Y);
	ScaleZ.Evaluate(Time, Scale.Z);
	// FRotator takes pitch, yaw, roll, so the roll held by RotationX goes last.
	return FTransform(FRotator(Pitch, Yaw, Roll), Location, Scale);
}

void UMovieSceneCameraCutSection::SetCameraBindingID(const FMovieSceneObjectBindingID& InCameraBindingID)
{
	Modify();
	CameraBindingID = InCameraBindingID;
}

UClass* UMovieSceneCameraCutTrack::GetSectionClass() const
{
	return UMovieSceneCameraCutSection::StaticClass();
}

UClass* UMovieSceneSpawnTrack::GetSectionClass() const
{
	return UMovieSceneSpawnSection::StaticClass();
}

UClass* UMovieScene3DTransformTrack::GetSectionClass() const
{
	return UMovieScene3DTransformSection::StaticClass();
}

UMovieSceneCameraCutSection*
UMovieSceneCameraCutTrack::AddNewCameraCut(const FMovieSceneObjectBindingID& CameraBindingID, FFrameNumber StartTime)
{
	// The cast relies on CreateNewSection building the class that GetSectionClass names, which for
	// this track is the camera cut section.
	UMovieSceneCameraCutSection* Section = static_cast<UMovieSceneCameraCutSection*>(CreateNewSection());
	if (!Section)
	{
		// Nothing has been changed at this point, because no existing cut has been shortened yet.
		return nullptr;
	}
	// The new cut runs until the next cut starts, or to the end of the playback range.
	TOptional<FFrameNumber> End;
	// Picks the earliest start strictly after StartTime; e.g. cuts starting at 0, 100 and 200 with
	// StartTime 150 give End 200.
	for (UMovieSceneSection* Existing : GetAllSections())
	{
		if (Existing->HasStartFrame() && Existing->GetInclusiveStartFrame() > StartTime &&
		    (!End.IsSet() || Existing->GetInclusiveStartFrame() < End.GetValue()))
		{
			End = Existing->GetInclusiveStartFrame();
		}
	}
	const UMovieScene* MovieScene = GetTypedOuter<UMovieScene>();
	if (!End.IsSet() && MovieScene && MovieScene->GetPlaybackRange().HasUpperBound())
	{
		// The raw upper bound value is taken whether that bound is inclusive or exclusive.
		End = MovieScene->GetPlaybackRange().GetUpperBoundValue();
	}
	if (!End.IsSet() || End.GetValue() <= StartTime)
	{
		// With no later cut and no playback end, or with an end at or before StartTime, the cut is
		// one frame long; e.g. playback ending at 120 with StartTime 150 gives [150, 151).
		End = StartTime + 1;
	}
	// A cut that was running at StartTime now ends there.
	for (UMovieSceneSection* Existing : GetAllSections())
	{
		// This runs before AddSection, so the new cut is not among the sections checked; a cut
		// [100, 200) with StartTime 150 becomes [100, 150), while a cut starting exactly at
		// StartTime is left as it is.
		if (Existing->GetRange().Contains(StartTime) &&
		    (!Existing->HasStartFrame() || Existing->GetInclusiveStartFrame() < StartTime))
		{
			Existing->SetEndFrame(TRangeBound<FFrameNumber>::Exclusive(StartTime));
		}
	}
	// The two-value range is inclusive at StartTime and exclusive at End.
	Section->SetRange(TRange<FFrameNumber>(StartTime, End.GetValue()));
	Section->SetCameraBindingID(CameraBindingID);
	AddSection(*Section);
	return Section;
}

struct FHostMovieSceneTracksReflection
{
	// Each Class call names a type in the package, and each chained Property exposes one of that
	// type's fields under the given name.
	static void Register(FHostPackageBuilder& Package)
	{
		Package.Class<UMovieSceneBoolSection>(TEXT("MovieSceneBoolSection"))
		    .Property(TEXT("BoolCurve"), &UMovieSceneBoolSection::BoolCurve);
		Package.Class<UMovieSceneSpawnSection>(TEXT("MovieSceneSpawnSection"));
		Package.Class<UMovieScene3DTransformSection>(TEXT("MovieScene3DTransformSection"))
		    .Property(TEXT("LocationX"), &UMovieScene3DTransformSection::LocationX)
		    .Property(TEXT("LocationY"), &UMovieScene3DTransformSection::LocationY)
		    .Property(TEXT("LocationZ"), &UMovieScene3DTransformSection::LocationZ)
		    .Property(TEXT("RotationX"), &UMovieScene3DTransformSection::RotationX)
		    .Property(TEXT("RotationY"), &UMovieScene3DTransformSection::RotationY)
		    .Property(TEXT("RotationZ"), &UMovieScene3DTransformSection::RotationZ)
		    .Property(TEXT("ScaleX"), &UMovieScene3DTransformSection::ScaleX)
		    .Property(TEXT("ScaleY"), &UMovieScene3DTransformSection::ScaleY)
		    .Property(TEXT("ScaleZ"), &UMovieScene3DTransformSection::ScaleZ);
		Package.Class<UMovieSceneCameraCutSection>(TEXT("MovieSceneCameraCutSection"))
		    .Property(TEXT("CameraBindingID"), &UMovieSceneCameraCutSection::CameraBindingID);
		Package.Class<UMovieSceneCameraCutTrack>(TEXT("MovieSceneCameraCutTrack"));
		Package.Class<UMovieSceneSpawnTrack>(TEXT("MovieSceneSpawnTrack"))
		    .Property(TEXT("ObjectGuid"), &UMovieSceneSpawnTrack::ObjectGuid);
		Package.Class<UMovieScene3DTransformTrack>(TEXT("MovieScene3DTransformTrack"));
	}
};

namespace
{
	// A namespace-scope object, constructed during static initialization, that pairs the package
	// path with Register.
	FHostTypeRegistration GRegisterMovieSceneTracksTypes(TEXT("/Script/MovieSceneTracks"),
	                                                     &FHostMovieSceneTracksReflection::Register);
} // namespace
