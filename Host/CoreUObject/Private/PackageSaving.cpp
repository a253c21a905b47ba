// Saving packages to their files and loading them back.

#include "HostPackageFile.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogSavePackage, Log, All);

// Collapses the detailed result to success or failure.
bool UPackage::SavePackage(UPackage* InOuter, UObject* InAsset, const TCHAR* Filename, const FSavePackageArgs& SaveArgs)
{
	return Save(InOuter, InAsset, Filename, SaveArgs).IsSuccessful();
}

FSavePackageResultStruct UPackage::Save(UPackage* InOuter, UObject* InAsset, const TCHAR* Filename,
                                        const FSavePackageArgs& SaveArgs)
{
	FString Error;
	// Checks run in order: no package or no file name, then an asset from another package. Each
	// failure sets Error and falls through to the shared logging below.
	if (!InOuter || !Filename || !*Filename)
	{
		Error = TEXT("Nothing to save, or no file to save it to.");
	}
	else if (InAsset && InAsset->GetOutermost() != InOuter)
	{
		Error = FString::Printf(TEXT("%s is not in the package %s."), *InAsset->GetPathName(), *InOuter->GetName());
	}
	else if (FHostPackageFile::Save(InOuter, FString(Filename), Error))
	{
		// The new-package and dirty flags are cleared only after the file was written.
		InOuter->ClearPackageFlags(PKG_NewlyCreated);
		InOuter->SetDirtyFlag(false);
		return FSavePackageResultStruct(ESavePackageResult::Success);
	}
	// Every failure path ends here, whichever check set Error.
	UE_LOG(LogSavePackage, Warning, TEXT("Could not save %s: %s"), InOuter ? *InOuter->GetName() : TEXT("(none)"),
	       *Error);
	if (SaveArgs.Error)
	{
		*SaveArgs.Error = Error;
	}
	return FSavePackageResultStruct(ESavePackageResult::Error);
}

UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags)
{
	const FString PackageName(InLongPackageName ? InLongPackageName : TEXT(""));
	// A package already in memory is returned as it is, whatever InOuter and LoadFlags are.
	if (UPackage* Existing = FindPackage(nullptr, *PackageName))
	{
		return Existing;
	}
	// Packages that point at each other load once each; a chain this deep is not a real one.
	thread_local int32 Depth = 0;
	FString Filename;
	// Depth counts nested loads on this thread, and at 32 the load is refused. A package that
	// DoesPackageExist finds only as ".json" is not loaded here.
	if (Depth >= 32 || !FPackageName::IsValidLongPackageName(PackageName) ||
	    !FPackageName::DoesPackageExist(PackageName, &Filename) || Filename.EndsWith(TEXT(".json")))
	{
		return nullptr;
	}
	++Depth;
	FString Error;
	UPackage* Package = FHostPackageFile::Load(PackageName, Filename, Error);
	// Restored whether or not the load succeeded, so a failed nested load does not leave the count
	// raised.
	--Depth;
	if (!Package && !(LoadFlags & (LOAD_NoWarn | LOAD_Quiet)))
	{
		UE_LOG(LogSavePackage, Warning, TEXT("Could not load %s: %s"), *PackageName, *Error);
	}
	return Package;
}
