/*
 * Parses JSON text into an FJsonValue tree with a strict recursive-descent parser. FJsonParser
 * moves a single cursor, Pos, through the text, and ParseValue dispatches on the next character to
 * the object, array, string, literal and number readers. Each reader returns false up the chain at
 * the first failure, and Fail records only that first message with its line and column. ParseText
 * runs one parser over the whole string, requires that only whitespace follows the value, and can
 * also require a top-level kind.
 */
#include "Serialization/JsonSerializer.h"

#include "JsonNumberText.h"

namespace
{
	// Each '{' or '[' adds one level. The top-level container is level 1, so 512 nested arrays
	// parse and the 513th fails with "nesting too deep" before the parser recurses further.
	constexpr int32 MaxDepth = 512;

	/** A strict recursive-descent JSON parser over TCHAR text. */
	class FJsonParser
	{
	public:
		FJsonParser(const TCHAR* InText, int32 InLen) : Text(InText), Len(InLen) {}

		bool ParseDocument(TSharedPtr<FJsonValue>& OutValue)
		{
			SkipWhiteSpace();
			if (!ParseValue(OutValue, 0))
			{
				return false;
			}
			SkipWhiteSpace();
			if (Pos != Len)
			{
				return Fail(TEXT("unexpected text after the value"));
			}
			return true;
		}

		/** "Line L, column C: message" for the first error. */
		FString GetError() const { return Error; }

	private:
		bool Fail(const TCHAR* Message)
		{
			if (Error.IsEmpty())
			{
				int32 Line = 1;
				int32 Column = 1;
				for (int32 Index = 0; Index < Pos && Index < Len; ++Index)
				{
					if (Text[Index] == TEXT('\n'))
					{
						++Line;
						Column = 1;
					}
					else
					{
						++Column;
					}
				}
				Error = FString::Printf(TEXT("Line %d, column %d: %s"), Line, Column, Message);
			}
			return false;
		}

		// Only the four whitespace characters JSON allows; any other character stops the skip.
		void SkipWhiteSpace()
		{
			while (Pos < Len && (Text[Pos] == TEXT(' ') || Text[Pos] == TEXT('\t') || Text[Pos] == TEXT('\n') ||
			                     Text[Pos] == TEXT('\r')))
			{
				++Pos;
			}
		}

		// Pos moves only on a full match, so a failed try leaves the cursor for the next literal
		// or for Scan. "tru" at the end of the text falls through to "expected a value".
		bool ConsumeLiteral(const TCHAR* Literal)
		{
			int32 Index = 0;
			for (; Literal[Index]; ++Index)
			{
				if (Pos + Index >= Len || Text[Pos + Index] != Literal[Index])
				{
					return false;
				}
			}
			Pos += Index;
			return true;
		}

		// Containers receive Depth + 1. Strings and literals are tried before numbers; a lone "-"
		// scans as 0 and fails.
		bool ParseValue(TSharedPtr<FJsonValue>& OutValue, int32 Depth)
		{
			if (Pos >= Len)
			{
				return Fail(TEXT("unexpected end of text"));
			}
			const TCHAR C = Text[Pos];
			if (C == TEXT('{'))
			{
				return ParseObject(OutValue, Depth + 1);
			}
			if (C == TEXT('['))
			{
				return ParseArray(OutValue, Depth + 1);
			}
			if (C == TEXT('"'))
			{
				FString String;
				if (!ParseString(String))
				{
					return false;
				}
				OutValue = MakeShared<FJsonValueString>(String);
				return true;
			}
			if (ConsumeLiteral(TEXT("true")))
			{
				OutValue = MakeShared<FJsonValueBoolean>(true);
				return true;
			}
			if (ConsumeLiteral(TEXT("false")))
			{
				OutValue = MakeShared<FJsonValueBoolean>(false);
				return true;
			}
			if (ConsumeLiteral(TEXT("null")))
			{
				OutValue = MakeShared<FJsonValueNull>();
				return true;
			}
			const int32 NumberLen = JsonNumberText::Scan(Text + Pos, Len - Pos);
			if (NumberLen > 0)
			{
				OutValue = MakeShared<FJsonValueNumber>(JsonNumberText::ToDouble(Text + Pos, NumberLen));
				Pos += NumberLen;
				return true;
			}
			return Fail(TEXT("expected a value"));
		}

		// The caller guarantees that Text[Pos] is '{'. A repeated name goes through SetField, so
		// {"a":1,"a":2} keeps one member holding 2.
		bool ParseObject(TSharedPtr<FJsonValue>& OutValue, int32 Depth)
		{
			if (Depth > MaxDepth)
			{
				return Fail(TEXT("nesting too deep"));
			}
			++Pos; // {
			TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
			SkipWhiteSpace();
			if (Pos < Len && Text[Pos] == TEXT('}'))
			{
				++Pos;
				OutValue = MakeShared<FJsonValueObject>(Object);
				return true;
			}
			for (;;)
			{
				// After a comma the loop expects a name again, so {"a":1,} fails with "expected a
				// member name".
				SkipWhiteSpace();
				if (Pos >= Len || Text[Pos] != TEXT('"'))
				{
					return Fail(TEXT("expected a member name"));
				}
				FString Key;
				if (!ParseString(Key))
				{
					return false;
				}
				SkipWhiteSpace();
				if (Pos >= Len || Text[Pos] != TEXT(':'))
				{
					return Fail(TEXT("expected ':'"));
				}
				++Pos;
				SkipWhiteSpace();
				TSharedPtr<FJsonValue> Member;
				// Members parse at the object's own Depth; only a nested container adds a level.
				if (!ParseValue(Member, Depth))
				{
					return false;
				}
				Object->SetField(Key, Member);
				SkipWhiteSpace();
				if (Pos < Len && Text[Pos] == TEXT(','))
				{
					++Pos;
					continue;
				}
				if (Pos < Len && Text[Pos] == TEXT('}'))
				{
					++Pos;
					OutValue = MakeShared<FJsonValueObject>(Object);
					return true;
				}
				return Fail(TEXT("expected ',' or '}'"));
			}
		}

		// The caller guarantees that Text[Pos] is '['. A trailing comma, as in "[1,]", reaches
		// ParseValue at ']' and fails with "expected a value".
		bool ParseArray(TSharedPtr<FJsonValue>& OutValue, int32 Depth)
		{
			if (Depth > MaxDepth)
			{
				return Fail(TEXT("nesting too deep"));
			}
			++Pos; // [
			TArray<TSharedPtr<FJsonValue>> Elements;
			SkipWhiteSpace();
			if (Pos < Len && Text[Pos] == TEXT(']'))
			{
				++Pos;
				OutValue = MakeShared<FJsonValueArray>(Elements);
				return true;
			}
			for (;;)
			{
				SkipWhiteSpace();
				TSharedPtr<FJsonValue> Element;
				if (!ParseValue(Element, Depth))
				{
					return false;
				}
				Elements.Add(Element);
				SkipWhiteSpace();
				if (Pos < Len && Text[Pos] == TEXT(','))
				{
					++Pos;
					continue;
				}
				if (Pos < Len && Text[Pos] == TEXT(']'))
				{
					++Pos;
					OutValue = MakeShared<FJsonValueArray>(Elements);
					return true;
				}
				return Fail(TEXT("expected ',' or ']'"));
			}
		}

		// Reads exactly four hex digits in either case: "00e9" gives 0xE9. On a bad digit, Pos
		// steps back so the error column points at that digit.
		bool ParseHex4(uint32& OutCode)
		{
			OutCode = 0;
			for (int32 Index = 0; Index < 4; ++Index)
			{
				if (Pos >= Len)
				{
					return Fail(TEXT("unexpected end of text in \\u escape"));
				}
				const TCHAR C = Text[Pos++];
				uint32 Digit;
				if (C >= TEXT('0') && C <= TEXT('9'))
				{
					Digit = C - TEXT('0');
				}
				else if (C >= TEXT('a') && C <= TEXT('f'))
				{
					Digit = C - TEXT('a') + 10;
				}
				else if (C >= TEXT('A') && C <= TEXT('F'))
				{
					Digit = C - TEXT('A') + 10;
				}
				else
				{
					--Pos;
					return Fail(TEXT("bad hex digit in \\u escape"));
				}
				OutCode = OutCode * 16 + Digit;
			}
			return true;
		}

		// The caller positions Pos on the opening quote. Raw characters below 0x20 are rejected;
		// only their escaped forms are accepted.
		bool ParseString(FString& OutString)
		{
			++Pos; // opening quote
			for (;;)
			{
				if (Pos >= Len)
				{
					return Fail(TEXT("unterminated string"));
				}
				const TCHAR C = Text[Pos];
				if (C == TEXT('"'))
				{
					++Pos;
					return true;
				}
				if (uint32(C) < 0x20)
				{
					return Fail(TEXT("control character in string"));
				}
				if (C != TEXT('\\'))
				{
					OutString += C;
					++Pos;
					continue;
				}
				++Pos;
				if (Pos >= Len)
				{
					return Fail(TEXT("unterminated string"));
				}
				const TCHAR Escape = Text[Pos++];
				switch (Escape)
				{
				case TEXT('"'):
					OutString += TEXT('"');
					break;
				case TEXT('\\'):
					OutString += TEXT('\\');
					break;
				case TEXT('/'):
					OutString += TEXT('/');
					break;
				case TEXT('b'):
					OutString += TEXT('\b');
					break;
				case TEXT('f'):
					OutString += TEXT('\f');
					break;
				case TEXT('n'):
					OutString += TEXT('\n');
					break;
				case TEXT('r'):
					OutString += TEXT('\r');
					break;
				case TEXT('t'):
					OutString += TEXT('\t');
					break;
				case TEXT('u'):
				{
					uint32 Code = 0;
					if (!ParseHex4(Code))
					{
						return false;
					}
					// A low surrogate is accepted only as the second half of a pair, handled
					// below.
					if (Code >= 0xDC00 && Code <= 0xDFFF)
					{
						return Fail(TEXT("lone low surrogate"));
					}
					if (Code >= 0xD800 && Code <= 0xDBFF)
					{
						// TCHAR holds whole code points here, so the pair becomes one character.
						if (!(Pos + 1 < Len && Text[Pos] == TEXT('\\') && Text[Pos + 1] == TEXT('u')))
						{
							return Fail(TEXT("high surrogate without its low surrogate"));
						}
						Pos += 2;
						uint32 Low = 0;
						if (!ParseHex4(Low))
						{
							return false;
						}
						if (Low < 0xDC00 || Low > 0xDFFF)
						{
							return Fail(TEXT("high surrogate without its low surrogate"));
						}
						Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
					}
					OutString += TCHAR(Code);
					break;
				}
				default:
					// Steps back so the error column points at the escape letter, not after it.
					--Pos;
					return Fail(TEXT("unknown escape"));
				}
			}
		}

		const TCHAR* Text;
		int32 Len;
		int32 Pos = 0;
		FString Error;
	};

	// Wording for the top-level kind error in ParseText; any kind other than Object is worded as
	// an array.
	const TCHAR* KindName(EJson Type)
	{
		return Type == EJson::Object ? TEXT("an object") : TEXT("an array");
	}
} // namespace

// OutValue is left untouched on any failure. OutError is cleared only on success.
bool FJsonSerializer::ParseText(const FString& Text, EJson RequiredType, TSharedPtr<FJsonValue>& OutValue,
                                FString& OutError)
{
	FJsonParser Parser(*Text, Text.Len());
	TSharedPtr<FJsonValue> Value;
	if (!Parser.ParseDocument(Value))
	{
		OutError = Parser.GetError();
		return false;
	}
	// Value is non-null here, because every successful path through ParseDocument sets it. For
	// example, "[1]" with RequiredType Object fails with "the top-level value is not an object".
	if (RequiredType != EJson::None && Value->Type != RequiredType)
	{
		OutError = FString::Printf(TEXT("the top-level value is not %s"), KindName(RequiredType));
		return false;
	}
	OutValue = Value;
	OutError.Empty();
	return true;
}
