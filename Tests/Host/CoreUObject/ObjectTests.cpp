// Objects: creation, names and paths, casts, garbage, weak and soft references.

#include "ReflectionTestTypes.h"

#include "Delegates/Delegate.h"
#include "Host/HostObjects.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

namespace
{
	std::string Narrow(const FString& Text)
	{
		std::string Out;
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			Out += char(Text[Index]);
		}
		return Out;
	}

	/** Whether LoadObject takes a P as its sandbox. */
	template <class P> constexpr bool LoadObjectTakesSandbox = requires(P Sandbox)
	{
		LoadObject<UTestThing>(nullptr, TEXT("/Game/None.None"), nullptr, LOAD_None, Sandbox);
	};
} // namespace

TEST(Objects, NewObjectNamesOutersAndPaths)
{
	UPackage* Transient = GetTransientPackage();
	EXPECT_EQ(Narrow(Transient->GetName()), "/Engine/Transient");

	UTestThing* A = NewObject<UTestThing>();
	UTestThing* B = NewObject<UTestThing>();
	EXPECT_EQ(A->GetOuter(), Transient);
	EXPECT_EQ(A->GetClass(), UTestThing::StaticClass());
	EXPECT_NE(A->GetName(), B->GetName());
	EXPECT_EQ(Narrow(A->GetName()).rfind("TestThing_", 0), 0u);

	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Level"));
	EXPECT_EQ(CreatePackage(TEXT("/Game/Tests/Level")), Package);
	UTestThing* Named = NewObject<UTestThing>(Package, TEXT("Marker"), RF_Transactional);
	EXPECT_TRUE(Named->HasAnyFlags(RF_Transactional));
	EXPECT_EQ(Narrow(Named->GetPathName()), "/Game/Tests/Level.Marker");
	EXPECT_EQ(Narrow(Named->Child->GetPathName()), "/Game/Tests/Level.Marker:Child");
	EXPECT_TRUE(Named->Child->HasAnyFlags(RF_DefaultSubObject));
	EXPECT_EQ(Named->Child->GetOuter(), Named);
	EXPECT_EQ(Named->GetOutermost(), Package);
	EXPECT_EQ(Narrow(Named->GetFullName()), "TestThing /Game/Tests/Level.Marker");

	EXPECT_EQ(FindObject<UTestThing>(nullptr, TEXT("/Game/Tests/Level.Marker")), Named);
	EXPECT_EQ(FindObject<UTestThing>(Package, TEXT("marker")), Named);
	EXPECT_EQ(FindObject<UTestThing>(nullptr, TEXT("/Game/Tests/Level.Marker:Child")), Named->Child.Get());
	EXPECT_EQ(FindObject<UPackage>(nullptr, TEXT("/Game/Tests/Level.Marker")), nullptr);

	TArray<UObject*> Inners;
	GetObjectsWithOuter(Package, Inners, true);
	EXPECT_EQ(Inners.Num(), 2);
	Inners.Empty();
	GetObjectsWithOuter(Package, Inners, false);
	EXPECT_EQ(Inners.Num(), 1);
}

TEST(Objects, IsAAndCasts)
{
	UTestThing* Thing = NewObject<UTestThing>();
	UObject* AsObject = Thing;
	EXPECT_TRUE(Thing->IsA<UTestBase>());
	EXPECT_TRUE(Thing->IsA(UObject::StaticClass()));
	EXPECT_FALSE(Thing->IsA<UPackage>());
	EXPECT_EQ(Cast<UTestBase>(AsObject), Thing);
	EXPECT_EQ(Cast<UPackage>(AsObject), nullptr);
	EXPECT_EQ(Cast<UTestThing>((UObject*)nullptr), nullptr);
	EXPECT_EQ(ExactCast<UTestBase>(AsObject), nullptr);
	EXPECT_EQ(Cast<UClass>(UTestThing::StaticClass()), UTestThing::StaticClass());

	TSubclassOf<UTestBase> Good = UTestThing::StaticClass();
	TSubclassOf<UTestThing> Bad = UPackage::StaticClass();
	EXPECT_EQ(Good.Get(), UTestThing::StaticClass());
	EXPECT_EQ(Bad.Get(), nullptr);
}

// As in the engine: a cast keeps the const-ness of what it casts (a read-only object never comes back
// writable) and CastChecked fails on null as it does on an object of another class; the load functions
// take a writable class and a package map as their sandbox, not any pointer.
TEST(Objects, CastsAndLoadsAcceptNoMoreThanTheEngines)
{
	static_assert(!std::is_invocable_v<decltype(&StaticLoadClass), const UClass*, UObject*, const TCHAR*, const TCHAR*,
	                                   uint32, UPackageMap*>);
	static_assert(std::is_invocable_v<decltype(&StaticLoadClass), UClass*, UObject*, const TCHAR*, const TCHAR*, uint32,
	                                  UPackageMap*>);
	static_assert(!std::is_invocable_v<decltype(&StaticLoadObject), const UClass*, UObject*, const TCHAR*, const TCHAR*,
	                                   uint32, UPackageMap*, bool>);
	static_assert(!std::is_invocable_v<decltype(&StaticLoadObject), UClass*, UObject*, const TCHAR*, const TCHAR*,
	                                   uint32, void*, bool>);
	static_assert(!LoadObjectTakesSandbox<void*>);
	static_assert(LoadObjectTakesSandbox<UPackageMap*>);

	static_assert(std::is_same_v<decltype(Cast<UTestThing>(std::declval<const UObject*>())), const UTestThing*>);
	static_assert(std::is_same_v<decltype(Cast<UTestThing>(std::declval<UObject*>())), UTestThing*>);
	static_assert(std::is_same_v<decltype(CastChecked<UTestThing>(std::declval<const UObject*>())), const UTestThing*>);
	static_assert(std::is_same_v<decltype(ExactCast<UTestThing>(std::declval<const UObject*>())), const UTestThing*>);
	static_assert(!std::is_convertible_v<decltype(Cast<UTestThing>(std::declval<const UObject*>())), UTestThing*>);

	UTestThing* Thing = NewObject<UTestThing>();
	const UObject* ReadOnly = Thing;
	EXPECT_EQ(Cast<UTestBase>(ReadOnly), Thing);
	EXPECT_EQ(CastChecked<UTestThing>(ReadOnly), Thing);
	EXPECT_DEATH(CastChecked<UTestThing>(static_cast<UObject*>(nullptr)), "given null");
	EXPECT_DEATH(CastChecked<UPackage>(ReadOnly), "not of the class cast to");
}

TEST(Objects, AbstractClassesCannotBeInstantiated)
{
	EXPECT_DEATH(NewObject<UTestBase>(), "abstract");
}

TEST(Objects, GarbageInvalidatesAndCollectionDestroys)
{
	FHostObjects::CollectGarbage();
	UTestThing* Thing = NewObject<UTestThing>();
	UTestThing* Child = Thing->Child;
	const TWeakObjectPtr<UTestThing> Weak(Thing);
	const TWeakObjectPtr<UTestThing> WeakChild(Child);
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_TRUE(IsValid(Thing));
	EXPECT_FALSE(IsValid(nullptr));

	Thing->MarkAsGarbage();
	EXPECT_FALSE(IsValid(Thing));
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_EQ(Weak.Get(true), Thing);
	EXPECT_TRUE(WeakChild.IsValid());

	const int32 Before = FHostObjects::GetObjectCount();
	EXPECT_EQ(FHostObjects::CollectGarbage(), 2);
	EXPECT_EQ(FHostObjects::GetObjectCount(), Before - 2);
	EXPECT_EQ(Weak.Get(true), nullptr);
	EXPECT_FALSE(WeakChild.IsValid());
	EXPECT_TRUE(Weak.IsStale());

	// A slot reused by a new object does not revive the old weak pointer.
	UTestThing* Next = NewObject<UTestThing>();
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_TRUE(IsValid(Next));
}

TEST(Objects, RootedObjectsSurvive)
{
	UTestThing* Thing = NewObject<UTestThing>();
	Thing->AddToRoot();
	Thing->MarkAsGarbage();
	EXPECT_TRUE(IsValid(Thing));
	FHostObjects::CollectGarbage();
	EXPECT_TRUE(TWeakObjectPtr<UTestThing>(Thing).IsValid());
	Thing->RemoveFromRoot();
}

TEST(Objects, ReusingANameReplacesTheOldObject)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Replace"));
	UTestThing* First = NewObject<UTestThing>(Package, TEXT("Same"));
	UTestThing* Second = NewObject<UTestThing>(Package, TEXT("Same"));
	EXPECT_FALSE(IsValid(First));
	EXPECT_EQ(FindObject<UTestThing>(Package, TEXT("Same")), Second);
}

TEST(Objects, RenameMovesTheName)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Rename"));
	UTestThing* Thing = NewObject<UTestThing>(Package, TEXT("Old"));
	UTestThing* Other = NewObject<UTestThing>(Package, TEXT("Taken"));
	EXPECT_FALSE(Thing->Rename(TEXT("Taken")));
	EXPECT_TRUE(Thing->Rename(TEXT("New")));
	EXPECT_EQ(FindObject<UTestThing>(Package, TEXT("Old")), nullptr);
	EXPECT_EQ(FindObject<UTestThing>(Package, TEXT("New")), Thing);
	EXPECT_EQ(FindObject<UTestThing>(Package, TEXT("Taken")), Other);
}

TEST(Objects, ModifyDirtiesThePackageButNotTheTransientOne)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Dirty"));
	UTestThing* Thing = NewObject<UTestThing>(Package, TEXT("Thing"));
	EXPECT_FALSE(Package->IsDirty());
	Thing->Modify();
	EXPECT_TRUE(Package->IsDirty());
	UTestThing* Transient = NewObject<UTestThing>();
	EXPECT_FALSE(Transient->MarkPackageDirty());
	EXPECT_FALSE(GetTransientPackage()->IsDirty());
}

TEST(Objects, PropertyChangeEventsNameTheProperty)
{
	UTestThing* Thing = NewObject<UTestThing>();
	FProperty* Arrow = UTestThing::StaticClass()->FindPropertyByName(TEXT("bShowArrow"));
	FPropertyChangedEvent Event(Arrow);
	Thing->PostEditChangeProperty(Event);
	EXPECT_EQ(Narrow(Thing->LastChangedProperty.ToString()), "bShowArrow");
}

TEST(SoftObjectPath, ParsesAndResolves)
{
	struct FCase
	{
		const TCHAR* Path;
		bool bValid;
		const char* Package;
		const char* Asset;
		const char* SubPath;
	};
	const FCase Cases[] = {
	    {TEXT("/Script/MovieRenderPipelineEditor.MoviePipelinePIEExecutor"), true, "/Script/MovieRenderPipelineEditor",
	     "MoviePipelinePIEExecutor", ""},
	    {TEXT("/OstraPlugin/MRG_OstraPanorama.MRG_OstraPanorama"), true, "/OstraPlugin/MRG_OstraPanorama",
	     "MRG_OstraPanorama", ""},
	    {TEXT("/Game/Map.Map:PersistentLevel.Actor"), true, "/Game/Map", "Map", "PersistentLevel.Actor"},
	    {TEXT("Class'/Script/HostTests.TestThing'"), true, "/Script/HostTests", "TestThing", ""},
	    {TEXT("/Game/OnlyPackage"), false, "/Game/OnlyPackage", "", ""},
	    {TEXT(""), false, "", "", ""},
	};
	for (const FCase& Case : Cases)
	{
		const FSoftObjectPath Path(Case.Path);
		EXPECT_EQ(Path.IsValid(), Case.bValid) << Narrow(Case.Path);
		EXPECT_EQ(Narrow(Path.GetLongPackageName()), Case.Package);
		EXPECT_EQ(Narrow(Path.GetAssetName()), Case.Asset);
		EXPECT_EQ(Narrow(Path.GetSubPathString()), Case.SubPath);
	}
	EXPECT_EQ(FSoftObjectPath(TEXT("/Script/HostTests.TestThing")).TryLoad(), UTestThing::StaticClass());
	EXPECT_EQ(FSoftObjectPath(TEXT("/Script/HostTests.Missing")).TryLoad(), nullptr);
	EXPECT_EQ(Narrow(FSoftObjectPath(UTestThing::StaticClass()).ToString()), "/Script/HostTests.TestThing");
}

DECLARE_MULTICAST_DELEGATE(FTestObjectEvent);

TEST(Objects, DelegatesBoundToObjectsSkipDeadObjects)
{
	UTestThing* Thing = NewObject<UTestThing>();
	FTestObjectEvent Event;
	int32 Calls = 0;
	Event.AddWeakLambda(Thing, [&Calls] { ++Calls; });
	Event.Broadcast();
	EXPECT_EQ(Calls, 1);
	Thing->MarkAsGarbage();
	Event.Broadcast();
	EXPECT_EQ(Calls, 1);
}
