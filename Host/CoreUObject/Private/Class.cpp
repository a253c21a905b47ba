/*
 * Implements the reflection types' runtime behaviour: display text derived from member names,
 * per-key string metadata, lookups that walk super-struct and super-class chains, per-element
 * construction and copying of script structs, enum entry tables, and the parameter stepping that
 * native thunks use through FFrame. Name lookups compare text while ignoring case and search the
 * type before its supers, so a member on a subclass hides a same-named one on a base. Enum queries
 * by index return INDEX_NONE, a None name or empty text when the index is out of range. Queries by
 * value or name chain into the index queries, so a miss carries through as INDEX_NONE.
 */
#include "UObject/Class.h"

#include "HostObjectTable.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"

#include <cwctype>

namespace
{
	// A function-local static lets Get and GetMetaData return a reference that stays valid after
	// the call when a key is missing.
	const FString& EmptyString()
	{
		static const FString Empty;
		return Empty;
	}
} // namespace

/** "GridSpacingCm" -> "Grid Spacing Cm"; a bool's "b" prefix is dropped ("bShowArrow" -> "Show Arrow"). */
FString HostNameToDisplayString(const FString& Name, bool bIsBool)
{
	FString Source = Name;
	// The prefix is dropped only when an uppercase letter follows, so "bShowArrow" loses its "b"
	// but "bool" or a lone "b" keeps it.
	if (bIsBool && Source.Len() > 1 && Source[0] == TEXT('b') && std::iswupper(Source[1]))
	{
		Source = Source.RightChop(1);
	}
	FString Out;
	for (int32 Index = 0; Index < Source.Len(); ++Index)
	{
		const TCHAR C = Source[Index];
		// Underscores are not copied; each one becomes a single space, so "Max_Speed" gives "Max
		// Speed".
		if (C == TEXT('_'))
		{
			Out += TEXT(' ');
			continue;
		}
		// No space is inserted at the start or right after a space, so "_Speed" or "A_B" never
		// gets a doubled space.
		if (Index > 0 && Out.Len() > 0 && Out[Out.Len() - 1] != TEXT(' '))
		{
			const TCHAR Prev = Source[Index - 1];
			const bool bNextLower = Index + 1 < Source.Len() && std::iswlower(Source[Index + 1]);
			// A word starts at an uppercase letter after a lowercase one, at the last capital of
			// an acronym that comes before a lowercase letter, or at the first digit of a run.
			// Traced on "HTTPServer2": at 'S', Prev 'P' is upper and 'e' is lower, and at '2',
			// Prev 'r' is not a digit, giving "HTTP Server 2".
			const bool bWordStart =
			    (std::iswupper(C) && (std::iswlower(Prev) || (std::iswupper(Prev) && bNextLower))) ||
			    (std::iswdigit(C) && !std::iswdigit(Prev));
			if (bWordStart)
			{
				Out += TEXT(' ');
			}
		}
		Out += C;
	}
	return Out;
}

const FString& FHostMetaData::Get(const TCHAR* Key) const
{
	const FString* Value = Find(Key);
	return Value ? *Value : EmptyString();
}

const FString* FHostMetaData::Find(const TCHAR* Key) const
{
	return Values.Find(FString(Key));
}

void FHostMetaData::Set(const TCHAR* Key, const FString& Value)
{
	// Overwriting in place keeps each key stored once, so Add is reached only for new keys.
	if (FString* Existing = Values.Find(FString(Key)))
	{
		*Existing = Value;
		return;
	}
	Values.Add(FString(Key), Value);
}

void FHostMetaData::Remove(const TCHAR* Key)
{
	Values.Remove(FString(Key));
}

FText UField::GetDisplayNameText() const
{
	// A present DisplayName wins even when its value is empty; only a missing key falls back to
	// the spaced-out object name.
	if (const FString* DisplayName = FindMetaData(TEXT("DisplayName")))
	{
		return FText::FromString(*DisplayName);
	}
	return FText::FromString(HostNameToDisplayString(GetName(), false));
}

FText UField::GetToolTipText() const
{
	return FText::FromString(GetMetaData(TEXT("ToolTip")));
}

UStruct::~UStruct()
{
	// The struct deletes every property in its list, so a property added through AddProperty
	// belongs to this struct and must not be freed elsewhere.
	for (FProperty* Property : Properties)
	{
		delete Property;
	}
}

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	// A struct counts as a child of itself. A null SomeBase is never matched, because the walk
	// stops before Struct becomes null.
	for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	// The name is converted to text once, and each property's name is compared to it while
	// ignoring case.
	const FString Wanted = InName.ToString();
	for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
	{
		for (FProperty* Property : Struct->Properties)
		{
			if (Property->GetName().Equals(Wanted, ESearchCase::IgnoreCase))
			{
				return Property;
			}
		}
	}
	return nullptr;
}

void UStruct::AddProperty(FProperty* Property)
{
	Property->SetOwnerStruct(this);
	// Appending keeps the declaration order of AddProperty calls, which FindPropertyByName and
	// FFrame::NextParameter both rely on.
	Properties.Add(Property);
}

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		// Elements sit PropertiesSize bytes apart: with ArrayDim 3 and a size of 12, elements are
		// constructed at offsets 0, 12 and 24. An ArrayDim of zero or less does nothing.
		Ops.Construct((uint8*)Dest + Index * PropertiesSize);
	}
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		Ops.Destruct((uint8*)Dest + Index * PropertiesSize);
	}
}

void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		Ops.Copy((uint8*)Dest + Index * PropertiesSize, (const uint8*)Src + Index * PropertiesSize);
	}
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B) const
{
	// A type-supplied Equals decides alone. Otherwise every reflected property must be identical,
	// and the first difference returns false.
	if (Ops.Equals)
	{
		return Ops.Equals(A, B);
	}
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (!It->Identical_InContainer(A, B))
		{
			return false;
		}
	}
	return true;
}

UClass* UFunction::GetOwnerClass() const
{
	return static_cast<UClass*>(GetOuter());
}

FProperty* UFunction::GetReturnProperty() const
{
	// Only the function's own list is searched; the first property flagged CPF_ReturnParm is the
	// result, and null means no return value.
	for (FProperty* Property : Properties)
	{
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return Property;
		}
	}
	return nullptr;
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL)
{
	// A function without a native thunk stops on the check instead of calling through a null
	// pointer.
	checkf(Func != nullptr, TEXT("Function %s has no native thunk"), *GetName());
	Func(Obj, Stack, RESULT_PARAM);
}

FName UClass::GetConfigName() const
{
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		// The nearest class in the chain with a non-None config name decides; if none sets one,
		// the result is None.
		if (!Class->ClassConfigName.IsNone())
		{
			return Class->ClassConfigName;
		}
	}
	return FName();
}

const TCHAR* UClass::GetPrefixCPP() const
{
	// Actors start with "A"; the engine's actor class is registered as "Actor".
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		// Both the name and the outermost package must match, so a class called "Actor" in another
		// package still gets "U".
		if (Class->GetName().Equals(TEXT("Actor")) && Class->GetOutermost()->GetName().Equals(TEXT("/Script/Engine")))
		{
			return TEXT("A");
		}
	}
	return TEXT("U");
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// The default object is built lazily and only on request when a constructor exists; otherwise
	// the result may be null. It is named "Default__" plus the class name and lives in the class's
	// outermost package.
	if (!ClassDefaultObject && bCreateIfNeeded && ClassConstructor)
	{
		const FString Name = FString(TEXT("Default__")) + GetName();
		ClassDefaultObject = StaticConstructObject(this, (UObject*)GetOutermost(), FName(*Name),
		                                           RF_ClassDefaultObject | RF_ArchetypeObject | RF_Public);
	}
	return ClassDefaultObject;
}

UFunction* UClass::FindFunctionByName(FName InName) const
{
	const FString Wanted = InName.ToString();
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		for (UFunction* Function : Class->Functions)
		{
			// The class's own functions are searched before those of its super classes, comparing
			// names while ignoring case.
			if (Function->GetName().Equals(Wanted, ESearchCase::IgnoreCase))
			{
				return Function;
			}
		}
	}
	return nullptr;
}

FString UEnum::FullName(const FString& ShortName) const
{
	// Regular enums use bare short names; other forms are qualified with the enum's name, e.g.
	// "EMode::Fast".
	return CppForm == ECppForm::Regular ? ShortName : GetName() + TEXT("::") + ShortName;
}

void UEnum::AddEntry(const FString& ShortName, int64 Value)
{
	// Keep the generated "_MAX" entry last, one past the largest value.
	if (Entries.Num() > 0)
	{
		// Drops the generated "_MAX" entry added by the previous call; after the first call, the
		// last entry is always that generated one.
		Entries.RemoveAt(Entries.Num() - 1);
	}
	FEntry Entry;
	Entry.ShortName = ShortName;
	Entry.Value = Value;
	Entries.Add(Entry);
	// Max is taken over all entries, the new one included. Adding A=0 and then B=5 yields A, B and
	// a "_MAX" entry of 6; a single entry of -3 yields -2.
	int64 Max = Entries[0].Value;
	for (const FEntry& Existing : Entries)
	{
		Max = Existing.Value > Max ? Existing.Value : Max;
	}
	FEntry MaxEntry;
	MaxEntry.ShortName = GetName() + TEXT("_MAX");
	MaxEntry.Value = Max + 1;
	Entries.Add(MaxEntry);
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	// The name is built from the qualified form, so non-Regular enums return "Enum::Short" names.
	return Entries.IsValidIndex(Index) ? FName(*FullName(Entries[Index].ShortName)) : FName();
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	return Entries.IsValidIndex(Index) ? Entries[Index].ShortName : FString();
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	return Entries.IsValidIndex(Index) ? Entries[Index].Value : INDEX_NONE;
}

int32 UEnum::GetIndexByValue(int64 Value) const
{
	// This is a linear scan, and when two entries share a value the first one wins.
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		if (Entries[Index].Value == Value)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByNameString(const FString& Name) const
{
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		// Either spelling matches, ignoring case: "Fast" and "EMode::Fast" both find the same
		// entry.
		if (Entries[Index].ShortName.Equals(Name, ESearchCase::IgnoreCase) ||
		    FullName(Entries[Index].ShortName).Equals(Name, ESearchCase::IgnoreCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName Name) const
{
	return GetIndexByNameString(Name.ToString());
}

FName UEnum::GetNameByValue(int64 Value) const
{
	return GetNameByIndex(GetIndexByValue(Value));
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
	return GetNameStringByIndex(GetIndexByValue(Value));
}

int64 UEnum::GetValueByName(FName Name) const
{
	return GetValueByIndex(GetIndexByName(Name));
}

int64 UEnum::GetValueByNameString(const FString& Name) const
{
	return GetValueByIndex(GetIndexByNameString(Name));
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
	if (!Entries.IsValidIndex(Index))
	{
		return FText::GetEmpty();
	}
	// Without per-entry DisplayName metadata, the short name is returned as it is, with no spacing
	// applied.
	if (const FString* DisplayName = Entries[Index].MetaData.Find(TEXT("DisplayName")))
	{
		return FText::FromString(*DisplayName);
	}
	return FText::FromString(Entries[Index].ShortName);
}

FText UEnum::GetDisplayNameTextByValue(int64 Value) const
{
	return GetDisplayNameTextByIndex(GetIndexByValue(Value));
}

FText UEnum::GetToolTipTextByIndex(int32 Index) const
{
	return FText::FromString(GetMetaData(TEXT("ToolTip"), Index));
}

int64 UEnum::GetMaxEnumValue() const
{
	// This is the value of the last entry, which is the generated "_MAX" entry; an enum with no
	// entries returns 0.
	return Entries.Num() > 0 ? Entries[Entries.Num() - 1].Value : 0;
}

const FString& UEnum::GetMetaData(const TCHAR* Key, int32 Index) const
{
	// INDEX_NONE addresses the enum's own metadata, and any other index addresses that entry's
	// metadata; an invalid index yields the shared empty string.
	if (Index == INDEX_NONE)
	{
		return UField::GetMetaData(Key);
	}
	return Entries.IsValidIndex(Index) ? Entries[Index].MetaData.Get(Key) : EmptyString();
}

bool UEnum::HasMetaData(const TCHAR* Key, int32 Index) const
{
	if (Index == INDEX_NONE)
	{
		return UField::HasMetaData(Key);
	}
	return Entries.IsValidIndex(Index) && Entries[Index].MetaData.Has(Key);
}

void UEnum::SetMetaData(const TCHAR* Key, const FString& Value, int32 Index)
{
	if (Index == INDEX_NONE)
	{
		UField::SetMetaData(Key, Value);
	}
	else if (Entries.IsValidIndex(Index))
	{
		Entries[Index].MetaData.Set(Key, Value);
	}
}

FProperty* FFrame::NextParameter()
{
	// Parameters that are not return values are counted in declaration order, and the one at
	// NextParamIndex is returned. The index then advances, so successive calls yield successive
	// parameters and return null once all are consumed; each call rescans from the start.
	int32 Seen = 0;
	for (FProperty* Property : Node->GetOwnProperties())
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			if (Seen++ == NextParamIndex)
			{
				++NextParamIndex;
				return Property;
			}
		}
	}
	return nullptr;
}

void FFrame::StepCompiledIn(void* Result)
{
	FProperty* Property = NextParameter();
	checkf(Property != nullptr, TEXT("%s reads more parameters than it declares"), *Node->GetName());
	// The parameter's value is copied out of the frame's Locals into Result.
	Property->CopyCompleteValue(Result, Property->ContainerPtrToValuePtr<void>(Locals));
}

void* FFrame::StepCompiledInRefPtr()
{
	FProperty* Property = NextParameter();
	checkf(Property != nullptr, TEXT("%s reads more parameters than it declares"), *Node->GetName());
	// The result is an address inside Locals, so a caller can write through it to change the
	// frame's parameter in place.
	return Property->ContainerPtrToValuePtr<void>(Locals);
}
