#pragma once

#include "CoreMinimal.h"

#ifndef INPUTCORE_API
#define INPUTCORE_API
#endif

/** A key or mouse button, identified by name. */
struct INPUTCORE_API FKey
{
	FKey() = default;
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}

	/** Whether the key names a real key. */
	bool IsValid() const { return !KeyName.IsNone(); }
	/** Whether the key is a mouse button (wheel axes excluded). */
	bool IsMouseButton() const;
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }

	friend bool operator==(const FKey& A, const FKey& B) { return A.KeyName == B.KeyName; }
	friend bool operator!=(const FKey& A, const FKey& B) { return !(A == B); }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	FName KeyName;
};

/** The keys the editor's widgets react to. */
struct EKeys
{
	static const FKey LeftMouseButton;
	static const FKey RightMouseButton;
	static const FKey MiddleMouseButton;
	static const FKey MouseWheelAxis;
	static const FKey MouseScrollUp;
	static const FKey MouseScrollDown;

	static const FKey Enter;
	static const FKey Escape;
	static const FKey Tab;
	static const FKey BackSpace;
	static const FKey Delete;
	static const FKey SpaceBar;
	static const FKey Left;
	static const FKey Right;
	static const FKey Up;
	static const FKey Down;
	static const FKey Home;
	static const FKey End;
	static const FKey LeftShift;
	static const FKey LeftControl;
	static const FKey Invalid;
};
