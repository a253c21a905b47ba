#pragma once

// Packages: the top-level objects that contain the others. Script packages ("/Script/OstraPlugin")
// hold the reflected types; "/Engine/Transient" holds transient objects.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SavePackage.h"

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

	/**
	 * Writes the package's objects to Filename (transient objects left out). On success the package is
	 * no longer newly created nor dirty. InAsset is the package's main asset (may be null).
	 */
	static bool SavePackage(UPackage* InOuter, UObject* InAsset, const TCHAR* Filename,
	                        const FSavePackageArgs& SaveArgs);
	/** As SavePackage, with the result as a structure. */
	static FSavePackageResultStruct Save(UPackage* InOuter, UObject* InAsset, const TCHAR* Filename,
	                                     const FSavePackageArgs& SaveArgs);

private:
	uint32 PackageFlags = PKG_None;
	bool bDirty = false;
};
