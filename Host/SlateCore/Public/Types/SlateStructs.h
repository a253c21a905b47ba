#pragma once

#include "CoreMinimal.h"

/** A size that may be unset (a box's width or height override). */
struct FOptionalSize
{
	FOptionalSize() = default;
	FOptionalSize(float InValue) : Value(InValue) {}

	bool IsSet() const { return Value != Unspecified; }
	float Get() const { return Value; }
	bool operator==(const FOptionalSize& O) const { return Value == O.Value; }

private:
	static constexpr float Unspecified = -1.0f;
	float Value = Unspecified;
};
