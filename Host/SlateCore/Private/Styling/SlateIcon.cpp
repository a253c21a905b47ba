/*
 * Resolves an icon's brushes by finding its style set by name in the registry on every call. An
 * unset icon or an unregistered set yields null.
 */
#include "Textures/SlateIcon.h"
#include "Styling/SlateStyleRegistry.h"

const ISlateStyle* FSlateIcon::GetStyleSet() const
{
	return bIsSet ? FSlateStyleRegistry::FindSlateStyle(StyleSetName) : nullptr;
}

const FSlateBrush* FSlateIcon::GetIcon() const
{
	const ISlateStyle* Style = GetStyleSet();
	return Style ? Style->GetBrush(StyleName) : nullptr;
}

const FSlateBrush* FSlateIcon::GetSmallIcon() const
{
	const ISlateStyle* Style = GetStyleSet();
	return Style ? Style->GetBrush(SmallStyleName) : nullptr;
}
