// Writing a world's level back to a level file.

#include "Host/HostSampleLevel.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Dom/JsonObject.h"
#include "Engine/Level.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "Host/HostMaterials.h"
#include "Host/HostStaticMeshes.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Package.h"

namespace
{
	/** The members Host reads; everything else of an entry is kept as it was. */
	const TCHAR* const KnownFields[] = {TEXT("name"),     TEXT("class"),    TEXT("label"),     TEXT("folder"),
	                                    TEXT("tags"),     TEXT("location"), TEXT("rotation"),  TEXT("scale"),
	                                    TEXT("mesh"),     TEXT("color"),    TEXT("collision"), TEXT("fov"),
	                                    TEXT("instances")};

	// Wraps the values, in the order given, as one JSON number array; location, rotation, scale,
	// color and each instance position are written through it.
	TSharedPtr<FJsonValue> Numbers(std::initializer_list<double> Values)
	{
		TArray<TSharedPtr<FJsonValue>> Array;
		for (double Value : Values)
		{
			Array.Add(MakeShared<FJsonValueNumber>(Value));
		}
		return MakeShared<FJsonValueArray>(Array);
	}

	// Any failure (no base path, an unreadable file, text that is not a JSON object) gives an
	// empty object, so the save then holds only what the world has; a good base keeps its
	// top-level members other than the "name" and "actors" that Save sets.
	TSharedPtr<FJsonObject> ReadBase(const FString& BaseFilePath)
	{
		FString Text;
		TSharedPtr<FJsonObject> Root;
		if (BaseFilePath.IsEmpty() || !FFileHelper::LoadFileToString(Text, *BaseFilePath) ||
		    !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) || !Root.IsValid())
		{
			return MakeShared<FJsonObject>();
		}
		return Root;
	}

	/** The entries of the base file by actor name. */
	TMap<FString, TSharedPtr<FJsonObject>> BaseEntries(const FJsonObject& Root)
	{
		TMap<FString, TSharedPtr<FJsonObject>> Entries;
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		if (Root.TryGetArrayField(TEXT("actors"), Values))
		{
			for (const TSharedPtr<FJsonValue>& Value : *Values)
			{
				const TSharedPtr<FJsonObject>* Object = nullptr;
				FString Name;
				// Entries that are not objects or have no string "name" are skipped; when two
				// entries share a name, TMap::Add keeps the later one.
				if (Value.IsValid() && Value->TryGetObject(Object) && Object && Object->IsValid() &&
				    (*Object)->TryGetStringField(TEXT("name"), Name))
				{
					Entries.Add(Name, *Object);
				}
			}
		}
		return Entries;
	}

	/** The mesh fields of a static mesh actor; false when its mesh is not one a level file can name. */
	bool WriteMesh(const AStaticMeshActor& Actor, FJsonObject& Entry)
	{
		UStaticMeshComponent* Component = Actor.GetStaticMeshComponent();
		if (!Component)
		{
			return false;
		}
		UInstancedStaticMeshComponent* Instanced = nullptr;
		TArray<UInstancedStaticMeshComponent*> InstancedComponents;
		Actor.GetComponents(InstancedComponents);
		// The instanced component named Instances, when there is one, supplies the mesh, color,
		// collision and instance positions in place of the actor's own mesh component.
		for (UInstancedStaticMeshComponent* Candidate : InstancedComponents)
		{
			if (Candidate->GetFName() == FName(TEXT("Instances")))
			{
				Instanced = Candidate;
			}
		}
		UStaticMeshComponent* MeshComponent = Instanced ? Instanced : Component;
		UStaticMesh* Mesh = MeshComponent->GetStaticMesh();
		// Only a mesh that GetBasicShape returns for its own name is written; any other mesh makes
		// this return false, and Save then leaves the actor out of the file.
		if (!Mesh || FHostStaticMeshes::GetBasicShape(Mesh->GetName()) != Mesh)
		{
			return false;
		}
		Entry.SetStringField(TEXT("mesh"), Mesh->GetName());
		// Only the first override material's base color is written; without an override the entry
		// has no "color".
		if (MeshComponent->OverrideMaterials.Num() > 0 && MeshComponent->OverrideMaterials[0])
		{
			const FLinearColor Color = FHostMaterials::GetBaseColor(MeshComponent->OverrideMaterials[0]);
			Entry.SetField(TEXT("color"), Numbers({Color.R, Color.G, Color.B, Color.A}));
		}
		const FName Profile = MeshComponent->GetCollisionProfileName();
		// A custom set of responses has no name a level file could give back.
		if (Profile != FName(TEXT("Custom")) && !Profile.IsNone())
		{
			Entry.SetStringField(TEXT("collision"), Profile.ToString());
		}
		if (Instanced)
		{
			TArray<TSharedPtr<FJsonValue>> Locations;
			for (int32 Index = 0; Index < Instanced->GetInstanceCount(); ++Index)
			{
				FTransform Transform;
				// The false argument asks for local space, so instance positions stay relative to
				// the actor, whose own transform is written separately; instance rotation and
				// scale are not written.
				Instanced->GetInstanceTransform(Index, Transform, false);
				const FVector Location = Transform.GetLocation();
				Locations.Add(Numbers({Location.X, Location.Y, Location.Z}));
			}
			Entry.SetArrayField(TEXT("instances"), Locations);
		}
		return true;
	}

	/** One actor's entry, starting from the base file's entry of the same name; null when not written. */
	TSharedPtr<FJsonObject> WriteActor(const AActor& Actor, const TSharedPtr<FJsonObject>& Base)
	{
		// Copying the base entry and then removing every known field keeps members that Host does
		// not read, while a field the actor no longer has, such as cleared tags or folder, cannot
		// survive from the base.
		TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		if (Base.IsValid())
		{
			for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Base->Values)
			{
				Entry->SetField(Field.Key, Field.Value);
			}
			for (const TCHAR* Known : KnownFields)
			{
				Entry->RemoveField(Known);
			}
		}
		Entry->SetStringField(TEXT("name"), Actor.GetName());
		// An exact class match; Save has already dropped every other class, so anything that is
		// not a camera here is a plain static mesh actor, which makes the static_casts below
		// valid.
		const bool bCamera = Actor.GetClass() == ACameraActor::StaticClass();
		Entry->SetStringField(TEXT("class"), bCamera ? TEXT("CameraActor") : TEXT("StaticMeshActor"));
		Entry->SetStringField(TEXT("label"), Actor.GetActorLabel());
		if (!Actor.GetFolderPath().IsNone())
		{
			Entry->SetStringField(TEXT("folder"), Actor.GetFolderPath().ToString());
		}
		if (Actor.Tags.Num() > 0)
		{
			TArray<TSharedPtr<FJsonValue>> Tags;
			for (const FName& Tag : Actor.Tags)
			{
				Tags.Add(MakeShared<FJsonValueString>(Tag.ToString()));
			}
			Entry->SetArrayField(TEXT("tags"), Tags);
		}
		const FVector Location = Actor.GetActorLocation();
		const FRotator Rotation = Actor.GetActorRotation();
		const FVector Scale = Actor.GetActorScale3D();
		Entry->SetField(TEXT("location"), Numbers({Location.X, Location.Y, Location.Z}));
		Entry->SetField(TEXT("rotation"), Numbers({Rotation.Pitch, Rotation.Yaw, Rotation.Roll}));
		Entry->SetField(TEXT("scale"), Numbers({Scale.X, Scale.Y, Scale.Z}));
		if (bCamera)
		{
			if (const UCameraComponent* Camera = static_cast<const ACameraActor&>(Actor).GetCameraComponent())
			{
				Entry->SetNumberField(TEXT("fov"), Camera->FieldOfView);
			}
		}
		else if (!WriteMesh(static_cast<const AStaticMeshActor&>(Actor), *Entry))
		{
			// A null entry tells Save to drop this actor from the file.
			return nullptr;
		}
		return Entry;
	}
} // namespace

bool FHostSampleLevel::Save(UWorld* World, const FString& FilePath, const FString& BaseFilePath, FString* OutError)
{
	// Sets OutError only when the caller gave one, and always yields false so each failure can
	// return it directly.
	auto Fail = [OutError](const FString& Reason)
	{
		if (OutError)
		{
			*OutError = Reason;
		}
		return false;
	};
	if (!World || !World->PersistentLevel)
	{
		return Fail(TEXT("no world"));
	}
	const TSharedPtr<FJsonObject> Root = ReadBase(BaseFilePath);
	const TMap<FString, TSharedPtr<FJsonObject>> Entries = BaseEntries(*Root);

	TArray<TSharedPtr<FJsonValue>> Actors;
	// Only the persistent level is written; actors in other levels of the world are not.
	for (AActor* Actor : World->PersistentLevel->Actors)
	{
		// Invalid, dying and transient actors never reach the file.
		if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || Actor->HasAnyFlags(RF_Transient))
		{
			continue;
		}
		const UClass* Class = Actor->GetClass();
		if (Class != AStaticMeshActor::StaticClass() && Class != ACameraActor::StaticClass())
		{
			continue;
		}
		// Base entries are matched by the actor's object name, not its label, which is the "name"
		// WriteActor writes back.
		const TSharedPtr<FJsonObject>* Base = Entries.Find(Actor->GetName());
		if (const TSharedPtr<FJsonObject> Entry = WriteActor(*Actor, Base ? *Base : nullptr))
		{
			Actors.Add(MakeShared<FJsonValueObject>(Entry));
		}
	}
	// A base file keeps its own level name; a new file is named after its base file name, e.g.
	// Lobby for Maps/Lobby.json.
	if (!Root->HasField(TEXT("name")))
	{
		Root->SetStringField(TEXT("name"), FPaths::GetBaseFilename(FilePath));
	}
	// The array is rebuilt from the world, so base entries with no matching actor are dropped.
	Root->SetArrayField(TEXT("actors"), Actors);

	FString Text;
	if (!FJsonSerializer::Serialize(Root.ToSharedRef(), TJsonWriterFactory<>::Create(&Text)))
	{
		return Fail(TEXT("the level could not be written as JSON"));
	}
	// Written beside the file and moved over it, so that a failed write keeps the saved level.
	const FString Temporary = FilePath + TEXT(".saving");
	// Creates the folder tree first, so saving an untitled level into a Maps folder that does not
	// exist yet still works.
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(FilePath), true);
	// Move replaces an existing file; when either step fails, the temporary file is deleted and
	// the old level file stays as it was.
	if (!FFileHelper::SaveStringToFile(Text, *Temporary, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM) ||
	    !IFileManager::Get().Move(*FilePath, *Temporary, true))
	{
		IFileManager::Get().Delete(*Temporary);
		return Fail(FString::Printf(TEXT("cannot write %s"), *FilePath));
	}
	// The package is marked clean only after the file is in place.
	World->GetOutermost()->SetDirtyFlag(false);
	return true;
}
