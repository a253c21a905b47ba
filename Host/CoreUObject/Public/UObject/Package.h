#pragma once

// Packages: the top-level objects that contain the others. Script packages ("/Script/OstraPlugin")
// hold the reflected types; "/Engine/Transient" holds transient objects.

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** A package. */
class COREUOBJECT_API UPackage : public UObject
{
	HOST_DECLARE_CLASS(UPackage, UObject)

public:
	uint32 GetPackageFlags() const { return PackageFlags; }
	bool HasAnyPackageFlags(uint32 Flags) const { return (PackageFlags & Flags) != 0; }
	bool HasAllPackageFlags(uint32 Flags) const { return (PackageFlags & Flags) == Flags; }
	void SetPackageFlags(uint32 Flags) { PackageFlags |= Flags; }
	void ClearPackageFlags(uint32 Flags) { PackageFlags &= ~Flags; }

	/** Whether the package has unsaved changes. */
	bool IsDirty() const { return bDirty; }
	void SetDirtyFlag(bool bIsDirty) { bDirty = bIsDirty; }
	/** Everything is in memory here: loading does nothing. */
	void FullyLoad() {}
	bool IsFullyLoaded() const { return true; }

private:
	uint32 PackageFlags = PKG_None;
	bool bDirty = false;
};
