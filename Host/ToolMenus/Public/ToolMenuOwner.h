#pragma once

#include "CoreMinimal.h"

/** Who added a menu entry: an object's address or a name. Entries are removed by their owner. */
struct FToolMenuOwner
{
	FToolMenuOwner() = default;
	/** Owners are named by a writable pointer, as the engine's are: a const object cannot own entries. */
	FToolMenuOwner(void* InPointer) : Pointer(InPointer) {}
	FToolMenuOwner(const FName InName) : Name(InName) {}
	FToolMenuOwner(const TCHAR* InName) : Name(InName) {}

	bool IsSet() const { return Pointer != nullptr || !Name.IsNone(); }
	bool operator==(const FToolMenuOwner& Other) const { return Pointer == Other.Pointer && Name == Other.Name; }
	bool operator!=(const FToolMenuOwner& Other) const { return !(*this == Other); }

private:
	const void* Pointer = nullptr;
	FName Name;
};
