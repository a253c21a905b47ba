/*
 * Gives static access to the application's style set: each helper calls Get and passes its
 * arguments on unchanged to the returned ISlateStyle.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

/** The application's style: base brushes ("WhiteBrush", "Border", "NoBorder") and widget styles ("Button", "NoBorder",
 * "TableView.Row", "Scrollbar"). */
class FAppStyle
{
public:
	static const ISlateStyle& Get();
	static const FName GetAppStyleSetName();
	static const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr)
	{
		return Get().GetBrush(PropertyName, Specifier);
	}
	/* The style interface allows a null result when nothing is stored, so check the pointer before
	   drawing with it. */
	static const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
	                                           const FSlateBrush* DefaultBrush = nullptr)
	{
		return Get().GetOptionalBrush(PropertyName, Specifier, DefaultBrush);
	}
	static const FLinearColor& GetColor(const FName PropertyName) { return Get().GetColor(PropertyName); }
	static const FSlateColor GetSlateColor(const FName PropertyName) { return Get().GetSlateColor(PropertyName); }
	static FSlateFontInfo GetFontStyle(const FName PropertyName) { return Get().GetFontStyle(PropertyName); }
	/* Returns a reference held by the style set; a missing style yields the type's default instead
	   of failing. */
	template <typename T> static const T& GetWidgetStyle(const FName PropertyName)
	{
		return Get().GetWidgetStyle<T>(PropertyName);
	}
};
