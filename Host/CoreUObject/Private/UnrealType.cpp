/*
 * Implements the reflected field types: names and metadata, value handling through each property's
 * Ops table, text export per property type, and helpers for arrays and maps. Values are located
 * from a container pointer plus the property's offset and element size, and every container
 * operation repeats over ArrayDim elements. Array, map and enum properties own their inner
 * properties and delete them in their destructors. Text export recurses through struct fields,
 * array elements and map pairs, so nested values come out in parenthesized groups.
 */
#include "UObject/UnrealType.h"

#include <cstdio>

// Used by GetDisplayNameText when a field has no "DisplayName" metadata.
FString HostNameToDisplayString(const FString& Name, bool bIsBool);

FName FField::GetFName() const
{
	return FName(*NamePrivate);
}

UClass* FField::GetOwnerClass() const
{
	// A field owned by something other than a class, such as a struct, gives null.
	return Owner && Owner->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Owner) : nullptr;
}

FText FField::GetDisplayNameText() const
{
	if (const FString* DisplayName = FindMetaData(TEXT("DisplayName")))
	{
		return FText::FromString(*DisplayName);
	}
	// The dynamic_cast tells the display-name helper whether this field is a bool property.
	return FText::FromString(HostNameToDisplayString(NamePrivate, dynamic_cast<const FBoolProperty*>(this) != nullptr));
}

FText FField::GetToolTipText() const
{
	return FText::FromString(GetMetaData(TEXT("ToolTip")));
}

FProperty::FProperty(const FString& InName, int32 InOffset, int32 InElementSize, EPropertyFlags InFlags,
                     const FHostTypeOps& InOps)
    : FField(InName), ElementSize(InElementSize), PropertyFlags(InFlags), Offset_Internal(InOffset), Ops(InOps)
{
}

void FProperty::InitializeValue(void* Dest) const
{
	// Elements are ElementSize apart: with ArrayDim 3 and ElementSize 4, the offsets are 0, 4 and
	// 8.
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		Ops.Construct((uint8*)Dest + Index * ElementSize);
	}
}

void FProperty::DestroyValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		Ops.Destruct((uint8*)Dest + Index * ElementSize);
	}
}

void FProperty::CopySingleValue(void* Dest, const void* Src) const
{
	// Copies one element only, whatever ArrayDim is.
	Ops.Copy(Dest, Src);
}

void FProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		Ops.Copy((uint8*)Dest + Index * ElementSize, (const uint8*)Src + Index * ElementSize);
	}
}

void FProperty::CopyCompleteValue_InContainer(void* Dest, const void* Src) const
{
	// Both arguments are containers; the property's offset is applied to each one before copying.
	CopyCompleteValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src));
}

bool FProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// A type with no Equals op never compares identical, even when A and B are the same address.
	return Ops.Equals ? Ops.Equals(A, B) : false;
}

bool FProperty::Identical_InContainer(const void* A, const void* B, int32 ArrayIndex, uint32 PortFlags) const
{
	return Identical(ContainerPtrToValuePtr<void>(A, ArrayIndex), ContainerPtrToValuePtr<void>(B, ArrayIndex),
	                 PortFlags);
}

FString FProperty::ExportText_InContainer(const void* Container, int32 ArrayIndex) const
{
	FString Text;
	// Starts from an empty string, and ArrayIndex picks which element of a fixed array is
	// exported.
	ExportTextItem_Direct(Text, ContainerPtrToValuePtr<void>(Container, ArrayIndex), nullptr, nullptr, 0);
	return Text;
}

FString FNumericProperty::GetNumericPropertyValueToString(const void* Data) const
{
	if (IsFloatingPoint())
	{
		char Buffer[64];
		// %g prints up to six significant digits: 0.1 prints "0.1" and 1234567.0 prints
		// "1.23457e+06".
		std::snprintf(Buffer, sizeof(Buffer), "%g", GetFloatingPointPropertyValue(Data));
		return FString(Buffer);
	}
	return FString::Printf(TEXT("%lld"), (long long)GetSignedIntPropertyValue(Data));
}

void FByteProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
                                          UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// With an enum set, the byte is exported as the enumerator's name instead of its number.
	if (Enum)
	{
		ValueStr += Enum->GetNameStringByValue(*(const uint8*)PropertyValue);
		return;
	}
	ValueStr += GetNumericPropertyValueToString(PropertyValue);
}

FEnumProperty::FEnumProperty(const FString& InName, int32 InOffset, int32 InElementSize, EPropertyFlags InFlags,
                             const FHostTypeOps& InOps, FNumericProperty* InUnderlying)
    : FProperty(InName, InOffset, InElementSize, InFlags, InOps), UnderlyingProp(InUnderlying)
{
}

FEnumProperty::~FEnumProperty()
{
	// The enum property owns its underlying numeric property.
	delete UnderlyingProp;
}

FString FEnumProperty::GetCPPType() const
{
	return Enum ? Enum->GetName() : FString(TEXT("uint8"));
}

void FEnumProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
                                          UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// The value is read through the underlying property, so the storage width follows that
	// property.
	const int64 Value = UnderlyingProp->GetSignedIntPropertyValue(PropertyValue);
	ValueStr += Enum ? Enum->GetNameStringByValue(Value) : FString::Printf(TEXT("%lld"), (long long)Value);
}

void FBoolProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
                                          UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// Exported as "True" or "False".
	ValueStr += GetPropertyValue(PropertyValue) ? TEXT("True") : TEXT("False");
}

void FStrProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
                                         UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += GetPropertyValue(PropertyValue);
}

void FNameProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
                                          UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += GetPropertyValue(PropertyValue).ToString();
}

void FTextProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
                                          UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += GetPropertyValue(PropertyValue).ToString();
}

FString FStructProperty::GetCPPType() const
{
	// A struct named "Vector" gives "FVector"; with no struct the result is "struct".
	return Struct ? FString(TEXT("F")) + Struct->GetName() : FString(TEXT("struct"));
}

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// Without a struct, the comparison falls back to the Ops table.
	return Struct ? Struct->CompareScriptStruct(A, B) : FProperty::Identical(A, B, PortFlags);
}

void FStructProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
                                            UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// A struct with X = 3 and a true bool B exports as "(X=3,B=True)". Each field is located from
	// the struct value, which serves as its container.
	ValueStr += TEXT("(");
	bool bFirst = true;
	if (Struct)
	{
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			if (!bFirst)
			{
				ValueStr += TEXT(",");
			}
			bFirst = false;
			ValueStr += It->GetName() + TEXT("=");
			It->ExportTextItem_Direct(ValueStr, It->ContainerPtrToValuePtr<void>(PropertyValue), nullptr, Parent,
			                          PortFlags);
		}
	}
	ValueStr += TEXT(")");
}

FObjectPropertyBase::FObjectPropertyBase(const FString& InName, int32 InOffset, int32 InElementSize,
                                         EPropertyFlags InFlags, const FHostTypeOps& InOps,
                                         const FHostObjectRefOps& InRefOps)
    : FProperty(InName, InOffset, InElementSize, InFlags, InOps), RefOps(InRefOps)
{
}

FString FObjectPropertyBase::GetCPPType() const
{
	const FString ClassName =
	    PropertyClass ? FString(PropertyClass->GetPrefixCPP()) + PropertyClass->GetName() : FString(TEXT("UObject"));
	// With no template, a class "Foo" with prefix "U" gives "UFoo*"; with template T it gives
	// "T<UFoo>".
	const FString Template(RefOps.CppTemplate);
	return Template.IsEmpty() ? ClassName + TEXT("*") : Template + TEXT("<") + ClassName + TEXT(">");
}

void FObjectPropertyBase::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
                                                UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	UObject* Object = GetObjectPropertyValue(PropertyValue);
	// The referenced object's full path, or "None" for null.
	ValueStr += Object ? Object->GetPathName() : FString(TEXT("None"));
}

FArrayProperty::FArrayProperty(const FString& InName, int32 InOffset, int32 InElementSize, EPropertyFlags InFlags,
                               const FHostTypeOps& InOps, FProperty* InInner, const FHostArrayOps& InArrayOps)
    : FProperty(InName, InOffset, InElementSize, InFlags, InOps), Inner(InInner), ArrayOps(InArrayOps)
{
}

FArrayProperty::~FArrayProperty()
{
	// The array property owns its element property.
	delete Inner;
}

FString FArrayProperty::GetCPPType() const
{
	return FString(TEXT("TArray<")) + Inner->GetCPPType() + TEXT(">");
}

bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper HelperA(this, A);
	FScriptArrayHelper HelperB(this, B);
	// Lengths are compared first; elements are then compared in order, stopping at the first
	// mismatch.
	if (HelperA.Num() != HelperB.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < HelperA.Num(); ++Index)
	{
		if (!Inner->Identical(HelperA.GetRawPtr(Index), HelperB.GetRawPtr(Index), PortFlags))
		{
			return false;
		}
	}
	return true;
}

void FArrayProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
                                           UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// Elements are comma-separated in parentheses, such as "(1,2,3)"; an empty array gives "()".
	FScriptArrayHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (Index > 0)
		{
			ValueStr += TEXT(",");
		}
		Inner->ExportTextItem_Direct(ValueStr, Helper.GetRawPtr(Index), nullptr, Parent, PortFlags);
	}
	ValueStr += TEXT(")");
}

FMapProperty::FMapProperty(const FString& InName, int32 InOffset, int32 InElementSize, EPropertyFlags InFlags,
                           const FHostTypeOps& InOps, FProperty* InKeyProp, FProperty* InValueProp,
                           const FHostMapOps& InMapOps)
    : FProperty(InName, InOffset, InElementSize, InFlags, InOps), KeyProp(InKeyProp), ValueProp(InValueProp),
      MapOps(InMapOps)
{
}

FMapProperty::~FMapProperty()
{
	delete KeyProp;
	delete ValueProp;
}

FString FMapProperty::GetCPPType() const
{
	return FString(TEXT("TMap<")) + KeyProp->GetCPPType() + TEXT(", ") + ValueProp->GetCPPType() + TEXT(">");
}

void FMapProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
                                         UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// The callback has no captures, so it can convert to the plain function type; all of its state
	// travels in this struct.
	struct FExport
	{
		const FMapProperty* Map;
		FString* Out;
		UObject* Parent;
		int32 PortFlags;
		bool bFirst;
	} Export{this, &ValueStr, Parent, PortFlags, true};
	ValueStr += TEXT("(");
	// Output has the form "((K1,V1),(K2,V2))"; an empty map gives "()".
	MapOps.ForEachPair(
	    const_cast<void*>(PropertyValue), &Export,
	    [](void* Context, void* Key, void* Value)
	    {
		    FExport& State = *static_cast<FExport*>(Context);
		    *State.Out += State.bFirst ? TEXT("(") : TEXT(",(");
		    State.bFirst = false;
		    State.Map->KeyProp->ExportTextItem_Direct(*State.Out, Key, nullptr, State.Parent, State.PortFlags);
		    *State.Out += TEXT(",");
		    State.Map->ValueProp->ExportTextItem_Direct(*State.Out, Value, nullptr, State.Parent, State.PortFlags);
		    *State.Out += TEXT(")");
	    });
	ValueStr += TEXT(")");
}

uint8* FScriptArrayHelper::GetRawPtr(int32 Index) const
{
	// The address is the data start plus Index times the element size. Index must lie in [0,
	// Num()), because it is not checked here.
	return Property->GetArrayOps().GetData(Array) + Index * Property->Inner->GetElementSize();
}

int32 FScriptArrayHelper::AddValue()
{
	return AddValues(1);
}

int32 FScriptArrayHelper::AddValues(int32 Count)
{
	// Returns the index of the first new element: with 4 elements, AddValues(2) resizes to 6 and
	// returns 4.
	const int32 First = Num();
	Resize(First + Count);
	return First;
}

FName FPropertyChangedEvent::GetPropertyName() const
{
	// A null property gives the None name.
	return Property ? Property->GetFName() : FName();
}

FName FPropertyChangedEvent::GetMemberPropertyName() const
{
	return MemberProperty ? MemberProperty->GetFName() : FName();
}
