/*
 * Keeps an object path as three parts, package, asset and subpath, filled once by SetPath and
 * joined again by ToString. ResolveObject only looks in memory through StaticFindObject, while
 * TryLoad goes through StaticLoadObject, which may load the package from disk. The class variants
 * run the same look-ups and keep the result only if it is a UClass.
 */
#include "UObject/SoftObjectPath.h"

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
	SetPath(Object ? Object->GetPathName() : FString());
}

// All three parts are cleared first, so a path with fewer parts leaves no earlier values behind.
// Example: "Class'/Game/A.B:C.D'" gives PackageName "/Game/A", AssetName "B" and SubPath "C.D".
// Splitting at ':' before '.' keeps dots inside the subpath.
void FSoftObjectPath::SetPath(const FString& Path)
{
	PackageName.Empty();
	AssetName.Empty();
	SubPath.Empty();
	FString Rest = Path;
	Rest.TrimStartAndEndInline();
	// "Class'/Game/X.Y'" keeps only the quoted path.
	const int32 Quote = Rest.Find(TEXT("'"));
	if (Quote != INDEX_NONE && Rest.Len() > Quote + 1 && Rest[Rest.Len() - 1] == TEXT('\''))
	{
		Rest = Rest.Mid(Quote + 1, Rest.Len() - Quote - 2);
	}
	const int32 Colon = Rest.Find(TEXT(":"));
	if (Colon != INDEX_NONE)
	{
		SubPath = Rest.RightChop(Colon + 1);
		Rest = Rest.Left(Colon);
	}
	const int32 Dot = Rest.Find(TEXT("."));
	if (Dot != INDEX_NONE)
	{
		PackageName = Rest.Left(Dot);
		// Only the first dot splits, so "/Game/A.B.C" gives AssetName "B.C".
		AssetName = Rest.RightChop(Dot + 1);
	}
	else
	{
		PackageName = Rest;
	}
}

FString FSoftObjectPath::GetAssetPathString() const
{
	return AssetName.IsEmpty() ? PackageName : PackageName + TEXT(".") + AssetName;
}

FString FSoftObjectPath::ToString() const
{
	return SubPath.IsEmpty() ? GetAssetPathString() : GetAssetPathString() + TEXT(":") + SubPath;
}

UObject* FSoftObjectPath::ResolveObject() const
{
	return IsNull() ? nullptr : StaticFindObject(nullptr, nullptr, *ToString());
}

UClass* FSoftClassPath::ResolveClass() const
{
	UObject* Object = ResolveObject();
	// An object that is found but is not a class gives null, just like a missing one.
	return Object && Object->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Object) : nullptr;
}

bool FSoftClassPath::ClassIsChildOf(const UClass* Class, const UClass* Base)
{
	return Class->IsChildOf(Base);
}

UObject* FSoftObjectPath::TryLoad() const
{
	return IsNull() ? nullptr : StaticLoadObject(UObject::StaticClass(), nullptr, *ToString(), nullptr, LOAD_NoWarn);
}

UClass* FSoftClassPath::TryLoadClass() const
{
	UObject* Object = TryLoad();
	return Object && Object->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Object) : nullptr;
}
