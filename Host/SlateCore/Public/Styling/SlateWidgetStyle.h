/*
 * Serves as the common base that lets style sets hold different style structures through one
 * pointer type. Each concrete style reports a static type name and can copy itself onto the heap,
 * and the macro below writes both members, plus a GetDefault declaration, for a named type.
 */
#pragma once

#include "CoreMinimal.h"

/** Base of the style structures that style sets store by name. */
struct FSlateWidgetStyle
{
	/* The destructor is virtual because style sets delete clones through a base pointer, and
	   deleting them that way must run the derived destructor. */
	virtual ~FSlateWidgetStyle() = default;
	/** The structure's type name, used to check a look-up's type. */
	virtual const FName GetTypeName() const = 0;
	/** A heap copy of this style. */
	virtual FSlateWidgetStyle* Clone() const = 0;
};

/* TypeName and GetDefault are only declared here, so each type that uses the macro needs them
   defined once elsewhere. Clone returns new StyleType(*this), and the caller owns the result. */
#define HOST_SLATE_WIDGET_STYLE(StyleType)                                                                             \
	static const FName TypeName;                                                                                       \
	virtual const FName GetTypeName() const override                                                                   \
	{                                                                                                                  \
		return TypeName;                                                                                               \
	}                                                                                                                  \
	virtual FSlateWidgetStyle* Clone() const override                                                                  \
	{                                                                                                                  \
		return new StyleType(*this);                                                                                   \
	}                                                                                                                  \
	static const StyleType& GetDefault();
