// Copying an object with the objects inside it.

#include "UObject/Class.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

namespace
{
	using FCopyMap = TMap<const UObject*, UObject*>;

	/** Points references to copied objects at their copies, inside one property value. */
	void RemapValue(const FProperty* Property, void* Value, const FCopyMap& Copies)
	{
		if (CastField<FSoftObjectProperty>(Property))
		{
			FSoftObjectPtr& Soft = *static_cast<FSoftObjectPtr*>(Value);
			if (UObject* const* Copy = Copies.Find(Soft.Get()))
			{
				Soft = FSoftObjectPtr(*Copy);
			}
		}
		else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
		{
			if (UObject* const* Copy = Copies.Find(Object->GetObjectPropertyValue(Value)))
			{
				Object->SetObjectPropertyValue(Value, *Copy);
			}
		}
		else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			for (TFieldIterator<FProperty> It(Struct->Struct); It; ++It)
			{
				RemapValue(*It, It->ContainerPtrToValuePtr<void>(Value), Copies);
			}
		}
		else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			FScriptArrayHelper Helper(Array, Value);
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				RemapValue(Array->Inner, Helper.GetRawPtr(Index), Copies);
			}
		}
		else if (const FMapProperty* Map = CastField<FMapProperty>(Property))
		{
			// Keys keep their hash; only values are pointed at copies.
			struct FContext
			{
				const FProperty* ValueProp;
				const FCopyMap* Copies;
			} Context{Map->ValueProp, &Copies};
			Map->GetMapOps().ForEachPair(Value, &Context,
			                             [](void* Raw, void* Key, void* PairValue)
			                             {
				                             FContext* C = static_cast<FContext*>(Raw);
				                             RemapValue(C->ValueProp, PairValue, *C->Copies);
			                             });
		}
	}
} // namespace

UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, const FName DestName,
                               EObjectFlags FlagMask, UClass* DestClass)
{
	if (!SourceObject)
	{
		return nullptr;
	}
	UClass* Class = DestClass ? DestClass : SourceObject->GetClass();
	if (Class != SourceObject->GetClass())
	{
		return nullptr;
	}
	const EObjectFlags Kept =
	    EObjectFlags(SourceObject->GetFlags() & FlagMask & ~(RF_MarkAsRootSet | RF_ClassDefaultObject));
	FName Name = DestName;
	if (Name.IsNone())
	{
		Name = StaticFindObject(nullptr, DestOuter, *SourceObject->GetName(), true)
		           ? MakeUniqueObjectName(DestOuter, Class, FName(*SourceObject->GetName()))
		           : FName(*SourceObject->GetName());
	}
	UObject* Root = StaticConstructObject(Class, DestOuter, Name, Kept);

	FCopyMap Copies;
	Copies.Add(SourceObject, Root);
	TArray<UObject*> Inners;
	GetObjectsWithOuter(SourceObject, Inners, true);
	TArray<TPair<const UObject*, UObject*>> Pairs;
	Pairs.Add(TPair<const UObject*, UObject*>(SourceObject, Root));
	// Each inner is made inside the copy of its outer: outers first.
	bool bProgress = true;
	while (bProgress)
	{
		bProgress = false;
		for (UObject* Inner : Inners)
		{
			UObject* const* CopiedOuter = Copies.Find(Inner->GetOuter());
			if (Copies.Contains(Inner) || !CopiedOuter)
			{
				continue;
			}
			// Subobjects that the outer's constructor made are already there.
			UObject* Copy = StaticFindObject(nullptr, *CopiedOuter, *Inner->GetName(), true);
			if (!Copy || Copy->GetClass() != Inner->GetClass())
			{
				Copy = StaticConstructObject(Inner->GetClass(), *CopiedOuter, FName(*Inner->GetName()),
				                             EObjectFlags(Inner->GetFlags() & FlagMask & ~RF_MarkAsRootSet));
			}
			Copies.Add(Inner, Copy);
			Pairs.Add(TPair<const UObject*, UObject*>(Inner, Copy));
			bProgress = true;
		}
	}
	for (const TPair<const UObject*, UObject*>& Pair : Pairs)
	{
		for (TFieldIterator<FProperty> It(Pair.Key->GetClass()); It; ++It)
		{
			It->CopyCompleteValue_InContainer(Pair.Value, Pair.Key);
			RemapValue(*It, It->ContainerPtrToValuePtr<void>(Pair.Value), Copies);
		}
	}
	return Root;
}
