/*
 * Keeps a named style set's brushes, widget-style copies, floats, vectors, colours, Slate colours,
 * margins and fonts in separate ordered maps, one map per kind, keyed by property name. Every Set
 * overload writes through the map's operator[], so setting a name that already exists in that map
 * replaces the old value. Brushes and widget styles are held by unique_ptr, so the set frees them
 * when they are replaced or when the set is destroyed. Widget styles share one map, keyed by the
 * style's type name joined to the property name, so one property name can hold one style of each
 * type.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"
#include <concepts>
#include <map>
#include <memory>

/** A style set that owns what is stored in it. */
class FSlateStyleSet : public ISlateStyle
{
public:
	explicit FSlateStyleSet(const FName& InStyleSetName);
	virtual ~FSlateStyleSet() override;

	virtual const FName& GetStyleSetName() const override { return StyleSetName; }

	/** Stores a brush (the set takes ownership). */
	void Set(const FName PropertyName, FSlateBrush* InBrush);
	/** Stores a copy of a widget style. */
	template <typename StyleType>
	requires std::derived_from<StyleType, FSlateWidgetStyle>
	void Set(const FName PropertyName, const StyleType& InStyle)
	{
		// The key joins the style type's static TypeName and the property name, so a button style
		// and a text style stored as "Foo" land under different keys. Clone makes a heap copy of
		// the full derived type, and reset deletes any style already stored under that key.
		WidgetStyles[Key(StyleType::TypeName, PropertyName)].reset(InStyle.Clone());
	}
	void Set(const FName PropertyName, float InValue) { Floats[PropertyName] = InValue; }
	void Set(const FName PropertyName, const FVector2D& InValue) { Vectors[PropertyName] = InValue; }
	void Set(const FName PropertyName, const FLinearColor& InValue) { Colors[PropertyName] = InValue; }
	// The FColor is converted to FLinearColor before it is stored, so colours set either way end
	// up in the same Colors map.
	void Set(const FName PropertyName, const FColor& InValue) { Colors[PropertyName] = FLinearColor(InValue); }
	// FSlateColor values go to their own map, separate from Colors, so the use-foreground flag is
	// kept with them.
	void Set(const FName PropertyName, const FSlateColor& InValue) { SlateColors[PropertyName] = InValue; }
	void Set(const FName PropertyName, const FMargin& InValue) { Margins[PropertyName] = InValue; }
	void Set(const FName PropertyName, const FSlateFontInfo& InValue) { Fonts[PropertyName] = InValue; }

	/** The folder that relative content paths start from. */
	void SetContentRoot(const FString& InContentRootDir) { ContentRootDir = InContentRootDir; }
	void SetCoreContentRoot(const FString& InCoreContentRootDir) { CoreContentRootDir = InCoreContentRootDir; }
	/** ContentRoot/RelativePath + Extension. */
	FString RootToContentDir(const FString& RelativePath, const TCHAR* Extension = nullptr) const;
	FString RootToCoreContentDir(const FString& RelativePath, const TCHAR* Extension = nullptr) const;

	virtual const FSlateBrush* GetBrush(const FName Name, const ANSICHAR* Specifier = nullptr) const override;
	virtual const FSlateBrush* GetOptionalBrush(const FName Name, const ANSICHAR* Specifier = nullptr,
	                                            const FSlateBrush* DefaultBrush = nullptr) const override;
	virtual const FSlateBrush* GetDefaultBrush() const override;
	virtual float GetFloat(const FName Name, const ANSICHAR* Specifier = nullptr,
	                       float DefaultValue = 0.f) const override;
	virtual FVector2D GetVector(const FName Name, const ANSICHAR* Specifier = nullptr,
	                            FVector2D DefaultValue = FVector2D(0, 0)) const override;
	virtual const FLinearColor& GetColor(const FName Name, const ANSICHAR* Specifier = nullptr) const override;
	virtual const FSlateColor GetSlateColor(const FName Name, const ANSICHAR* Specifier = nullptr) const override;
	virtual const FMargin& GetMargin(const FName Name, const ANSICHAR* Specifier = nullptr) const override;
	virtual FSlateFontInfo GetFontStyle(const FName Name, const ANSICHAR* Specifier = nullptr) const override;
	virtual bool HasWidgetStyle(const FName& TypeName, const FName& Name) const override;
	using ISlateStyle::HasWidgetStyle;

protected:
	virtual const FSlateWidgetStyle* FindWidgetStyle(const FName& TypeName, const FName& Name) const override;

private:
	// Names compare without case, like the engine's; ordered maps keep the set deterministic.
	struct FNameLess
	{
		// Both names are turned into strings and compared without case, so "Button.Normal" and
		// "button.normal" are the same key and the later Set replaces the earlier one. Each
		// comparison builds two strings.
		bool operator()(const FName& A, const FName& B) const
		{
			return A.ToString().Compare(B.ToString(), ESearchCase::IgnoreCase) < 0;
		}
	};
	// The separator is a bar, so type "T" and name "N" give the key "T|N".
	static FName Key(const FName& TypeName, const FName& Name)
	{
		return FName(TypeName.ToString() + TEXT("|") + Name.ToString());
	}

	FName StyleSetName;
	FString ContentRootDir;
	FString CoreContentRootDir;
	// Owned brushes: a pointer stored here is deleted when it is replaced under the same name or
	// when the set is destroyed.
	std::map<FName, std::unique_ptr<FSlateBrush>, FNameLess> Brushes;
	// Clones of the widget styles, keyed by Key(type name, property name) and deleted through the
	// virtual destructor of FSlateWidgetStyle.
	std::map<FName, std::unique_ptr<FSlateWidgetStyle>, FNameLess> WidgetStyles;
	std::map<FName, float, FNameLess> Floats;
	std::map<FName, FVector2D, FNameLess> Vectors;
	std::map<FName, FLinearColor, FNameLess> Colors;
	std::map<FName, FSlateColor, FNameLess> SlateColors;
	std::map<FName, FMargin, FNameLess> Margins;
	std::map<FName, FSlateFontInfo, FNameLess> Fonts;
};
