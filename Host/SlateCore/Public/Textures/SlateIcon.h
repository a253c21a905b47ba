#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

/** An icon named by a style set and a brush name, with an optional small variant. */
struct FSlateIcon
{
	FSlateIcon() = default;
	FSlateIcon(const FName InStyleSetName, const FName InStyleName)
	    : StyleSetName(InStyleSetName), StyleName(InStyleName), SmallStyleName(InStyleName), bIsSet(true)
	{
	}
	FSlateIcon(const FName InStyleSetName, const FName InStyleName, const FName InSmallStyleName)
	    : StyleSetName(InStyleSetName), StyleName(InStyleName), SmallStyleName(InSmallStyleName), bIsSet(true)
	{
	}

	bool IsSet() const { return bIsSet; }
	const FName& GetStyleSetName() const { return StyleSetName; }
	const FName& GetStyleName() const { return StyleName; }
	const FName& GetSmallStyleName() const { return SmallStyleName; }
	/** The registered style set, or null. */
	const ISlateStyle* GetStyleSet() const;
	/** The icon's brush, or null when unset or the set is not registered. */
	const FSlateBrush* GetIcon() const;
	const FSlateBrush* GetSmallIcon() const;

private:
	FName StyleSetName;
	FName StyleName;
	FName SmallStyleName;
	bool bIsSet = false;
};
