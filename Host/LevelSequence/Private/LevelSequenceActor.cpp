#include "LevelSequenceActor.h"

#include "LevelSequence.h"
#include "LevelSequencePlayer.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

ALevelSequenceActor::ALevelSequenceActor() = default;
ALevelSequenceActor::~ALevelSequenceActor() = default;

void ALevelSequenceActor::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	Collector.AddReferencedObject(static_cast<ALevelSequenceActor*>(InThis)->SequencePlayer);
}

ULevelSequence* ALevelSequenceActor::GetSequence() const
{
	if (LevelSequenceAsset.IsNull())
	{
		return nullptr;
	}
	return Cast<ULevelSequence>(LevelSequenceAsset.TryLoad());
}

void ALevelSequenceActor::SetSequence(ULevelSequence* InSequence)
{
	Modify();
	LevelSequenceAsset = InSequence ? FSoftObjectPath(InSequence) : FSoftObjectPath();
	if (SequencePlayer)
	{
		SequencePlayer->Initialize(InSequence, GetWorld(), PlaybackSettings);
	}
}

ULevelSequencePlayer* ALevelSequenceActor::GetSequencePlayer() const
{
	if (!SequencePlayer)
	{
		ALevelSequenceActor* This = const_cast<ALevelSequenceActor*>(this);
		SequencePlayer = NewObject<ULevelSequencePlayer>(This, NAME_None, RF_Transient);
		SequencePlayer->Initialize(GetSequence(), GetWorld(), PlaybackSettings);
	}
	return SequencePlayer;
}
