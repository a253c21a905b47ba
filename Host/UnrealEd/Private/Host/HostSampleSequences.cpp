/*
 * Reads the "sequences" array of a level file into plain records, checking every name, number and
 * range, and later builds from each record a level sequence asset and a sequence actor in a world.
 * Read must run before Place: it replaces the level name and the records kept in FData, and Place
 * walks those records. Each camera becomes a spawnable cine camera with a spawn track and a
 * transform track keyed linearly, and each cut becomes a camera cut section bound to that camera.
 * Place reuses a sequence already loaded under /Game/<level>/<name> rather than building it again.
 */
#include "Host/HostSampleSequences.h"

#include "CineCameraActor.h"
#include "Dom/JsonObject.h"
#include "Engine/World.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "MovieScene.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Sections/MovieSceneSpawnSection.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "Tracks/MovieSceneSpawnTrack.h"
#include "UObject/Package.h"

namespace
{
	// Upper bound of a sequence's "frames"; each key and cut must lie within that count.
	constexpr int32 MaxFrames = 100000;

	// Frame is in display frames; Values keep the file's order x, y, z, pitch, yaw, roll.
	struct FSampleKey
	{
		int32 Frame = 0;
		double Values[6] = {};
	};
	struct FSampleCamera
	{
		FString Name;
		// Kept when the file has no "focal_length".
		float FocalLength = 35.0f;
		TArray<FSampleKey> Keys;
	};
	struct FSampleCut
	{
		FString Camera;
		// A cut covers the frames [Start, End); ReadSequence requires End > Start.
		int32 Start = 0;
		int32 End = 0;
	};
	struct FSampleSequence
	{
		FString Name, Label, Folder;
		int32 Fps = 24;
		int32 Frames = 0;
		TArray<FSampleCamera> Cameras;
		TArray<FSampleCut> Cuts;
	};

	// Allows 1 to 64 letters, digits, '_' and '-'; these names go into package paths and object
	// names in Place, so no '/' or '.' can appear in them.
	bool IsPlainName(const FString& Name)
	{
		if (Name.IsEmpty() || Name.Len() > 64)
		{
			return false;
		}
		for (int32 Index = 0; Index < Name.Len(); ++Index)
		{
			const TCHAR C = Name[Index];
			if (!FChar::IsAlnum(C) && C != TEXT('_') && C != TEXT('-'))
			{
				return false;
			}
		}
		return true;
	}

	bool ReadInt(const FJsonObject& Object, const TCHAR* Field, int32 Min, int32 Max, int32& Out)
	{
		double Value = 0;
		// Rejects a missing field, a fraction and anything outside [Min, Max]; with Min 1 and Max
		// 240, 24 passes, while 0 and 24.5 fail.
		if (!Object.TryGetNumberField(Field, Value) || Value != double(int64(Value)) || Value < Min || Value > Max)
		{
			return false;
		}
		Out = int32(Value);
		return true;
	}

	bool ReadCamera(const FJsonObject& Object, int32 Frames, FSampleCamera& Camera, FString& Error)
	{
		double Focal = 35.0;
		const TArray<TSharedPtr<FJsonValue>>* Keys = nullptr;
		if (!Object.TryGetStringField(TEXT("name"), Camera.Name) || !IsPlainName(Camera.Name) ||
		    !Object.TryGetArrayField(TEXT("keys"), Keys) || Keys->IsEmpty())
		{
			Error = TEXT("a sequence camera needs a plain \"name\" and \"keys\"");
			return false;
		}
		// The field is optional; when present it must lie in [4, 1000].
		if (Object.TryGetNumberField(TEXT("focal_length"), Focal) && (Focal < 4.0 || Focal > 1000.0))
		{
			Error = FString::Printf(TEXT("the camera %s has a focal length out of range"), *Camera.Name);
			return false;
		}
		Camera.FocalLength = float(Focal);
		for (const TSharedPtr<FJsonValue>& Key : *Keys)
		{
			const TArray<TSharedPtr<FJsonValue>>* Numbers = nullptr;
			if (!Key->TryGetArray(Numbers) || Numbers->Num() != 7)
			{
				Error = FString::Printf(TEXT("a key of the camera %s is not [frame, x, y, z, pitch, yaw, roll]"),
				                        *Camera.Name);
				return false;
			}
			FSampleKey Parsed;
			double Frame = 0;
			// A key may sit on Frames itself, the end of the playback range; with Frames 120,
			// frame 120 passes while 120.5 and -1 fail.
			if (!(*Numbers)[0]->TryGetNumber(Frame) || Frame < 0 || Frame > Frames || Frame != double(int32(Frame)))
			{
				Error = FString::Printf(TEXT("a key of the camera %s is outside the sequence"), *Camera.Name);
				return false;
			}
			Parsed.Frame = int32(Frame);
			for (int32 Index = 0; Index < 6; ++Index)
			{
				// Index + 1 skips the frame number; NaN and infinities are rejected.
				if (!(*Numbers)[Index + 1]->TryGetNumber(Parsed.Values[Index]) ||
				    !FMath::IsFinite(Parsed.Values[Index]))
				{
					Error = FString::Printf(TEXT("a key of the camera %s holds a value that is not a number"),
					                        *Camera.Name);
					return false;
				}
			}
			Camera.Keys.Add(Parsed);
		}
		return true;
	}

	bool ReadSequence(const FJsonObject& Object, FSampleSequence& Sequence, FString& Error)
	{
		const TArray<TSharedPtr<FJsonValue>>* Cameras = nullptr;
		const TArray<TSharedPtr<FJsonValue>>* Cuts = nullptr;
		if (!Object.TryGetStringField(TEXT("name"), Sequence.Name) || !IsPlainName(Sequence.Name) ||
		    !ReadInt(Object, TEXT("fps"), 1, 240, Sequence.Fps) ||
		    !ReadInt(Object, TEXT("frames"), 1, MaxFrames, Sequence.Frames) ||
		    !Object.TryGetArrayField(TEXT("cameras"), Cameras) || !Object.TryGetArrayField(TEXT("cuts"), Cuts))
		{
			Error = TEXT("a sequence needs a plain \"name\", \"fps\", \"frames\", \"cameras\" and \"cuts\"");
			return false;
		}
		// The label falls back to the sequence name, the folder to none.
		Sequence.Label = Object.HasField(TEXT("label")) ? Object.GetStringField(TEXT("label")) : Sequence.Name;
		Sequence.Folder = Object.HasField(TEXT("folder")) ? Object.GetStringField(TEXT("folder")) : FString();
		for (const TSharedPtr<FJsonValue>& Value : *Cameras)
		{
			FSampleCamera Camera;
			// The fallback text only fills an Error still empty, so a message set by ReadCamera is
			// kept.
			if (Value->Type != EJson::Object || !ReadCamera(*Value->AsObject(), Sequence.Frames, Camera, Error))
			{
				Error = Error.IsEmpty() ? FString(TEXT("a sequence camera is not an object")) : Error;
				return false;
			}
			Sequence.Cameras.Add(Camera);
		}
		for (const TSharedPtr<FJsonValue>& Value : *Cuts)
		{
			FSampleCut Cut;
			const TSharedPtr<FJsonObject> CutObject = Value->Type == EJson::Object ? Value->AsObject() : nullptr;
			// The || chain runs in order, so Cut.Start is already read when it sets the lower
			// bound of "end"; with Frames 120, start 0 and end 120 pass, start 50 and end 50 fail.
			// The camera must be one of this sequence's, which is why cameras are read first.
			if (!CutObject || !CutObject->TryGetStringField(TEXT("camera"), Cut.Camera) ||
			    !ReadInt(*CutObject, TEXT("start"), 0, Sequence.Frames, Cut.Start) ||
			    !ReadInt(*CutObject, TEXT("end"), Cut.Start + 1, Sequence.Frames, Cut.End) ||
			    !Sequence.Cameras.ContainsByPredicate([&Cut](const FSampleCamera& C) { return C.Name == Cut.Camera; }))
			{
				Error = FString::Printf(TEXT("a cut of the sequence %s is not a camera's [start, end) inside it"),
				                        *Sequence.Name);
				return false;
			}
			Sequence.Cuts.Add(Cut);
		}
		return true;
	}

	ULevelSequence* MakeSequence(const FSampleSequence& Sample, const FString& PackageName)
	{
		UPackage* Package = CreatePackage(*PackageName);
		ULevelSequence* Sequence =
		    NewObject<ULevelSequence>(Package, FName(*Sample.Name), RF_Public | RF_Standalone | RF_Transactional);
		Sequence->Initialize();
		UMovieScene* MovieScene = Sequence->GetMovieScene();
		MovieScene->SetDisplayRate(FFrameRate(Sample.Fps, 1));
		// Converts a display frame to the movie scene's tick resolution, rounding down; at 24 fps
		// with 24000 ticks a second, frame 12 would become tick 12000.
		auto ToTicks = [MovieScene](int32 Frame)
		{
			return FFrameRate::TransformTime(FFrameTime(Frame), MovieScene->GetDisplayRate(),
			                                 MovieScene->GetTickResolution())
			    .FloorToFrame();
		};
		// Playback covers the ticks [0, Frames).
		MovieScene->SetPlaybackRange(TRange<FFrameNumber>(FFrameNumber(0), ToTicks(Sample.Frames)));

		TMap<FString, FGuid> Bindings;
		for (const FSampleCamera& Camera : Sample.Cameras)
		{
			// The camera template is owned by the movie scene, and AddSpawnable returns the
			// binding GUID that the tracks and cuts below refer to.
			ACineCameraActor* Template = NewObject<ACineCameraActor>(MovieScene, FName(*Camera.Name));
			Template->GetCineCameraComponent()->SetCurrentFocalLength(Camera.FocalLength);
			const FGuid Guid = MovieScene->AddSpawnable(Camera.Name, *Template);
			Bindings.Add(Camera.Name, Guid);

			UMovieSceneSpawnTrack* SpawnTrack = MovieScene->AddTrack<UMovieSceneSpawnTrack>(Guid);
			SpawnTrack->SetObjectId(Guid);
			UMovieSceneSection* Spawn = SpawnTrack->CreateNewSection();
			// A spawn section of unbounded range keeps the camera spawned for the whole sequence.
			Spawn->SetRange(TRange<FFrameNumber>::All());
			SpawnTrack->AddSection(*Spawn);

			UMovieScene3DTransformTrack* Move = MovieScene->AddTrack<UMovieScene3DTransformTrack>(Guid);
			UMovieSceneSection* Section = Move->CreateNewSection();
			Section->SetRange(TRange<FFrameNumber>::All());
			TArrayView<FMovieSceneDoubleChannel*> Channels =
			    Section->GetChannelProxy().GetChannels<FMovieSceneDoubleChannel>();
			// Keys are [x, y, z, pitch, yaw, roll]; the channels hold location, then roll, pitch and yaw.
			const int32 ChannelOfValue[6] = {0, 1, 2, 4, 5, 3};
			for (const FSampleKey& Key : Camera.Keys)
			{
				for (int32 Index = 0; Index < 6; ++Index)
				{
					// Each value goes to its channel at the key's tick, so playback interpolates
					// linearly between keys.
					Channels[ChannelOfValue[Index]]->AddLinearKey(ToTicks(Key.Frame), Key.Values[Index]);
				}
			}
			Move->AddSection(*Section);
		}
		UMovieSceneTrack* CutTrack = MovieScene->AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass());
		for (const FSampleCut& Cut : Sample.Cuts)
		{
			UMovieSceneCameraCutSection* Section =
			    NewObject<UMovieSceneCameraCutSection>(CutTrack, NAME_None, RF_Transactional);
			Section->SetRange(TRange<FFrameNumber>(ToTicks(Cut.Start), ToTicks(Cut.End)));
			// The lookup finds the camera because ReadSequence checked each cut's camera; with two
			// cameras of one name, Bindings holds the later GUID.
			Section->SetCameraBindingID(UE::MovieScene::FRelativeObjectBindingID(Bindings[Cut.Camera]));
			CutTrack->AddSection(*Section);
		}
		// Made from the level file, so there is nothing to save.
		Package->SetDirtyFlag(false);
		return Sequence;
	}
} // namespace

struct FHostSampleSequences::FData
{
	FString LevelName;
	TArray<FSampleSequence> Sequences;
};

FHostSampleSequences::FHostSampleSequences() : Data(MakeUnique<FData>()) {}
FHostSampleSequences::~FHostSampleSequences() = default;
FHostSampleSequences::FHostSampleSequences(FHostSampleSequences&&) = default;
FHostSampleSequences& FHostSampleSequences::operator=(FHostSampleSequences&&) = default;

bool FHostSampleSequences::Read(const FJsonObject& Root, const FString& LevelName, FString& OutError)
{
	// A level name that is not plain falls back to "Level"; records from an earlier Read are
	// dropped before anything is parsed.
	Data->LevelName = IsPlainName(LevelName) ? LevelName : FString(TEXT("Level"));
	Data->Sequences.Reset();
	const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
	// No "sequences" field is a success that leaves no sequences.
	if (!Root.HasField(TEXT("sequences")))
	{
		return true;
	}
	if (!Root.TryGetArrayField(TEXT("sequences"), Values))
	{
		OutError = TEXT("\"sequences\" is not an array");
		return false;
	}
	for (const TSharedPtr<FJsonValue>& Value : *Values)
	{
		FSampleSequence Sequence;
		// On failure, the sequences read before the bad entry stay stored.
		if (Value->Type != EJson::Object || !ReadSequence(*Value->AsObject(), Sequence, OutError))
		{
			OutError = OutError.IsEmpty() ? FString(TEXT("a sequence entry is not an object")) : OutError;
			return false;
		}
		Data->Sequences.Add(Sequence);
	}
	return true;
}

void FHostSampleSequences::Place(UWorld& World) const
{
	for (const FSampleSequence& Sample : Data->Sequences)
	{
		// E.g. level Lobby and sequence Intro give package /Game/Lobby/Intro and object path
		// /Game/Lobby/Intro.Intro.
		const FString PackageName = FString::Printf(TEXT("/Game/%s/%s"), *Data->LevelName, *Sample.Name);
		ULevelSequence* Sequence =
		    FindObject<ULevelSequence>(nullptr, *FString::Printf(TEXT("%s.%s"), *PackageName, *Sample.Name));
		if (!Sequence)
		{
			Sequence = MakeSequence(Sample, PackageName);
		}
		// A new actor is spawned on every call, even when the asset already existed, so calling
		// Place twice gives two actors per sequence; a failed spawn skips that sequence.
		ALevelSequenceActor* Actor = World.SpawnActor<ALevelSequenceActor>();
		if (!Actor)
		{
			continue;
		}
		Actor->SetActorLabel(Sample.Label, false);
		if (!Sample.Folder.IsEmpty())
		{
			Actor->SetFolderPath(FName(*Sample.Folder));
		}
		Actor->SetSequence(Sequence);
	}
}
