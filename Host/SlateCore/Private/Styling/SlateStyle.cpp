/*
 * Implements a named style set as typed lookup tables. Each getter joins the name and specifier
 * into one key, searches its own map and falls back to a default when the key is absent. Brushes
 * are owned by the set through Set. Missing brushes and widget styles log a warning, while other
 * kinds fall back silently.
 */
#include "Styling/SlateStyle.h"
#include "Brushes/SlateNoResource.h"
#include "Logging/LogMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogSlateStyle, Log, All);

FSlateStyleSet::FSlateStyleSet(const FName& InStyleSetName) : StyleSetName(InStyleSetName) {}

FSlateStyleSet::~FSlateStyleSet() = default;

void FSlateStyleSet::Set(const FName PropertyName, FSlateBrush* InBrush)
{
	// The set takes ownership of InBrush, and any brush stored earlier under the same name is
	// released.
	Brushes[PropertyName].reset(InBrush);
}

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath, const TCHAR* Extension) const
{
	// A null Extension adds no suffix.
	return ContentRootDir / RelativePath + (Extension ? Extension : TEXT(""));
}

FString FSlateStyleSet::RootToCoreContentDir(const FString& RelativePath, const TCHAR* Extension) const
{
	return CoreContentRootDir / RelativePath + (Extension ? Extension : TEXT(""));
}

const FSlateBrush* FSlateStyleSet::GetDefaultBrush() const
{
	// All missing brushes share this no-resource brush, so they draw nothing and the pointer stays
	// valid for the process.
	static const FSlateNoResource MissingBrush;
	return &MissingBrush;
}

const FSlateBrush* FSlateStyleSet::GetBrush(const FName Name, const ANSICHAR* Specifier) const
{
	const FName Key = Join(Name, Specifier);
	auto Found = Brushes.find(Key);
	if (Found == Brushes.end())
	{
		UE_LOG(LogSlateStyle, Warning, TEXT("Unable to find brush '%s' in style set '%s'."), *Key.ToString(),
		       *StyleSetName.ToString());
		// Callers get a usable brush rather than null even when the name is absent.
		return GetDefaultBrush();
	}
	return Found->second.get();
}

const FSlateBrush* FSlateStyleSet::GetOptionalBrush(const FName Name, const ANSICHAR* Specifier,
                                                    const FSlateBrush* DefaultBrush) const
{
	auto Found = Brushes.find(Join(Name, Specifier));
	// Unlike GetBrush, no warning is logged, and the caller's default is returned as given, even
	// if it is null.
	return Found == Brushes.end() ? DefaultBrush : Found->second.get();
}

float FSlateStyleSet::GetFloat(const FName Name, const ANSICHAR* Specifier, float DefaultValue) const
{
	auto Found = Floats.find(Join(Name, Specifier));
	return Found == Floats.end() ? DefaultValue : Found->second;
}

FVector2D FSlateStyleSet::GetVector(const FName Name, const ANSICHAR* Specifier, FVector2D DefaultValue) const
{
	auto Found = Vectors.find(Join(Name, Specifier));
	return Found == Vectors.end() ? DefaultValue : Found->second;
}

const FLinearColor& FSlateStyleSet::GetColor(const FName Name, const ANSICHAR* Specifier) const
{
	// A static is returned so that the reference stays valid when the colour is missing.
	static const FLinearColor Missing = FLinearColor::White;
	auto Found = Colors.find(Join(Name, Specifier));
	return Found == Colors.end() ? Missing : Found->second;
}

const FSlateColor FSlateStyleSet::GetSlateColor(const FName Name, const ANSICHAR* Specifier) const
{
	// SlateColors is searched first, then plain Colors, and white is the last fallback.
	const FName Key = Join(Name, Specifier);
	auto Found = SlateColors.find(Key);
	if (Found != SlateColors.end())
	{
		return Found->second;
	}
	auto FoundColor = Colors.find(Key);
	return FoundColor == Colors.end() ? FSlateColor(FLinearColor::White) : FSlateColor(FoundColor->second);
}

const FMargin& FSlateStyleSet::GetMargin(const FName Name, const ANSICHAR* Specifier) const
{
	// A missing margin returns a static default FMargin, so the reference stays valid.
	static const FMargin Missing;
	auto Found = Margins.find(Join(Name, Specifier));
	return Found == Margins.end() ? Missing : Found->second;
}

FSlateFontInfo FSlateStyleSet::GetFontStyle(const FName Name, const ANSICHAR* Specifier) const
{
	auto Found = Fonts.find(Join(Name, Specifier));
	return Found == Fonts.end() ? FSlateFontInfo() : Found->second;
}

bool FSlateStyleSet::HasWidgetStyle(const FName& TypeName, const FName& Name) const
{
	// Looks up the widget style without logging, so it can be used to test for one before calling
	// FindWidgetStyle.
	return WidgetStyles.count(Key(TypeName, Name)) != 0;
}

const FSlateWidgetStyle* FSlateStyleSet::FindWidgetStyle(const FName& TypeName, const FName& Name) const
{
	auto Found = WidgetStyles.find(Key(TypeName, Name));
	if (Found == WidgetStyles.end())
	{
		UE_LOG(LogSlateStyle, Warning, TEXT("Unable to find widget style '%s' of type %s in style set '%s'."),
		       *Name.ToString(), *TypeName.ToString(), *StyleSetName.ToString());
		// Unlike GetBrush, a missing widget style yields null, which callers must handle.
		return nullptr;
	}
	return Found->second.get();
}
