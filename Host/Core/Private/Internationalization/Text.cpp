/*
 * Implements a display-only text type and number formatting. Each FText shares an immutable FData
 * holding the display string, namespace, key and two flags. Copying an FText shares its FData, and
 * every transform builds a new one. Numbers are printed as digits, then FormatDigits pads, trims,
 * groups and signs them per FNumberFormattingOptions, always with ',' groups and a '.' decimal
 * point. Format fills {0} or {Name} placeholders through FormatPattern.
 */
#include "Internationalization/Text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
	// Inserts ',' between groups of three digits of the integral part.
	std::wstring GroupDigits(const std::wstring& Digits)
	{
		std::wstring Out;
		const int32 Len = int32(Digits.size());
		for (int32 Index = 0; Index < Len; ++Index)
		{
			// Example: "1234567" has Len 7. Commas go before index 1 (6 % 3 == 0) and index 4 (3 %
			// 3 == 0), giving "1,234,567".
			if (Index > 0 && (Len - Index) % 3 == 0)
				Out.push_back(L',');
			Out.push_back(Digits[Index]);
		}
		return Out;
	}

	FString FormatDigits(bool bNegative, std::wstring Integral, std::wstring Fraction,
	                     const FNumberFormattingOptions& Options)
	{
		while (int32(Integral.size()) < Options.MinimumIntegralDigits)
			Integral.insert(Integral.begin(), L'0');
		// Excess leading digits are dropped: "12345" with a maximum of 3 becomes "345".
		if (int32(Integral.size()) > Options.MaximumIntegralDigits)
			Integral = Integral.substr(Integral.size() - Options.MaximumIntegralDigits);
		// Trailing zeros are trimmed down to the minimum, then zeros are added up to it: "500"
		// with a minimum of 1 gives "5", and "" with a minimum of 2 gives "00".
		while (int32(Fraction.size()) > Options.MinimumFractionalDigits && !Fraction.empty() && Fraction.back() == L'0')
			Fraction.pop_back();
		while (int32(Fraction.size()) < Options.MinimumFractionalDigits)
			Fraction.push_back(L'0');
		std::wstring Out;
		if (bNegative)
			Out.push_back(L'-');
		else if (Options.AlwaysSign)
			Out.push_back(L'+');
		// Grouping applies only to the integral part, never to the fraction.
		Out += Options.UseGrouping ? GroupDigits(Integral) : Integral;
		if (!Fraction.empty())
		{
			Out.push_back(L'.');
			Out += Fraction;
		}
		return FString(std::move(Out));
	}

	FString FormatInteger(bool bNegative, uint64 Magnitude, const FNumberFormattingOptions* Options)
	{
		// A null Options pointer means the grouped defaults.
		const FNumberFormattingOptions& Opts = Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping();
		return FormatDigits(bNegative, std::to_wstring(Magnitude), std::wstring(), Opts);
	}

	FString FormatDouble(double Value, const FNumberFormattingOptions* Options)
	{
		const FNumberFormattingOptions& Opts = Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping();
		if (std::isnan(Value))
			return FString(TEXT("NaN"));
		if (std::isinf(Value))
			return FString(Value < 0 ? TEXT("-Infinity") : TEXT("Infinity"));
		char Buffer[512];
		// snprintf rounds to MaximumFractionalDigits. The absolute value is printed so the sign
		// can be set apart. Example: 1234.5 with a maximum of 3, a minimum of 0 and grouping on
		// gives "1234.500", which is trimmed to "1,234.5".
		std::snprintf(Buffer, sizeof(Buffer), "%.*f", Opts.MaximumFractionalDigits, std::fabs(Value));
		const std::string Text(Buffer);
		const size_t Dot = Text.find('.');
		std::wstring Integral(Text.begin(), Dot == std::string::npos ? Text.end() : Text.begin() + Dot);
		std::wstring Fraction =
		    Dot == std::string::npos ? std::wstring() : std::wstring(Text.begin() + Dot + 1, Text.end());
		bool bNegative = Value < 0;
		// Example: -0.0001 with a maximum of 2 prints "0.00", so the sign is dropped.
		if (bNegative && Integral.find_first_not_of(L'0') == std::wstring::npos &&
		    Fraction.find_first_not_of(L'0') == std::wstring::npos)
			bNegative = false; // "-0" reads as "0"
		return FormatDigits(bNegative, Integral, Fraction, Opts);
	}
} // namespace

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
	static const FNumberFormattingOptions Options;
	return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
	// Built once, on first use, and shared by every caller.
	static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
	return Options;
}

// A default argument is empty text.
FFormatArgumentValue::FFormatArgumentValue() : Type(EType::Text), TextValue(std::make_shared<FText>()) {}

FFormatArgumentValue::FFormatArgumentValue(const FText& Value)
    : Type(EType::Text), TextValue(std::make_shared<FText>(Value))
{
}

FString FFormatArgumentValue::ToFormattedString() const
{
	switch (Type)
	{
	case EType::Int:
		return FText::AsNumber(IntValue).ToString();
	case EType::UInt:
		return FText::AsNumber(UIntValue).ToString();
	case EType::Double:
		return FText::AsNumber(DoubleValue).ToString();
	case EType::Text:
		// Text values keep their display string as it is; numbers are formatted with the grouped
		// defaults.
		return TextValue->ToString();
	}
	return FString();
}

// Every default FText shares the single empty FData, so IdenticalTo holds between them.
FText::FText() : Data(GetEmpty().Data) {}

const FText& FText::GetEmpty()
{
	static const FText Empty(std::make_shared<const FData>());
	return Empty;
}

FText FText::FromString(const FString& String)
{
	// Plain strings are neither culture-invariant nor localized, so they have no namespace or key.
	return FText(std::make_shared<const FData>(FData{String, FString(), FString(), false, false}));
}

FText FText::FromString(FString&& String)
{
	return FText(std::make_shared<const FData>(FData{MoveTemp(String), FString(), FString(), false, false}));
}

FText FText::FromName(const FName& Name)
{
	return FromString(Name.ToString());
}

FText FText::AsCultureInvariant(const FString& String)
{
	return FText(std::make_shared<const FData>(FData{String, FString(), FString(), true, false}));
}

FText FText::AsCultureInvariant(FText Text)
{
	return AsCultureInvariant(Text.ToString());
}

FText FText::AsLocalizable(const FString& Namespace, const FString& Key, const FString& Source)
{
	// Only here is the localized flag set. Source becomes the display string, and namespace and
	// key are kept for FTextInspector.
	return FText(std::make_shared<const FData>(FData{Source, Namespace, Key, false, true}));
}

FText FText::AsNumber(int32 Value, const FNumberFormattingOptions* Options)
{
	return AsNumber(int64(Value), Options);
}
FText FText::AsNumber(long Value, const FNumberFormattingOptions* Options)
{
	return AsNumber(int64(Value), Options);
}
FText FText::AsNumber(unsigned long Value, const FNumberFormattingOptions* Options)
{
	return AsNumber(uint64(Value), Options);
}
FText FText::AsNumber(uint32 Value, const FNumberFormattingOptions* Options)
{
	return AsNumber(uint64(Value), Options);
}

FText FText::AsNumber(int64 Value, const FNumberFormattingOptions* Options)
{
	// Negation in unsigned arithmetic keeps the most negative int64 from overflowing: it gives a
	// magnitude of 2^63.
	const uint64 Magnitude = Value < 0 ? uint64(0) - uint64(Value) : uint64(Value);
	return FromString(FormatInteger(Value < 0, Magnitude, Options));
}

FText FText::AsNumber(uint64 Value, const FNumberFormattingOptions* Options)
{
	return FromString(FormatInteger(false, Value, Options));
}

FText FText::AsNumber(float Value, const FNumberFormattingOptions* Options)
{
	return AsNumber(double(Value), Options);
}

FText FText::AsNumber(double Value, const FNumberFormattingOptions* Options)
{
	return FromString(FormatDouble(Value, Options));
}

FText FText::AsPercent(double Value, const FNumberFormattingOptions* Options)
{
	FNumberFormattingOptions Opts = Options ? *Options : FNumberFormattingOptions();
	// Without options, no fraction digits are shown: 0.256 becomes 25.6, which prints as "26%".
	// Given options are used as they are.
	if (!Options)
		Opts.MaximumFractionalDigits = 0;
	return FromString(FormatDouble(Value * 100.0, &Opts) + TEXT("%"));
}

namespace
{
	// Walks a pattern: '`' escapes the next brace, backtick or pipe; {Name} is looked up by Resolve,
	// and placeholders it does not know stay as written.
	template <typename ResolveType> FString FormatPattern(const FString& Pattern, ResolveType Resolve)
	{
		FString Out;
		const int32 Len = Pattern.Len();
		for (int32 Index = 0; Index < Len; ++Index)
		{
			const TCHAR Char = Pattern[Index];
			// A backtick escapes only '{', '}', '`' or '|'; before any other character it is
			// copied as written.
			if (Char == L'`' && Index + 1 < Len && FCString::Strchr(L"{}`|", Pattern[Index + 1]))
			{
				Out.AppendChar(Pattern[++Index]);
				continue;
			}
			if (Char == L'{')
			{
				int32 Close = Index + 1;
				// The scan stops at a nested '{', so in "{a{b}" the first brace is literal and
				// "{b}" is tried next.
				while (Close < Len && Pattern[Close] != L'}' && Pattern[Close] != L'{')
					++Close;
				if (Close < Len && Pattern[Close] == L'}')
				{
					const FString Name = Pattern.Mid(Index + 1, Close - Index - 1);
					FString Value;
					// When Resolve fails, the '{' is copied and the scan goes on from the next
					// character, so the placeholder stays as written.
					if (Resolve(Name, Value))
					{
						Out += Value;
						Index = Close;
						continue;
					}
				}
			}
			Out.AppendChar(Char);
		}
		return Out;
	}
} // namespace

FText FText::Format(const FText& Pattern, const FFormatOrderedArguments& Arguments)
{
	return FromString(FormatPattern(Pattern.ToString(),
	                                [&Arguments](const FString& Name, FString& OutValue)
	                                {
		                                // Only plain digit strings count as indexes: "{0}" and
		                                // "{12}" resolve, while "{+1}", "{-1}" and "{1.0}" stay as
		                                // written.
		                                if (Name.IsEmpty() || !Name.IsNumeric() || Name.Contains(TEXT(".")) ||
		                                    Name.StartsWith(TEXT("-")) || Name.StartsWith(TEXT("+")))
			                                return false;
		                                const int32 Index = FCString::Atoi(*Name);
		                                // An index past the end stays as written.
		                                if (!Arguments.IsValidIndex(Index))
			                                return false;
		                                OutValue = Arguments[Index].ToFormattedString();
		                                return true;
	                                }));
}

FText FText::Format(const FText& Pattern, const FFormatNamedArguments& Arguments)
{
	return FromString(FormatPattern(Pattern.ToString(),
	                                [&Arguments](const FString& Name, FString& OutValue)
	                                {
		                                const FFormatArgumentValue* Value = Arguments.Find(Name);
		                                if (!Value)
			                                return false;
		                                OutValue = Value->ToFormattedString();
		                                return true;
	                                }));
}

FText FText::Join(const FText& Delimiter, const TArray<FText>& Texts)
{
	FString Out;
	for (int32 Index = 0; Index < Texts.Num(); ++Index)
	{
		// The delimiter goes only between texts, so an empty array gives empty text.
		if (Index > 0)
			Out += Delimiter.ToString();
		Out += Texts[Index].ToString();
	}
	return FromString(MoveTemp(Out));
}

FText FText::TrimPrecedingAndTrailing(const FText& Text)
{
	return FromString(Text.ToString().TrimStartAndEnd());
}

const FString& FText::ToString() const
{
	return Data->Display;
}

bool FText::IsEmpty() const
{
	return Data->Display.IsEmpty();
}

bool FText::IsEmptyOrWhitespace() const
{
	return Data->Display.TrimStartAndEnd().IsEmpty();
}

bool FText::IsCultureInvariant() const
{
	return Data->bCultureInvariant;
}

bool FText::EqualTo(const FText& Other, ETextComparisonLevel::Type Level) const
{
	// Level is not used: the comparison is case-sensitive on the display strings only.
	return Data->Display.Equals(Other.Data->Display, ESearchCase::CaseSensitive);
}

bool FText::EqualToCaseIgnored(const FText& Other) const
{
	return Data->Display.Equals(Other.Data->Display, ESearchCase::IgnoreCase);
}

bool FText::IdenticalTo(const FText& Other) const
{
	// True when both share the same FData, or when both are empty whatever their FData.
	return Data == Other.Data || (IsEmpty() && Other.IsEmpty());
}

FText FText::ToUpper() const
{
	return FromString(Data->Display.ToUpper());
}

FText FText::ToLower() const
{
	return FromString(Data->Display.ToLower());
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
	// Set only for texts made by AsLocalizable; every other text yields an unset optional.
	return Text.Data->bLocalized ? TOptional<FString>(Text.Data->Namespace) : TOptional<FString>();
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
	return Text.Data->bLocalized ? TOptional<FString>(Text.Data->Key) : TOptional<FString>();
}
