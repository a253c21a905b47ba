// The movie scene's classes and structures in "/Script/MovieScene". Everything a sequence holds is
// reflected, so saving, duplicating and undo see all of it.

#include "Channels/MovieSceneBoolChannel.h"
#include "Channels/MovieSceneDoubleChannel.h"
#include "Host/HostReflection.h"
#include "MovieScene.h"
#include "MovieSceneObjectBindingID.h"
#include "MovieSceneSequence.h"
#include "MovieSceneSequencePlayer.h"

// Registers the channel structures, binding records and movie-scene classes with the package
// builder. Each Property pairs a reflected name with a member pointer, and UMovieScene's friend
// declaration lets these pointers reach its private members.
struct FHostMovieSceneReflection
{
	static void Register(FHostPackageBuilder& Package)
	{
		Package.Struct<FMovieSceneObjectBindingID>(TEXT("MovieSceneObjectBindingID"))
		    .Property(TEXT("Guid"), &FMovieSceneObjectBindingID::Guid)
		    .Property(TEXT("SequenceID"), &FMovieSceneObjectBindingID::SequenceID)
		    .Property(TEXT("ResolveParentIndex"), &FMovieSceneObjectBindingID::ResolveParentIndex);
		// InterpMode is stored as a raw uint8. Evaluate sends any value other than Linear,
		// Constant or None down the cubic path.
		Package.Struct<FMovieSceneDoubleValue>(TEXT("MovieSceneDoubleValue"))
		    .Property(TEXT("Value"), &FMovieSceneDoubleValue::Value)
		    .Property(TEXT("InterpMode"), &FMovieSceneDoubleValue::InterpMode);
		// Evaluate indexes Values with positions found in Times, so the two reflected arrays must
		// stay the same length.
		Package.Struct<FMovieSceneDoubleChannel>(TEXT("MovieSceneDoubleChannel"))
		    .Property(TEXT("Times"), &FMovieSceneDoubleChannel::Times)
		    .Property(TEXT("Values"), &FMovieSceneDoubleChannel::Values)
		    .Property(TEXT("DefaultValue"), &FMovieSceneDoubleChannel::DefaultValue)
		    .Property(TEXT("bHasDefaultValue"), &FMovieSceneDoubleChannel::bHasDefaultValue);
		Package.Struct<FMovieSceneBoolChannel>(TEXT("MovieSceneBoolChannel"))
		    .Property(TEXT("Times"), &FMovieSceneBoolChannel::Times)
		    .Property(TEXT("Values"), &FMovieSceneBoolChannel::Values)
		    .Property(TEXT("DefaultValue"), &FMovieSceneBoolChannel::DefaultValue)
		    .Property(TEXT("bHasDefaultValue"), &FMovieSceneBoolChannel::bHasDefaultValue);
		// The class is kept as a soft path and resolved only when GetPossessedObjectClass is
		// called.
		Package.Struct<FMovieScenePossessable>(TEXT("MovieScenePossessable"))
		    .Property(TEXT("Guid"), &FMovieScenePossessable::Guid)
		    .Property(TEXT("Name"), &FMovieScenePossessable::Name)
		    .Property(TEXT("PossessedObjectClass"), &FMovieScenePossessable::PossessedObjectClass)
		    .Property(TEXT("ParentGuid"), &FMovieScenePossessable::ParentGuid);
		// AddSpawnable renames the template into the movie scene, so this pointer refers to an
		// object inside the scene.
		Package.Struct<FMovieSceneSpawnable>(TEXT("MovieSceneSpawnable"))
		    .Property(TEXT("Guid"), &FMovieSceneSpawnable::Guid)
		    .Property(TEXT("Name"), &FMovieSceneSpawnable::Name)
		    .Property(TEXT("ObjectTemplate"), &FMovieSceneSpawnable::ObjectTemplate);
		Package.Struct<FMovieSceneBinding>(TEXT("MovieSceneBinding"))
		    .Property(TEXT("ObjectGuid"), &FMovieSceneBinding::ObjectGuid)
		    .Property(TEXT("BindingName"), &FMovieSceneBinding::BindingName)
		    .Property(TEXT("Tracks"), &FMovieSceneBinding::Tracks);

		// MakeTrack rejects abstract classes, so tracks can be made only from concrete subclasses
		// of the abstract track class registered below.
		Package.Class<UMovieSceneSignedObject>(TEXT("MovieSceneSignedObject"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("Signature"), &UMovieSceneSignedObject::Signature);
		Package.Class<UMovieSceneSequence>(TEXT("MovieSceneSequence")).Flags(CLASS_Abstract);
		// The section's channel proxy is not reflected; GetChannelProxy builds it again on first
		// use.
		Package.Class<UMovieSceneSection>(TEXT("MovieSceneSection"))
		    .Property(TEXT("SectionRange"), &UMovieSceneSection::SectionRange)
		    .Property(TEXT("bIsActive"), &UMovieSceneSection::bIsActive)
		    .Property(TEXT("RowIndex"), &UMovieSceneSection::RowIndex);
		Package.Class<UMovieSceneTrack>(TEXT("MovieSceneTrack"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("Sections"), &UMovieSceneTrack::Sections);
		// TrackView is left out, since GetTracks rebuilds it from Tracks on every call.
		Package.Class<UMovieScene>(TEXT("MovieScene"))
		    .Property(TEXT("TickResolution"), &UMovieScene::TickResolution)
		    .Property(TEXT("DisplayRate"), &UMovieScene::DisplayRate)
		    .Property(TEXT("PlaybackRange"), &UMovieScene::PlaybackRange)
		    .Property(TEXT("Possessables"), &UMovieScene::Possessables)
		    .Property(TEXT("Spawnables"), &UMovieScene::Spawnables)
		    .Property(TEXT("ObjectBindings"), &UMovieScene::ObjectBindings)
		    .Property(TEXT("Tracks"), &UMovieScene::Tracks)
		    .Property(TEXT("CameraCutTrack"), &UMovieScene::CameraCutTrack);
		// The player is marked transient. It keeps its sequence alive through AddReferencedObjects
		// rather than through a reflected property.
		Package.Class<UMovieSceneSequencePlayer>(TEXT("MovieSceneSequencePlayer")).Flags(CLASS_Transient);
	}
};

namespace
{
	// A namespace-scope object built with the package path and the Register function.
	FHostTypeRegistration GRegisterMovieSceneTypes(TEXT("/Script/MovieScene"), &FHostMovieSceneReflection::Register);
} // namespace
