#pragma once

// Reflected property values as JSON, for package files: numbers, bools, strings, names and texts as
// themselves, enumerators by name, structures as objects of their properties, arrays as arrays, soft
// paths as text, and object references through the caller's codec (an index inside the package, or
// a path outside it).

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"
#include "UObject/UnrealType.h"

#include <functional>

/** Reference codecs of one package file. */
struct FHostObjectRefCodec
{
	std::function<TSharedPtr<FJsonValue>(UObject*)> Write;
	/** False with an error for a reference that names nothing the file may point at. */
	std::function<bool(const TSharedPtr<FJsonValue>&, UObject*&, FString&)> Read;
};

/** Reading and writing property values. */
struct FHostPropertyJson
{
	static TSharedPtr<FJsonValue> Write(const FProperty* Property, const void* Value, const FHostObjectRefCodec& Refs);
	/** Sets Value from Json; false with the reason when the JSON does not fit the property. */
	static bool Read(const FProperty* Property, void* Value, const TSharedPtr<FJsonValue>& Json,
	                 const FHostObjectRefCodec& Refs, FString& OutError);
	/** Whether the property kind is one that files hold (maps are not). */
	static bool IsSaved(const FProperty* Property);
};
