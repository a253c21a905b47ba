#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

/** The registry of named style sets. */
class FSlateStyleRegistry
{
public:
	/** Registers a style set under its name; a second set with the same name is refused. */
	static void RegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static void UnRegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static void UnRegisterSlateStyle(const FName StyleSetName);
	/** The registered set with this name, or null. */
	static const ISlateStyle* FindSlateStyle(const FName& InSlateStyleName);
	/** Every registered set, in registration order. */
	static void GetAllResources(TArray<const ISlateStyle*>& OutStyles);
};
