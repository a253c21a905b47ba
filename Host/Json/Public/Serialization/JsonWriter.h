#pragma once

// A JSON writer that appends to a string, laid out by a print policy.
//
// Layout with the pretty policy: "{" or "[", then each member or element on its own line indented
// one tab deeper than its container, "," after every one but the last, then a line break and the
// closing bracket at the container's depth. Members are written `"key": value`. A nested object or
// array opens on its key's line. An empty object is "{}" and an empty array "[]". Nothing follows
// the last closing bracket. Numbers use "%.17g" (0.1 is 0.10000000000000001, whole numbers have
// no decimal point); NaN and infinities, which JSON cannot hold, are written as null. Strings escape
// `"` and `\`, write \b \f \n \r \t for those controls and \u00XX for the other controls below
// 0x20; everything else, non-ASCII included, is written as it is.

#include "CoreMinimal.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include <vector>

/** Text forms shared by every writer. */
struct JSON_API FJsonWriterText
{
	/** Appends a quoted, escaped string. */
	static void AppendString(FString& Out, const FString& Value);
	/** Appends a number in "%.17g" form (null when not finite). */
	static void AppendNumber(FString& Out, double Value);
	/** Appends an integer. */
	static void AppendInteger(FString& Out, int64 Value);
};

/** Writes JSON text into a string. Create it with TJsonWriterFactory. */
template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>> class TJsonWriter
{
public:
	TJsonWriter(FString* const InStream, int32 InInitialIndentLevel)
	    : Stream(InStream), InitialIndentLevel(InInitialIndentLevel)
	{
		check(Stream != nullptr);
	}
	virtual ~TJsonWriter() = default;

	/** A writer appending to *InStream; members start at InitialIndentLevel + 1 tabs. */
	static TSharedRef<TJsonWriter> Create(FString* const InStream, int32 InitialIndentLevel = 0)
	{
		return MakeShared<TJsonWriter>(InStream, InitialIndentLevel);
	}

	/** Current nesting depth, the initial indent included. */
	int32 GetIndentLevel() const { return InitialIndentLevel + int32(Scopes.size()); }

	void WriteObjectStart()
	{
		BeginValue(nullptr);
		*Stream += TEXT('{');
		Scopes.push_back({true, 0});
	}
	void WriteObjectStart(const FString& Identifier)
	{
		BeginValue(&Identifier);
		*Stream += TEXT('{');
		Scopes.push_back({true, 0});
	}
	void WriteObjectEnd() { EndScope(true, TEXT('}')); }

	void WriteArrayStart()
	{
		BeginValue(nullptr);
		*Stream += TEXT('[');
		Scopes.push_back({false, 0});
	}
	void WriteArrayStart(const FString& Identifier)
	{
		BeginValue(&Identifier);
		*Stream += TEXT('[');
		Scopes.push_back({false, 0});
	}
	void WriteArrayEnd() { EndScope(false, TEXT(']')); }

	// Members of an object.
	void WriteValue(const FString& Identifier, const FString& Value) { WriteString(&Identifier, Value); }
	void WriteValue(const FString& Identifier, const TCHAR* Value) { WriteString(&Identifier, FString(Value)); }
	void WriteValue(const FString& Identifier, bool Value) { WriteBool(&Identifier, Value); }
	void WriteValue(const FString& Identifier, double Value) { WriteNumber(&Identifier, Value); }
	void WriteValue(const FString& Identifier, float Value) { WriteNumber(&Identifier, double(Value)); }
	void WriteValue(const FString& Identifier, int32 Value) { WriteInteger(&Identifier, Value); }
	void WriteValue(const FString& Identifier, uint32 Value) { WriteInteger(&Identifier, Value); }
	void WriteValue(const FString& Identifier, int64 Value) { WriteInteger(&Identifier, Value); }
	void WriteNull(const FString& Identifier) { WriteLiteral(&Identifier, TEXT("null")); }

	// Elements of an array, or the single top-level value.
	void WriteValue(const FString& Value) { WriteString(nullptr, Value); }
	void WriteValue(const TCHAR* Value) { WriteString(nullptr, FString(Value)); }
	void WriteValue(bool Value) { WriteBool(nullptr, Value); }
	void WriteValue(double Value) { WriteNumber(nullptr, Value); }
	void WriteValue(float Value) { WriteNumber(nullptr, double(Value)); }
	void WriteValue(int32 Value) { WriteInteger(nullptr, Value); }
	void WriteValue(uint32 Value) { WriteInteger(nullptr, Value); }
	void WriteValue(int64 Value) { WriteInteger(nullptr, Value); }
	void WriteNull() { WriteLiteral(nullptr, TEXT("null")); }

	/** Finishes the text; true when every object and array was closed. Safe to call more than once. */
	bool Close() { return Scopes.empty(); }

private:
	struct FScope
	{
		bool bObject;
		int32 Count;
	};

	void BeginValue(const FString* Identifier)
	{
		if (Scopes.empty())
		{
			check(Identifier == nullptr);
			return;
		}
		FScope& Scope = Scopes.back();
		// A member needs a key and an element must not have one.
		check(Scope.bObject == (Identifier != nullptr));
		if (Scope.Count > 0)
		{
			*Stream += TEXT(',');
		}
		++Scope.Count;
		PrintPolicy::WriteLineTerminator(*Stream);
		PrintPolicy::WriteTabs(*Stream, GetIndentLevel());
		if (Identifier)
		{
			FJsonWriterText::AppendString(*Stream, *Identifier);
			*Stream += TEXT(':');
			PrintPolicy::WriteSpace(*Stream);
		}
	}

	void EndScope(bool bObject, TCHAR Bracket)
	{
		check(!Scopes.empty() && Scopes.back().bObject == bObject);
		const bool bHadContent = Scopes.back().Count > 0;
		Scopes.pop_back();
		if (bHadContent)
		{
			PrintPolicy::WriteLineTerminator(*Stream);
			PrintPolicy::WriteTabs(*Stream, GetIndentLevel());
		}
		*Stream += Bracket;
	}

	void WriteString(const FString* Identifier, const FString& Value)
	{
		BeginValue(Identifier);
		FJsonWriterText::AppendString(*Stream, Value);
	}
	void WriteBool(const FString* Identifier, bool Value)
	{
		WriteLiteral(Identifier, Value ? TEXT("true") : TEXT("false"));
	}
	void WriteNumber(const FString* Identifier, double Value)
	{
		BeginValue(Identifier);
		FJsonWriterText::AppendNumber(*Stream, Value);
	}
	void WriteInteger(const FString* Identifier, int64 Value)
	{
		BeginValue(Identifier);
		FJsonWriterText::AppendInteger(*Stream, Value);
	}
	void WriteLiteral(const FString* Identifier, const TCHAR* Literal)
	{
		BeginValue(Identifier);
		*Stream += Literal;
	}

	FString* Stream;
	int32 InitialIndentLevel;
	std::vector<FScope> Scopes;
};

/** Makes JSON writers; the default policy is the pretty one. */
template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>> class TJsonWriterFactory
{
public:
	/** A writer appending to *Stream. */
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const Stream, int32 InitialIndent = 0)
	{
		return TJsonWriter<CharType, PrintPolicy>::Create(Stream, InitialIndent);
	}
};
