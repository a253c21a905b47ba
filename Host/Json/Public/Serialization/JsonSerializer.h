#pragma once

// Reads JSON text into values and writes values as JSON text.
//
// Reading is strict JSON: one value with optional white space around it; no comments, trailing
// commas, single quotes, NaN or leading zeros. \uXXXX escapes are decoded, surrogate pairs into one
// character; a lone surrogate is an error. Duplicate keys keep the last value. Nesting deeper than
// 512 levels is refused.

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"

/** Turns JSON text into values and values into JSON text. */
class JSON_API FJsonSerializer
{
public:
	/** Reads an object; fails when the text is not one JSON object. */
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonObject>& OutObject)
	{
		TSharedPtr<FJsonValue> Value;
		if (!ParseInto(Reader, Value, EJson::Object))
		{
			return false;
		}
		OutObject = Value->AsObject();
		return true;
	}

	/** Reads an array; fails when the text is not one JSON array. */
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray)
	{
		TSharedPtr<FJsonValue> Value;
		if (!ParseInto(Reader, Value, EJson::Array))
		{
			return false;
		}
		OutArray = Value->AsArray();
		return true;
	}

	/** Reads any one JSON value. */
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonValue>& OutValue)
	{
		return ParseInto(Reader, OutValue, EJson::None);
	}

	/** Writes an object; closes the writer unless told not to. */
	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedRef<FJsonObject>& Object,
	                      const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteObject(*Writer, nullptr, Object.Get());
		return bCloseWriter ? Writer->Close() : true;
	}

	/** Writes an array. */
	template <class CharType, class PrintPolicy>
	static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array,
	                      const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteArray(*Writer, nullptr, Array);
		return bCloseWriter ? Writer->Close() : true;
	}

	/** Writes one value, as a member named Identifier when inside an object (pass "" otherwise). */
	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonValue>& Value, const FString& Identifier,
	                      const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteValue(*Writer, Identifier.IsEmpty() ? nullptr : &Identifier, Value);
		return bCloseWriter ? Writer->Close() : true;
	}

private:
	/** Parses the whole text; RequiredType None accepts any value. */
	static bool ParseText(const FString& Text, EJson RequiredType, TSharedPtr<FJsonValue>& OutValue, FString& OutError);

	template <class CharType>
	static bool ParseInto(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonValue>& OutValue,
	                      EJson RequiredType)
	{
		FString Error;
		TSharedPtr<FJsonValue> Value;
		const bool bOk = ParseText(Reader->GetSource(), RequiredType, Value, Error);
		Reader->SetErrorMessage(Error);
		if (bOk)
		{
			OutValue = Value;
		}
		return bOk;
	}

	template <class WriterType>
	static void WriteObject(WriterType& Writer, const FString* Identifier, const FJsonObject& Object)
	{
		if (Identifier)
		{
			Writer.WriteObjectStart(*Identifier);
		}
		else
		{
			Writer.WriteObjectStart();
		}
		for (const auto& Pair : Object.Values)
		{
			WriteValue(Writer, &Pair.Key, Pair.Value);
		}
		Writer.WriteObjectEnd();
	}

	template <class WriterType>
	static void WriteArray(WriterType& Writer, const FString* Identifier, const TArray<TSharedPtr<FJsonValue>>& Array)
	{
		if (Identifier)
		{
			Writer.WriteArrayStart(*Identifier);
		}
		else
		{
			Writer.WriteArrayStart();
		}
		for (const TSharedPtr<FJsonValue>& Element : Array)
		{
			WriteValue(Writer, nullptr, Element);
		}
		Writer.WriteArrayEnd();
	}

	template <class WriterType>
	static void WriteValue(WriterType& Writer, const FString* Identifier, const TSharedPtr<FJsonValue>& Value)
	{
		const EJson Type = Value.IsValid() ? Value->Type : EJson::Null;
		switch (Type)
		{
		case EJson::String:
			Identifier ? Writer.WriteValue(*Identifier, Value->AsString()) : Writer.WriteValue(Value->AsString());
			break;
		case EJson::Number:
			Identifier ? Writer.WriteValue(*Identifier, Value->AsNumber()) : Writer.WriteValue(Value->AsNumber());
			break;
		case EJson::Boolean:
			Identifier ? Writer.WriteValue(*Identifier, Value->AsBool()) : Writer.WriteValue(Value->AsBool());
			break;
		case EJson::Array:
			WriteArray(Writer, Identifier, Value->AsArray());
			break;
		case EJson::Object:
			if (Value->AsObject().IsValid())
			{
				WriteObject(Writer, Identifier, *Value->AsObject());
				break;
			}
			[[fallthrough]];
		default:
			Identifier ? Writer.WriteNull(*Identifier) : Writer.WriteNull();
			break;
		}
	}
};
