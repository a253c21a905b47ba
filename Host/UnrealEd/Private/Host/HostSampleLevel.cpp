/*
 * Reads a JSON level file into a list of actor descriptions, checking every field, then spawns
 * static mesh and camera actors from them into a world. ReadLevel checks the whole file before
 * anything is spawned, so a bad entry leaves the world untouched. Load adds the actors after
 * checking that their names are free in the persistent level, while Open destroys the level's
 * existing actors first. Both clear the package's dirty flag afterwards.
 */
#include "Host/HostSampleLevel.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Dom/JsonObject.h"
#include "Editor.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Host/HostMaterials.h"
#include "Host/HostStaticMeshes.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/Package.h"

namespace
{
	/** One actor of the file, checked before anything is spawned. */
	struct FLevelActor
	{
		// Required and unique within a file; it becomes the spawned actor's object name.
		FString Name;
		// Set for class "CameraActor"; any other accepted actor is a StaticMeshActor.
		bool bCamera = false;
		FString Label;
		FString Folder;
		TArray<FString> Tags;
		FVector Location = FVector::ZeroVector;
		FRotator Rotation = FRotator::ZeroRotator;
		FVector Scale = FVector::OneVector;
		// Never null for a mesh actor once ReadActor succeeds; cameras leave it null.
		UStaticMesh* Mesh = nullptr;
		// A color material is applied only when "color" held exactly four numbers.
		bool bHasColor = false;
		FLinearColor Color = FLinearColor::White;
		FString Collision;
		// A value of zero or less keeps the camera's field of view as spawned.
		double Fov = 0.0;
		/** Locations of the instances of an instanced mesh, relative to the actor. */
		TArray<FVector> Instances;
	};

	/** Most instances one actor of a level file may hold. */
	constexpr int32 MaxInstances = 4096;

	bool ReadInstances(const FJsonObject& Object, TArray<FVector>& Out, FString& Error)
	{
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		// A missing "instances" field is allowed and means the mesh is not instanced.
		if (!Object.TryGetArrayField(TEXT("instances"), Values))
		{
			return true;
		}
		// The size limit is checked before any entry is read, so an oversized array fails at once.
		if (Values->Num() > MaxInstances)
		{
			Error = FString::Printf(TEXT("\"instances\" holds more than %d entries"), MaxInstances);
			return false;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Values)
		{
			const TArray<TSharedPtr<FJsonValue>>* Numbers = nullptr;
			double X = 0, Y = 0, Z = 0;
			// Each entry must be an array of exactly three numbers; any bad entry rejects the
			// whole actor.
			if (!Value.IsValid() || !Value->TryGetArray(Numbers) || Numbers->Num() != 3 ||
			    !(*Numbers)[0]->TryGetNumber(X) || !(*Numbers)[1]->TryGetNumber(Y) || !(*Numbers)[2]->TryGetNumber(Z))
			{
				Error = TEXT("\"instances\" must hold locations of three numbers");
				return false;
			}
			Out.Add(FVector(X, Y, Z));
		}
		return true;
	}

	bool ReadNumbers(const FJsonObject& Object, const TCHAR* Field, int32 Count, TArray<double>& Out, FString& Error)
	{
		// Out is emptied first, so callers tell an absent field from a present one by Out.Num(); a
		// missing "rotation", for example, leaves the rotation at zero.
		Out.Empty();
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		if (!Object.TryGetArrayField(Field, Values))
		{
			return true;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Values)
		{
			double Number = 0.0;
			if (!Value.IsValid() || !Value->TryGetNumber(Number))
			{
				Error = FString::Printf(TEXT("\"%s\" must hold numbers"), Field);
				return false;
			}
			Out.Add(Number);
		}
		// The count is checked after reading, so a "location" of [1, 2] fails with "must hold 3
		// numbers".
		if (Out.Num() != Count)
		{
			Error = FString::Printf(TEXT("\"%s\" must hold %d numbers"), Field, Count);
			return false;
		}
		return true;
	}

	bool ReadActor(const FJsonObject& Object, FLevelActor& Actor, FString& Error)
	{
		FString Class;
		if (!Object.TryGetStringField(TEXT("name"), Actor.Name) || Actor.Name.IsEmpty())
		{
			Error = TEXT("an actor has no name");
			return false;
		}
		// A missing "class" leaves Class empty, which is then rejected as an unknown class.
		Object.TryGetStringField(TEXT("class"), Class);
		if (Class == TEXT("CameraActor"))
		{
			Actor.bCamera = true;
		}
		else if (Class != TEXT("StaticMeshActor"))
		{
			Error = FString::Printf(TEXT("%s: unknown class \"%s\""), *Actor.Name, *Class);
			return false;
		}
		// Optional fields keep their defaults when they are missing or of the wrong type.
		Object.TryGetStringField(TEXT("label"), Actor.Label);
		Object.TryGetStringField(TEXT("folder"), Actor.Folder);
		Object.TryGetStringArrayField(TEXT("tags"), Actor.Tags);
		Object.TryGetStringField(TEXT("collision"), Actor.Collision);
		Object.TryGetNumberField(TEXT("fov"), Actor.Fov);

		TArray<double> Numbers;
		FString FieldError;
		if (!ReadNumbers(Object, TEXT("location"), 3, Numbers, FieldError))
		{
			Error = Actor.Name + TEXT(": ") + FieldError;
			return false;
		}
		if (Numbers.Num() == 3)
		{
			Actor.Location = FVector(Numbers[0], Numbers[1], Numbers[2]);
		}
		if (!ReadNumbers(Object, TEXT("rotation"), 3, Numbers, FieldError))
		{
			Error = Actor.Name + TEXT(": ") + FieldError;
			return false;
		}
		if (Numbers.Num() == 3)
		{
			Actor.Rotation = FRotator(Numbers[0], Numbers[1], Numbers[2]);
		}
		if (!ReadNumbers(Object, TEXT("scale"), 3, Numbers, FieldError))
		{
			Error = Actor.Name + TEXT(": ") + FieldError;
			return false;
		}
		if (Numbers.Num() == 3)
		{
			Actor.Scale = FVector(Numbers[0], Numbers[1], Numbers[2]);
		}
		if (!ReadNumbers(Object, TEXT("color"), 4, Numbers, FieldError))
		{
			Error = Actor.Name + TEXT(": ") + FieldError;
			return false;
		}
		if (Numbers.Num() == 4)
		{
			Actor.bHasColor = true;
			Actor.Color = FLinearColor(float(Numbers[0]), float(Numbers[1]), float(Numbers[2]), float(Numbers[3]));
		}

		if (!Actor.bCamera)
		{
			FString MeshName;
			Object.TryGetStringField(TEXT("mesh"), MeshName);
			// A mesh is required for a mesh actor; an empty or missing name is reported as an
			// unknown mesh.
			Actor.Mesh = MeshName.IsEmpty() ? nullptr : FHostStaticMeshes::GetBasicShape(MeshName);
			if (!Actor.Mesh)
			{
				Error = FString::Printf(TEXT("%s: unknown mesh \"%s\""), *Actor.Name, *MeshName);
				return false;
			}
			// Instances are read only for mesh actors, so a camera's "instances" field is ignored.
			if (!ReadInstances(Object, Actor.Instances, FieldError))
			{
				Error = Actor.Name + TEXT(": ") + FieldError;
				return false;
			}
		}
		return true;
	}

	void SpawnActor(UWorld& World, const FLevelActor& Actor)
	{
		FActorSpawnParameters Parameters;
		// The name comes from the file; Load checks it against the level beforehand, and Open
		// empties the level first.
		Parameters.Name = FName(*Actor.Name);
		const FTransform Transform(Actor.Rotation, Actor.Location, Actor.Scale);
		AActor* Spawned = nullptr;
		if (Actor.bCamera)
		{
			ACameraActor* Camera = World.SpawnActor<ACameraActor>(ACameraActor::StaticClass(), Transform, Parameters);
			if (Camera && Actor.Fov > 0.0)
			{
				Camera->GetCameraComponent()->SetFieldOfView(float(Actor.Fov));
			}
			Spawned = Camera;
		}
		else
		{
			AStaticMeshActor* MeshActor =
			    World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), Transform, Parameters);
			if (MeshActor)
			{
				UStaticMeshComponent* Component = MeshActor->GetStaticMeshComponent();
				if (Actor.Instances.Num() > 0)
				{
					// An instanced mesh: the instances carry the mesh, the actor's own component none.
					UInstancedStaticMeshComponent* Instanced =
					    NewObject<UInstancedStaticMeshComponent>(MeshActor, FName(TEXT("Instances")));
					// Attached under the actor's own component, so the instances follow the
					// actor's transform and their locations stay relative to it.
					Instanced->SetupAttachment(Component);
					Instanced->RegisterComponent();
					for (const FVector& Location : Actor.Instances)
					{
						Instanced->AddInstance(FTransform(Location));
					}
					Component = Instanced;
				}
				// When there are instances, Component is the instanced one, so the mesh, color and
				// collision all go to it and the actor's own component gets none.
				Component->SetStaticMesh(Actor.Mesh);
				if (Actor.bHasColor)
				{
					Component->SetMaterial(0, FHostMaterials::MakeColorMaterial(MeshActor, Actor.Color));
				}
				if (!Actor.Collision.IsEmpty())
				{
					// The profile name is passed on as written in the file; it is not checked
					// here.
					Component->SetCollisionProfileName(FName(*Actor.Collision));
				}
			}
			Spawned = MeshActor;
		}
		// A spawn that returned null is skipped without an error, and the load still reports
		// success.
		if (!Spawned)
		{
			return;
		}
		if (!Actor.Label.IsEmpty())
		{
			Spawned->SetActorLabel(Actor.Label);
		}
		if (!Actor.Folder.IsEmpty())
		{
			Spawned->SetFolderPath(FName(*Actor.Folder));
		}
		for (const FString& Tag : Actor.Tags)
		{
			Spawned->Tags.Add(FName(*Tag));
		}
	}
} // namespace

FString FHostSampleLevel::GetDefaultPath()
{
	// The folder comes from the HOST_SAMPLE_LEVEL_DIR define, and FString's operator/ joins it
	// with the file name using a path separator.
	return FString(TEXT(HOST_SAMPLE_LEVEL_DIR)) / TEXT("OstraSample.json");
}

namespace
{
	/** Reads and checks a whole level file; nothing is spawned. */
	bool ReadLevel(const FString& FilePath, TArray<FLevelActor>& OutActors, FString& OutError)
	{
		FString Text;
		if (!FFileHelper::LoadFileToString(Text, *FilePath))
		{
			OutError = FString::Printf(TEXT("cannot read %s"), *FilePath);
			return false;
		}
		TSharedPtr<FJsonObject> Root;
		// The file's root must be a JSON object; a top-level array fails here.
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) || !Root.IsValid())
		{
			OutError = FString::Printf(TEXT("%s is not a JSON object"), *FilePath);
			return false;
		}
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		if (!Root->TryGetArrayField(TEXT("actors"), Values))
		{
			OutError = TEXT("the level has no \"actors\" array");
			return false;
		}
		// Catches duplicate names within the file; Load checks against the world separately.
		TSet<FString> Names;
		for (const TSharedPtr<FJsonValue>& Value : *Values)
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			if (!Value.IsValid() || !Value->TryGetObject(Object) || !Object || !Object->IsValid())
			{
				OutError = TEXT("an actor entry is not an object");
				return false;
			}
			FLevelActor Actor;
			if (!ReadActor(**Object, Actor, OutError))
			{
				return false;
			}
			// The first repeated name stops the read, and the error names it.
			if (Names.Contains(Actor.Name))
			{
				OutError = FString::Printf(TEXT("the actor name %s is used twice"), *Actor.Name);
				return false;
			}
			Names.Add(Actor.Name);
			OutActors.Add(Actor);
		}
		return true;
	}

	// OutError is optional and written only when given; the result is always false so callers can
	// return it directly.
	bool Fail(FString* OutError, const FString& Reason)
	{
		if (OutError)
		{
			*OutError = Reason;
		}
		return false;
	}
} // namespace

bool FHostSampleLevel::Load(UWorld* World, const FString& FilePath, FString* OutError)
{
	if (!World)
	{
		return Fail(OutError, TEXT("no world"));
	}
	TArray<FLevelActor> Actors;
	FString Error;
	if (!ReadLevel(FilePath, Actors, Error))
	{
		return Fail(OutError, Error);
	}
	for (const FLevelActor& Actor : Actors)
	{
		// Every name is checked before any actor is spawned, so a clash leaves the world
		// unchanged.
		if (StaticFindObject(nullptr, World->PersistentLevel.Get(), *Actor.Name))
		{
			return Fail(OutError, FString::Printf(TEXT("the actor name %s is used twice"), *Actor.Name));
		}
	}
	for (const FLevelActor& Actor : Actors)
	{
		SpawnActor(*World, Actor);
	}
	// A level that was just loaded has no unsaved changes.
	World->GetOutermost()->SetDirtyFlag(false);
	return true;
}

bool FHostSampleLevel::Open(UWorld* World, const FString& FilePath, FString* OutError)
{
	if (!World || !World->PersistentLevel)
	{
		return Fail(OutError, TEXT("no world"));
	}
	TArray<FLevelActor> Actors;
	FString Error;
	if (!ReadLevel(FilePath, Actors, Error))
	{
		return Fail(OutError, Error);
	}
	ULevel* Level = World->PersistentLevel;
	// A copy is iterated so that destroying actors cannot disturb the loop over the level's own
	// array.
	const TArray<TObjectPtr<AActor>> Previous = Level->Actors;
	for (AActor* Actor : Previous)
	{
		if (IsValid(Actor))
		{
			World->DestroyActor(Actor, false, false);
			// The destroyed actor keeps its object until the next collection: it gives its name up
			// to the level's new actors.
			Actor->Rename(nullptr);
		}
	}
	// Emptied so that only the actors read from the file remain in the level's list.
	Level->Actors.Empty();
	for (const FLevelActor& Actor : Actors)
	{
		SpawnActor(*World, Actor);
	}
	// No name check is needed here: the level has been emptied and the old actors gave up their
	// names through Rename.
	World->GetOutermost()->SetDirtyFlag(false);
	return true;
}

bool FHostSampleLevel::LoadIntoEditorWorld(FString* OutError)
{
	// Opened as a template: saving it writes a copy into the project, never the shipped file.
	return OpenInEditor(GetDefaultPath(), true, OutError);
}
