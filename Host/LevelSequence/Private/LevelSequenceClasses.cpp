// The level sequence classes in "/Script/LevelSequence".

#include "Host/HostReflection.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "LevelSequencePlayer.h"
#include "MovieScene.h"

struct FHostLevelSequenceReflection
{
	static void Register(FHostPackageBuilder& Package)
	{
		Package.Struct<FLevelSequenceBindingReference>(TEXT("LevelSequenceBindingReference"))
		    .Property(TEXT("ObjectId"), &FLevelSequenceBindingReference::ObjectId)
		    .Property(TEXT("ObjectPath"), &FLevelSequenceBindingReference::ObjectPath);
		Package.Class<ULevelSequence>(TEXT("LevelSequence"))
		    .Property(TEXT("MovieScene"), &ULevelSequence::MovieScene)
		    .Property(TEXT("BindingReferences"), &ULevelSequence::BindingReferences);
		Package.Class<ALevelSequenceActor>(TEXT("LevelSequenceActor"))
		    .Property(TEXT("LevelSequenceAsset"), &ALevelSequenceActor::LevelSequenceAsset, CPF_Edit);
		Package.Class<ULevelSequencePlayer>(TEXT("LevelSequencePlayer"));
	}
};

namespace
{
	FHostTypeRegistration GRegisterLevelSequenceTypes(TEXT("/Script/LevelSequence"),
	                                                  &FHostLevelSequenceReflection::Register);
} // namespace
