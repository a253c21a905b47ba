#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateWidgetStyle.h"

/** A named collection of brushes, widget styles, colours, numbers and fonts. */
class ISlateStyle
{
public:
	virtual ~ISlateStyle() = default;

	/** The set's name, used by the registry and by icons. */
	virtual const FName& GetStyleSetName() const = 0;
	/** The brush stored under Name, or the default "missing" brush (which draws nothing). */
	virtual const FSlateBrush* GetBrush(const FName Name, const ANSICHAR* Specifier = nullptr) const = 0;
	/** The brush stored under Name, or null. */
	virtual const FSlateBrush* GetOptionalBrush(const FName Name, const ANSICHAR* Specifier = nullptr,
	                                            const FSlateBrush* DefaultBrush = nullptr) const = 0;
	virtual const FSlateBrush* GetDefaultBrush() const = 0;
	virtual float GetFloat(const FName Name, const ANSICHAR* Specifier = nullptr, float DefaultValue = 0.f) const = 0;
	virtual FVector2D GetVector(const FName Name, const ANSICHAR* Specifier = nullptr,
	                            FVector2D DefaultValue = FVector2D(0, 0)) const = 0;
	virtual const FLinearColor& GetColor(const FName Name, const ANSICHAR* Specifier = nullptr) const = 0;
	virtual const FSlateColor GetSlateColor(const FName Name, const ANSICHAR* Specifier = nullptr) const = 0;
	virtual const FMargin& GetMargin(const FName Name, const ANSICHAR* Specifier = nullptr) const = 0;
	virtual FSlateFontInfo GetFontStyle(const FName Name, const ANSICHAR* Specifier = nullptr) const = 0;
	/** Whether a widget style of the given type is stored under Name. */
	virtual bool HasWidgetStyle(const FName& TypeName, const FName& Name) const = 0;

	/** The widget style of type T under Name, or T's default (with a logged warning) when missing. */
	template <typename T> const T& GetWidgetStyle(const FName Name, const ANSICHAR* Specifier = nullptr) const
	{
		const FSlateWidgetStyle* Found = FindWidgetStyle(T::TypeName, Join(Name, Specifier));
		return Found ? static_cast<const T&>(*Found) : T::GetDefault();
	}
	/** Whether a widget style of type T is stored under Name. */
	template <typename T> bool HasWidgetStyle(const FName Name) const { return HasWidgetStyle(T::TypeName, Name); }

protected:
	virtual const FSlateWidgetStyle* FindWidgetStyle(const FName& TypeName, const FName& Name) const = 0;
	static FName Join(const FName& Name, const ANSICHAR* Specifier)
	{
		return Specifier ? FName(Name.ToString() + FString(Specifier)) : Name;
	}
};
