#pragma once

// The kinds of JSON values.

#include "CoreMinimal.h"

/** The kind of a JSON value. None is an unset value, Null the JSON null literal. */
enum class EJson
{
	None,
	Null,
	String,
	Number,
	Boolean,
	Array,
	Object
};
