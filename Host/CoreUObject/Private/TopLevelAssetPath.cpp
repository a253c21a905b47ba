/*
 * Holds only paths of the form "/Package.Asset", where the asset sits directly in its package, as
 * two names. Both constructors leave the names untouched when their input does not fit that form;
 * ToString gives an empty string in that case, guarded by IsValid.
 */
#include "UObject/TopLevelAssetPath.h"

#include "UObject/Object.h"
#include "UObject/Package.h"

FTopLevelAssetPath::FTopLevelAssetPath(const FString& Path)
{
	int32 Dot = INDEX_NONE;
	// Accepts exactly one dot, not at index 0 or 1 and not last, and no ':'. "/Game/A.B" passes;
	// "/Game/A.B.C", "/Game/A:B" and "/.B" do not.
	if (Path.StartsWith(TEXT("/")) && Path.FindChar(TEXT('.'), Dot) && Dot > 1 && Dot + 1 < Path.Len() &&
	    !Path.Mid(Dot + 1).Contains(TEXT(".")) && !Path.Contains(TEXT(":")))
	{
		PackageName = FName(*Path.Left(Dot));
		AssetName = FName(*Path.Mid(Dot + 1));
	}
}

FTopLevelAssetPath::FTopLevelAssetPath(const UObject* Object)
{
	// Only an object whose outer is its outermost, that is, one placed directly in a package, gets
	// a path.
	if (Object && Object->GetOuter() && Object->GetOuter() == Object->GetOutermost())
	{
		PackageName = FName(*Object->GetOuter()->GetName());
		AssetName = FName(*Object->GetName());
	}
}

FString FTopLevelAssetPath::ToString() const
{
	return IsValid() ? PackageName.ToString() + TEXT(".") + AssetName.ToString() : FString();
}
