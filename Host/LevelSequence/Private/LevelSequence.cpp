#include "LevelSequence.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "MovieScene.h"
#include "UObject/UObjectGlobals.h"

ULevelSequence::~ULevelSequence() = default;

void ULevelSequence::Initialize()
{
	MovieScene = NewObject<UMovieScene>(this, NAME_None, RF_Transactional);
	MovieScene->SetTickResolutionDirectly(FFrameRate(24000, 1));
	MovieScene->SetDisplayRate(FFrameRate(30, 1));
	BindingReferences.Reset();
}

void ULevelSequence::BindPossessableObject(const FGuid& ObjectId, UObject& PossessedObject, UObject* Context)
{
	UWorld* World = Context ? Context->GetWorld() : nullptr;
	if (!World || !PossessedObject.IsIn(World))
	{
		return;
	}
	Modify();
	FLevelSequenceBindingReference Reference;
	Reference.ObjectId = ObjectId;
	// Relative to the world, so the binding finds the actor again in a reloaded or renamed level.
	Reference.ObjectPath = PossessedObject.GetPathName(World);
	BindingReferences.Add(Reference);
}

bool ULevelSequence::CanPossessObject(UObject& Object, UObject* InPlaybackContext) const
{
	return Object.IsA(AActor::StaticClass());
}

void ULevelSequence::LocateBoundObjects(const FGuid& ObjectId, UObject* Context, TArray<UObject*>& OutObjects) const
{
	UWorld* World = Context ? Context->GetWorld() : nullptr;
	if (!World)
	{
		return;
	}
	for (const FLevelSequenceBindingReference& Reference : BindingReferences)
	{
		if (Reference.ObjectId != ObjectId)
		{
			continue;
		}
		UObject* Found = StaticFindObject(UObject::StaticClass(), World, *Reference.ObjectPath);
		if (IsValid(Found) && !OutObjects.Contains(Found))
		{
			OutObjects.Add(Found);
		}
	}
}

void ULevelSequence::UnbindPossessableObjects(const FGuid& ObjectId)
{
	Modify();
	BindingReferences.RemoveAll([&ObjectId](const FLevelSequenceBindingReference& R)
	                            { return R.ObjectId == ObjectId; });
}
