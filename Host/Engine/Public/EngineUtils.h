#pragma once

// Iterating a world's actors.

#include "CoreMinimal.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

/**
 * The actors of a world that are a T (subclasses included), in level order, without actors that are
 * being destroyed. The list is taken when the iterator is made, so destroying the current actor
 * while iterating is safe.
 */
template <class T> class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, UClass* InClass = T::StaticClass())
	{
		if (!InWorld || !InWorld->PersistentLevel)
		{
			return;
		}
		for (AActor* Actor : InWorld->PersistentLevel->Actors)
		{
			if (IsValid(Actor) && !Actor->IsActorBeingDestroyed() && Actor->IsA(InClass))
			{
				Actors.Add(static_cast<T*>(Actor));
			}
		}
		SkipInvalid();
	}

	explicit operator bool() const { return Index < Actors.Num(); }
	T* operator*() const { return Actors[Index]; }
	T* operator->() const { return Actors[Index]; }
	TActorIterator& operator++()
	{
		++Index;
		SkipInvalid();
		return *this;
	}

private:
	/** Actors destroyed since the list was taken are passed over. */
	void SkipInvalid()
	{
		while (Index < Actors.Num() && (!IsValid(Actors[Index]) || Actors[Index]->IsActorBeingDestroyed()))
		{
			++Index;
		}
	}

	TArray<T*> Actors;
	int32 Index = 0;
};

/** Range-for over the actors of a world that are a T. */
template <class T> class TActorRange
{
public:
	explicit TActorRange(const UWorld* InWorld)
	{
		for (TActorIterator<T> It(InWorld); It; ++It)
		{
			Actors.Add(*It);
		}
	}
	T** begin() { return Actors.GetData(); }
	T** end() { return Actors.GetData() + Actors.Num(); }

private:
	TArray<T*> Actors;
};
