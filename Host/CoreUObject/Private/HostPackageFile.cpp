/*
 * Stores one package's objects as a JSON file and builds them again from one. Save gathers the
 * package's inners, drops transient and garbage subtrees and orders outers before inners. It then
 * writes one entry per object and sends references through a codec: in-file objects become their
 * list index and others their path. Load checks the size, version and object count, then works in
 * two passes. The first finds or constructs each object inside its outer. The second reads
 * properties, turning indices back into objects from the first pass, and PostLoad then runs on
 * every object. On any failure, objects this call constructed are marked as garbage.
 */
#include "HostPackageFile.h"

#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "HostPropertyJson.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	// Load rejects files whose version differs.
	constexpr int32 FileVersion = 1;
	/** Package files are small; anything bigger is not one of ours. */
	constexpr int64 MaxFileBytes = 64ll * 1024 * 1024;
	// Load refuses files listing more objects than this.
	constexpr int32 MaxObjects = 100000;
	/** The flags a file keeps; the others belong to the running session. */
	constexpr EObjectFlags SavedFlags = EObjectFlags(RF_Public | RF_Standalone | RF_Transactional);

	// Walks from the object up to the package, not including it. An object is left out when it, or
	// any outer below the package, is transient or garbage, so a transient object takes all its
	// inners with it.
	bool IsTransientHere(const UObject* Object, const UPackage* Package)
	{
		for (const UObject* Current = Object; Current && Current != Package; Current = Current->GetOuter())
		{
			if (Current->HasAnyFlags(RF_Transient) || Current->IsGarbage())
			{
				return true;
			}
		}
		return false;
	}

	// Besides empty and overlong names, rejects control characters and the characters that
	// separate parts of object paths.
	bool IsValidObjectName(const FString& Name)
	{
		if (Name.IsEmpty() || Name.Len() > 1024)
		{
			return false;
		}
		for (int32 Index = 0; Index < Name.Len(); ++Index)
		{
			const TCHAR C = Name[Index];
			if (C < 32 || C == TEXT('.') || C == TEXT(':') || C == TEXT('/') || C == TEXT('\\'))
			{
				return false;
			}
		}
		return true;
	}
} // namespace

bool FHostPackageFile::Save(UPackage* Package, const FString& Filename, FString& OutError)
{
	TArray<UObject*> Inners;
	GetObjectsWithOuter(Package, Inners, true);
	TArray<UObject*> Objects;
	for (UObject* Object : Inners)
	{
		if (!IsTransientHere(Object, Package))
		{
			Objects.Add(Object);
		}
	}
	// Outers before inners, so a reader can make each object inside one it already made.
	TArray<UObject*> Ordered;
	TMap<UObject*, int32> Indices;
	// Each pass adds objects whose outer is the package or already placed. With C inside B inside
	// A, listed as C, B, A, pass one places A, pass two B and pass three C, giving the indices 0,
	// 1, 2. The loop stops when a pass adds nothing, and unplaced objects are not written.
	while (Ordered.Num() < Objects.Num())
	{
		const int32 Before = Ordered.Num();
		for (UObject* Object : Objects)
		{
			if (!Indices.Contains(Object) && (Object->GetOuter() == Package || Indices.Contains(Object->GetOuter())))
			{
				Indices.Add(Object, Ordered.Num());
				Ordered.Add(Object);
			}
		}
		if (Ordered.Num() == Before)
		{
			break;
		}
	}

	FHostObjectRefCodec Refs;
	// Null and garbage references become JSON null, and objects of this file become their index.
	// Others become their path, except transient ones, which become null.
	Refs.Write = [&Indices](UObject* Object) -> TSharedPtr<FJsonValue>
	{
		if (!Object || Object->IsGarbage())
		{
			return MakeShared<FJsonValueNull>();
		}
		if (const int32* Index = Indices.Find(Object))
		{
			return MakeShared<FJsonValueNumber>(double(*Index));
		}
		// Objects of other packages are named by path; transient ones are not kept.
		return Object->HasAnyFlags(RF_Transient)
		           ? TSharedPtr<FJsonValue>(MakeShared<FJsonValueNull>())
		           : TSharedPtr<FJsonValue>(MakeShared<FJsonValueString>(Object->GetPathName()));
	};

	TArray<TSharedPtr<FJsonValue>> Entries;
	for (UObject* Object : Ordered)
	{
		TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("name"), Object->GetName());
		Entry->SetStringField(TEXT("class"), Object->GetClass()->GetPathName());
		// An outer is always placed before its inners, so this index is smaller than the object's
		// own, which Load requires.
		Entry->SetNumberField(TEXT("outer"),
		                      Object->GetOuter() == Package ? -1.0 : double(Indices[Object->GetOuter()]));
		// Only the SavedFlags bits are written, as a number.
		Entry->SetNumberField(TEXT("flags"), double(uint32(Object->GetFlags() & SavedFlags)));
		TSharedRef<FJsonObject> Properties = MakeShared<FJsonObject>();
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			// Transient properties, and those IsSaved rejects such as maps, are left out.
			if (!It->HasAnyPropertyFlags(CPF_Transient) && FHostPropertyJson::IsSaved(*It))
			{
				Properties->SetField(It->GetName(),
				                     FHostPropertyJson::Write(*It, It->ContainerPtrToValuePtr<void>(Object), Refs));
			}
		}
		Entry->SetObjectField(TEXT("properties"), Properties);
		Entries.Add(MakeShared<FJsonValueObject>(Entry));
	}
	TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetStringField(TEXT("package"), Package->GetName());
	Root->SetNumberField(TEXT("version"), FileVersion);
	Root->SetArrayField(TEXT("objects"), Entries);

	FString Text;
	if (!FJsonSerializer::Serialize(Root, TJsonWriterFactory<>::Create(&Text)))
	{
		OutError = TEXT("The package could not be written as JSON.");
		return false;
	}
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Filename), true);
	// A failed write must not leave a half-written package behind.
	const FString Temporary = Filename + TEXT(".saving");
	if (!FFileHelper::SaveStringToFile(Text, *Temporary, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM) ||
	    !IFileManager::Get().Move(*Filename, *Temporary, true))
	{
		// Runs after either a failed write or a failed move, so no partial temporary file stays
		// behind.
		IFileManager::Get().Delete(*Temporary);
		OutError = FString::Printf(TEXT("Could not write %s."), *Filename);
		return false;
	}
	return true;
}

UPackage* FHostPackageFile::Load(const FString& PackageName, const FString& Filename, FString& OutError)
{
	const int64 Size = IFileManager::Get().FileSize(*Filename);
	// A missing file reports a negative size and fails here along with oversized ones.
	if (Size < 0 || Size > MaxFileBytes)
	{
		OutError = FString::Printf(TEXT("%s is missing or too large to be a package."), *Filename);
		return nullptr;
	}
	FString Text;
	TSharedPtr<FJsonObject> Root;
	if (!FFileHelper::LoadFileToString(Text, *Filename) ||
	    !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) || !Root.IsValid())
	{
		OutError = FString::Printf(TEXT("%s is not a package file."), *Filename);
		return nullptr;
	}
	const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
	double Version = 0;
	if (!Root->TryGetNumberField(TEXT("version"), Version) || int32(Version) != FileVersion ||
	    !Root->TryGetArrayField(TEXT("objects"), Entries) || Entries->Num() > MaxObjects)
	{
		OutError = FString::Printf(TEXT("%s is not a package file of a version this editor reads."), *Filename);
		return nullptr;
	}

	// Checked before CreatePackage, which finds or makes the package, so that Fail marks the
	// package as garbage only when this call made it.
	const bool bNewPackage = FindPackage(nullptr, *PackageName) == nullptr;
	UPackage* Package = CreatePackage(*PackageName);
	TArray<UObject*> Made;
	TArray<UObject*> Created;
	// Only objects constructed here are marked as garbage; objects that were already in memory and
	// reused stay as they are.
	auto Fail = [&](const FString& Reason) -> UPackage*
	{
		OutError = FString::Printf(TEXT("%s: %s"), *Filename, *Reason);
		for (UObject* Object : Created)
		{
			Object->MarkAsGarbage();
		}
		if (bNewPackage)
		{
			Package->MarkAsGarbage();
		}
		return nullptr;
	};

	// First every object, each inside its outer, so that references between them can be set after.
	for (int32 Index = 0; Index < Entries->Num(); ++Index)
	{
		const TSharedPtr<FJsonObject> Entry =
		    (*Entries)[Index]->Type == EJson::Object ? (*Entries)[Index]->AsObject() : nullptr;
		FString Name, ClassPath;
		double OuterIndex = 0, Flags = 0;
		if (!Entry || !Entry->TryGetStringField(TEXT("name"), Name) ||
		    !Entry->TryGetStringField(TEXT("class"), ClassPath) ||
		    !Entry->TryGetNumberField(TEXT("outer"), OuterIndex) || !Entry->TryGetNumberField(TEXT("flags"), Flags))
		{
			return Fail(FString::Printf(TEXT("object %d is incomplete"), Index));
		}
		// The outer must be a whole number, either -1 or an earlier entry: at entry 3 only -1, 0,
		// 1 and 2 pass. This guarantees that Made holds the outer.
		if (!IsValidObjectName(Name) || OuterIndex != double(int32(OuterIndex)) || OuterIndex < -1 ||
		    OuterIndex >= Index)
		{
			return Fail(FString::Printf(TEXT("object %d has a bad name or outer"), Index));
		}
		UClass* Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *ClassPath));
		// The class must resolve and be concrete, and it may not be a class or package type, so a
		// file cannot create types or packages.
		if (!Class || Class->HasAnyClassFlags(CLASS_Abstract) || Class->IsChildOf(UClass::StaticClass()) ||
		    Class->IsChildOf(UPackage::StaticClass()))
		{
			return Fail(FString::Printf(TEXT("object %s has the class %s, which cannot be loaded"), *Name, *ClassPath));
		}
		UObject* Outer = OuterIndex < 0 ? static_cast<UObject*>(Package) : Made[int32(OuterIndex)];
		UObject* Object = StaticFindObject(nullptr, Outer, *Name, true);
		// An object already at this name is reused when its class matches, and its properties are
		// then overwritten below.
		if (Object && Object->GetClass() != Class)
		{
			return Fail(FString::Printf(TEXT("object %s is already there as another class"), *Name));
		}
		if (!Object)
		{
			// The file's flags are masked again, so a file cannot set session flags.
			const EObjectFlags Kept = EObjectFlags(uint32(Flags)) & SavedFlags;
			Object = StaticConstructObject(Class, Outer, FName(*Name), Kept);
			Created.Add(Object);
		}
		Made.Add(Object);
	}

	FHostObjectRefCodec Refs;
	// Null reads as null, and a number must be a whole index into Made. A string is loaded as a
	// path, and any other JSON type is an error.
	Refs.Read = [&Made](const TSharedPtr<FJsonValue>& Json, UObject*& Out, FString& Error)
	{
		Out = nullptr;
		if (Json->Type == EJson::Null)
		{
			return true;
		}
		if (Json->Type == EJson::Number)
		{
			const double Index = Json->AsNumber();
			if (Index < 0 || Index >= Made.Num() || Index != double(int32(Index)))
			{
				Error = TEXT("a reference to an object the file does not hold");
				return false;
			}
			Out = Made[int32(Index)];
			return true;
		}
		if (Json->Type == EJson::String)
		{
			// Another package's object: loaded when it is not in memory; a missing one stays null.
			Out = StaticLoadObject(UObject::StaticClass(), nullptr, *Json->AsString(), nullptr, LOAD_NoWarn);
			return true;
		}
		Error = TEXT("a reference that is neither an index nor a path");
		return false;
	};

	// The first pass confirmed that every entry is a JSON object. An entry without a properties
	// object keeps its current values.
	for (int32 Index = 0; Index < Made.Num(); ++Index)
	{
		const TSharedPtr<FJsonObject>* PropertiesField = nullptr;
		if (!(*Entries)[Index]->AsObject()->TryGetObjectField(TEXT("properties"), PropertiesField) ||
		    !PropertiesField->IsValid())
		{
			continue;
		}
		const TSharedPtr<FJsonObject>& Properties = *PropertiesField;
		UObject* Object = Made[Index];
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			// Properties absent from the JSON keep their values, and JSON keys that match no
			// property are ignored.
			const TSharedPtr<FJsonValue> Json = Properties->TryGetField(It->GetName());
			FString Error;
			if (Json.IsValid() && FHostPropertyJson::IsSaved(*It) &&
			    !FHostPropertyJson::Read(*It, It->ContainerPtrToValuePtr<void>(Object), Json, Refs, Error))
			{
				return Fail(FString::Printf(TEXT("%s.%s"), *Object->GetName(), *Error));
			}
		}
	}
	// Runs only after every object's properties are read, so each PostLoad sees its references
	// set. Reused objects get PostLoad too.
	for (UObject* Object : Made)
	{
		Object->PostLoad();
	}
	// The package now matches its file, so it is marked neither new nor dirty.
	Package->ClearPackageFlags(PKG_NewlyCreated);
	Package->SetDirtyFlag(false);
	return Package;
}
