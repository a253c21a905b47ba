/*
 * Keeps a process-wide list of style sets, found by name through a linear scan. The list holds raw
 * pointers, so a set must outlive its registration. Names are unique because a second set with a
 * name already taken is rejected.
 */
#include "Styling/SlateStyleRegistry.h"
#include "Logging/LogMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogSlateStyleRegistry, Log, All);

namespace
{
	TArray<const ISlateStyle*>& Registered()
	{
		// A function-local static is built on first use, so registration works even from other
		// static initialisers.
		static TArray<const ISlateStyle*> Styles;
		return Styles;
	}
} // namespace

void FSlateStyleRegistry::RegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	// A duplicate name is logged as an error and ignored; the first set registered keeps the name.
	if (FindSlateStyle(InSlateStyle.GetStyleSetName()))
	{
		UE_LOG(LogSlateStyleRegistry, Error, TEXT("A style set named '%s' is already registered."),
		       *InSlateStyle.GetStyleSetName().ToString());
		return;
	}
	Registered().Add(&InSlateStyle);
}

void FSlateStyleRegistry::UnRegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	// Removal is by pointer; a different set that merely shares the name is not removed.
	Registered().Remove(&InSlateStyle);
}

void FSlateStyleRegistry::UnRegisterSlateStyle(const FName StyleSetName)
{
	if (const ISlateStyle* Style = FindSlateStyle(StyleSetName))
	{
		Registered().Remove(Style);
	}
}

const ISlateStyle* FSlateStyleRegistry::FindSlateStyle(const FName& InSlateStyleName)
{
	for (const ISlateStyle* Style : Registered())
	{
		if (Style->GetStyleSetName() == InSlateStyleName)
		{
			return Style;
		}
	}
	return nullptr;
}

void FSlateStyleRegistry::GetAllResources(TArray<const ISlateStyle*>& OutStyles)
{
	// OutStyles receives a copy of the list, replacing whatever it held.
	OutStyles = Registered();
}
