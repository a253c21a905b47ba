#include "Capture/Rendering/OstraMarkerSequences.h"

#include "Channels/MovieSceneDoubleChannel.h"
#include "CineCameraComponent.h"
#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"
#include "LevelSequence.h"
#include "MovieScene.h"
#include "MoviePipelineQueue.h"
#include "MovieSceneObjectBindingID.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Sections/MovieSceneSpawnSection.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "Tracks/MovieSceneSpawnTrack.h"
#include "UObject/Package.h"

#include <cmath>

const TCHAR* const FOstraMarkerSequences::TempFolder = TEXT("/Game/OstraPlugin/Temp/");

FString FOstraMarkerSequences::MakeSequenceName(const TCHAR* Prefix, const FString& MarkerName)
{
	FString Safe = MarkerName.IsEmpty() ? FString(TEXT("Marker")) : MarkerName;
	for (int32 Index = 0; Index < Safe.Len(); ++Index)
	{
		const TCHAR C = Safe[Index];
		if (!FChar::IsAlnum(C) && C != TEXT('_') && C != TEXT('-'))
		{
			Safe[Index] = TEXT('_');
		}
	}
	return FString::Printf(TEXT("%s_%s_%s"), Prefix, *Safe, *FGuid::NewGuid().ToString(EGuidFormats::Short));
}

ULevelSequence* FOstraMarkerSequences::CreateSequence(const FString& Name)
{
	UPackage* Package = CreatePackage(*(FString(TempFolder) + Name));
	if (!Package)
	{
		return nullptr;
	}
	ULevelSequence* Sequence =
	    NewObject<ULevelSequence>(Package, FName(*Name), RF_Public | RF_Standalone | RF_Transactional);
	if (Sequence)
	{
		Sequence->Initialize();
	}
	return Sequence;
}

void FOstraMarkerSequences::SetOneFramePlaybackRange(UMovieScene& MovieScene)
{
	const FFrameRate Tick = MovieScene.GetTickResolution();
	const FFrameRate Display = MovieScene.GetDisplayRate();
	int32 Length = 1;
	if (!(Tick == Display))
	{
		const double Ticks = double(Tick.Numerator) * double(Display.Denominator) /
		                     (double(Tick.Denominator) * double(Display.Numerator));
		Length = int32(FMath::Clamp(std::floor(Ticks), double(MIN_int32), double(MAX_int32)));
	}
	MovieScene.SetPlaybackRange(TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(Length)), true);
}

void FOstraMarkerSequences::CopyCameraSettings(const UCineCameraComponent& From, UCineCameraComponent& To)
{
	To.Filmback = From.Filmback;
	To.FocusSettings = From.FocusSettings;
	To.CurrentFocalLength = From.CurrentFocalLength;
	To.CurrentAperture = From.CurrentAperture;
}

bool FOstraMarkerSequences::IsTemporary(const UObject* Object)
{
	return Object && Object->GetOutermost()->GetName().StartsWith(TempFolder, ESearchCase::IgnoreCase);
}

bool FOstraMarkerSequences::HoldsOnlyPluginJobs(const UMoviePipelineQueue& Queue)
{
	for (const UMoviePipelineExecutorJob* Job : Queue.GetJobs())
	{
		// The video renders register their jobs; the photo and panorama jobs render a temporary sequence.
		const bool bTemporary =
		    Job && Job->Sequence.GetLongPackageName().StartsWith(TempFolder, ESearchCase::IgnoreCase);
		if (!bTemporary && !FOstraMoviePipelineExecutorUtils::IsPluginJob(Job))
		{
			return false;
		}
	}
	return true;
}

void FOstraMarkerSequences::ReleasePackages(const TArray<UObject*>& Packages)
{
	for (UObject* Package : Packages)
	{
		// A render that used the shipped preset as it is holds the preset's package too; releasing that would
		// unload the preset from under the next render.
		if (!IsTemporary(Package))
		{
			continue;
		}
		Package->ClearFlags(RF_Standalone);
		Package->MarkAsGarbage();
		if (UPackage* AsPackage = Cast<UPackage>(Package))
		{
			AsPackage->SetDirtyFlag(false);
		}
	}
}

bool FOstraMarkerSequences::AddStillCameraTracks(UMovieScene& MovieScene, const FGuid& Binding, const FVector& Location,
                                                 const FRotator& Rotation)
{
	if (UMovieSceneSpawnTrack* SpawnTrack = MovieScene.AddTrack<UMovieSceneSpawnTrack>(Binding))
	{
		if (UMovieSceneSpawnSection* Section = Cast<UMovieSceneSpawnSection>(SpawnTrack->CreateNewSection()))
		{
			Section->SetRange(TRange<FFrameNumber>::All());
			Section->GetChannel().SetDefault(true);
			SpawnTrack->AddSection(*Section);
		}
	}
	if (UMovieScene3DTransformTrack* TransformTrack = MovieScene.AddTrack<UMovieScene3DTransformTrack>(Binding))
	{
		if (UMovieSceneSection* Section = TransformTrack->CreateNewSection())
		{
			Section->SetRange(TRange<FFrameNumber>::All());
			TArrayView<FMovieSceneDoubleChannel*> Channels =
			    Section->GetChannelProxy().GetChannels<FMovieSceneDoubleChannel>();
			if (Channels.Num() >= 6)
			{
				const double Defaults[6] = {Location.X,    Location.Y,     Location.Z,
				                            Rotation.Roll, Rotation.Pitch, Rotation.Yaw};
				for (int32 Index = 0; Index < 6; ++Index)
				{
					Channels[Index]->SetDefault(Defaults[Index]);
				}
			}
			TransformTrack->AddSection(*Section);
		}
	}
	UMovieSceneCameraCutTrack* CutTrack =
	    Cast<UMovieSceneCameraCutTrack>(MovieScene.AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass()));
	if (!CutTrack)
	{
		return false;
	}
	if (UMovieSceneCameraCutSection* Cut = Cast<UMovieSceneCameraCutSection>(CutTrack->CreateNewSection()))
	{
		Cut->SetRange(MovieScene.GetPlaybackRange());
		Cut->SetCameraBindingID(UE::MovieScene::FRelativeObjectBindingID(Binding));
		CutTrack->AddSection(*Cut);
	}
	return true;
}
