#pragma once

// FText: user-visible text. Localised texts carry a namespace and key; Host shows the source text
// (English), formats numbers with English digit grouping and fills {0}/{Name} arguments.

#include "CoreTypes.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Misc/Optional.h"
#include "UObject/NameTypes.h"
#include <memory>

class FText;

/** How numbers are written by FText::AsNumber and in formatted texts. */
struct CORE_API FNumberFormattingOptions
{
	bool UseGrouping = true;
	int32 MinimumIntegralDigits = 1;
	int32 MaximumIntegralDigits = 324;
	int32 MinimumFractionalDigits = 0;
	int32 MaximumFractionalDigits = 3;
	bool AlwaysSign = false;

	FNumberFormattingOptions& SetUseGrouping(bool bValue)
	{
		UseGrouping = bValue;
		return *this;
	}
	FNumberFormattingOptions& SetAlwaysSign(bool bValue)
	{
		AlwaysSign = bValue;
		return *this;
	}
	FNumberFormattingOptions& SetMinimumIntegralDigits(int32 Value)
	{
		MinimumIntegralDigits = Value;
		return *this;
	}
	FNumberFormattingOptions& SetMaximumIntegralDigits(int32 Value)
	{
		MaximumIntegralDigits = Value;
		return *this;
	}
	FNumberFormattingOptions& SetMinimumFractionalDigits(int32 Value)
	{
		MinimumFractionalDigits = Value;
		return *this;
	}
	FNumberFormattingOptions& SetMaximumFractionalDigits(int32 Value)
	{
		MaximumFractionalDigits = Value;
		return *this;
	}

	/** Grouping on, up to three fractional digits. */
	static const FNumberFormattingOptions& DefaultWithGrouping();
	/** Grouping off, up to three fractional digits. */
	static const FNumberFormattingOptions& DefaultNoGrouping();
};

/** One argument of a formatted text: a number or a text. */
class CORE_API FFormatArgumentValue
{
public:
	enum class EType : uint8
	{
		Int,
		UInt,
		Double,
		Text
	};

	FFormatArgumentValue();
	FFormatArgumentValue(int32 Value) : Type(EType::Int), IntValue(Value) {}
	FFormatArgumentValue(int64 Value) : Type(EType::Int), IntValue(Value) {}
	FFormatArgumentValue(uint32 Value) : Type(EType::UInt), UIntValue(Value) {}
	FFormatArgumentValue(uint64 Value) : Type(EType::UInt), UIntValue(Value) {}
	FFormatArgumentValue(long Value) : Type(EType::Int), IntValue(Value) {}
	FFormatArgumentValue(unsigned long Value) : Type(EType::UInt), UIntValue(Value) {}
	FFormatArgumentValue(float Value) : Type(EType::Double), DoubleValue(Value) {}
	FFormatArgumentValue(double Value) : Type(EType::Double), DoubleValue(Value) {}
	FFormatArgumentValue(const FText& Value);

	/** The argument as it appears in a formatted text. */
	FString ToFormattedString() const;
	EType GetType() const { return Type; }

private:
	EType Type;
	int64 IntValue = 0;
	uint64 UIntValue = 0;
	double DoubleValue = 0.0;
	std::shared_ptr<const FText> TextValue;
};

/** Arguments referenced as {0}, {1}, ... */
using FFormatOrderedArguments = TArray<FFormatArgumentValue>;
/** Arguments referenced as {Name}. */
using FFormatNamedArguments = TMap<FString, FFormatArgumentValue>;

/** How strictly EqualTo compares. */
namespace ETextComparisonLevel
{
	enum Type
	{
		Default,
		Primary,
		Secondary,
		Tertiary,
		Quaternary,
		Quinary
	};
}

/** User-visible text. */
class CORE_API FText
{
public:
	/** An empty text. */
	FText();

	/** The shared empty text. */
	static const FText& GetEmpty();
	/** Text from data; not localised. */
	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromName(const FName& Name);
	/** Text that is the same in every culture. */
	static FText AsCultureInvariant(const FString& String);
	static FText AsCultureInvariant(FText Text);
	/** A localised text with its namespace and key (what LOCTEXT builds). */
	static FText AsLocalizable(const FString& Namespace, const FString& Key, const FString& Source);

	/** A number in the current culture (English): digit groups of three separated by ','. */
	static FText AsNumber(int32 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(int64 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(uint32 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(uint64 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(long Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(unsigned long Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(float Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(double Value, const FNumberFormattingOptions* Options = nullptr);
	/** A fraction (0.5) as a percentage ("50%"). */
	static FText AsPercent(double Value, const FNumberFormattingOptions* Options = nullptr);

	/** Fills {0}, {1}, ... from the arguments. */
	static FText Format(const FText& Pattern, const FFormatOrderedArguments& Arguments);
	/** Fills {Name} placeholders from the arguments. */
	static FText Format(const FText& Pattern, const FFormatNamedArguments& Arguments);
	/** Fills {0}, {1}, ... from the arguments, each a number or a text. */
	template <typename... ArgTypes>
	requires(std::is_constructible_v<FFormatArgumentValue, ArgTypes&&>&&...) static FText
	    Format(const FText& Pattern, ArgTypes&&... Args)
	{
		FFormatOrderedArguments Arguments;
		(Arguments.Emplace(FFormatArgumentValue(std::forward<ArgTypes>(Args))), ...);
		return Format(Pattern, Arguments);
	}
	template <typename... ArgTypes> static FText FormatOrdered(const FText& Pattern, ArgTypes&&... Args)
	{
		return Format(Pattern, std::forward<ArgTypes>(Args)...);
	}
	/** Joins texts with a delimiter. */
	static FText Join(const FText& Delimiter, const TArray<FText>& Texts);
	static FText TrimPrecedingAndTrailing(const FText& Text);

	/** The display string. */
	const FString& ToString() const;
	bool IsEmpty() const;
	bool IsEmptyOrWhitespace() const;
	bool IsCultureInvariant() const;
	/** Whether the display strings are equal (case-sensitive). */
	bool EqualTo(const FText& Other, ETextComparisonLevel::Type Level = ETextComparisonLevel::Default) const;
	bool EqualToCaseIgnored(const FText& Other) const;
	/** Whether both are the same text instance (or both empty). */
	bool IdenticalTo(const FText& Other) const;
	FText ToUpper() const;
	FText ToLower() const;

private:
	friend class FTextInspector;
	struct FData
	{
		FString Display;
		FString Namespace;
		FString Key;
		bool bCultureInvariant = false;
		bool bLocalized = false;
	};
	explicit FText(std::shared_ptr<const FData> InData) : Data(std::move(InData)) {}
	std::shared_ptr<const FData> Data;
};

/** Read access to a text's localisation identity, for tools and tests. */
class CORE_API FTextInspector
{
public:
	/** The namespace of a localised text, or unset. */
	static TOptional<FString> GetNamespace(const FText& Text);
	/** The key of a localised text, or unset. */
	static TOptional<FString> GetKey(const FText& Text);
	/** The source string. */
	static const FString* GetSourceString(const FText& Text) { return &Text.ToString(); }
};

/** Text form of a text. */
inline FString LexToString(const FText& Text)
{
	return Text.ToString();
}

#define LOCTEXT(InKey, InTextLiteral) FText::AsLocalizable(TEXT(LOCTEXT_NAMESPACE), TEXT(InKey), TEXT(InTextLiteral))
#define NSLOCTEXT(InNamespace, InKey, InTextLiteral)                                                                   \
	FText::AsLocalizable(TEXT(InNamespace), TEXT(InKey), TEXT(InTextLiteral))
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(FString(TEXT(InTextLiteral)))
