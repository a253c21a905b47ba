#pragma once

// The reflected type descriptions: structures, classes, enumerations and functions. They are
// objects of the package they are registered in ("/Script/OstraPlugin.OstraAsset") and are built
// by the registry (Host/HostReflection.h).

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include <vector>

/** Metadata of a type or property: key/value pairs, keys compared ignoring case. */
class COREUOBJECT_API FHostMetaData
{
public:
	/** The value, or "" when absent. */
	const FString& Get(const TCHAR* Key) const;
	const FString* Find(const TCHAR* Key) const;
	bool Has(const TCHAR* Key) const { return Find(Key) != nullptr; }
	void Set(const TCHAR* Key, const FString& Value);
	void Remove(const TCHAR* Key);
	const TMap<FString, FString>& GetMap() const { return Values; }

private:
	TMap<FString, FString> Values;
};

/** Base of reflected types: carries metadata. */
class COREUOBJECT_API UField : public UObject
{
	HOST_DECLARE_CLASS(UField, UObject)

public:
	/** Metadata value, "" when absent. */
	const FString& GetMetaData(const TCHAR* Key) const { return MetaData.Get(Key); }
	const FString* FindMetaData(const TCHAR* Key) const { return MetaData.Find(Key); }
	bool HasMetaData(const TCHAR* Key) const { return MetaData.Has(Key); }
	void SetMetaData(const TCHAR* Key, const FString& Value) { MetaData.Set(Key, Value); }
	void RemoveMetaData(const TCHAR* Key) { MetaData.Remove(Key); }
	const TMap<FString, FString>& GetMetaDataMap() const { return MetaData.GetMap(); }
	/** The DisplayName metadata, else the name spelled out ("GridSpacingCm" -> "Grid Spacing Cm"). */
	FText GetDisplayNameText() const;
	/** The ToolTip metadata ("" when absent). */
	FText GetToolTipText() const;

private:
	FHostMetaData MetaData;
};

/** A type with properties: structures, classes and functions. */
class COREUOBJECT_API UStruct : public UField
{
	HOST_DECLARE_CLASS(UStruct, UField)

public:
	~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* InSuper) { SuperStruct = InSuper; }
	/** Whether this is SomeBase or derives from it. */
	bool IsChildOf(const UStruct* SomeBase) const;
	template <class T> bool IsChildOf() const { return IsChildOf(T::StaticClass()); }

	/** The properties declared by this type (not its super types), in declared order. */
	const TArray<FProperty*>& GetOwnProperties() const { return Properties; }
	/** The property of that name here or in a super type (names compare ignoring case). */
	FProperty* FindPropertyByName(FName InName) const;
	/** Size of an instance in bytes. */
	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetStructureSize() const { return PropertiesSize; }

	/** Takes ownership of a property and appends it (registry use). */
	void AddProperty(FProperty* Property);
	void SetPropertiesSize(int32 Size) { PropertiesSize = Size; }

protected:
	UStruct* SuperStruct = nullptr;
	TArray<FProperty*> Properties;
	int32 PropertiesSize = 0;
};

/** The construction, copy and comparison operations of a native type (structures and property values). */
struct FHostTypeOps
{
	void (*Construct)(void* Dest) = nullptr;
	void (*Destruct)(void* Dest) = nullptr;
	void (*Copy)(void* Dest, const void* Src) = nullptr;
	/** Null when the type has no operator==. */
	bool (*Equals)(const void* A, const void* B) = nullptr;
	int32 Alignment = 1;
};

/** A reflected structure (USTRUCT). */
class COREUOBJECT_API UScriptStruct : public UStruct
{
	HOST_DECLARE_CLASS(UScriptStruct, UStruct)

public:
	/** Default-constructs ArrayDim instances at Dest (the C++ default member values). */
	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	/** Destroys ArrayDim instances at Dest. */
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
	/** Copies ArrayDim instances. */
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	/** Compares two instances: operator== when the type has one, else property by property. */
	bool CompareScriptStruct(const void* A, const void* B) const;
	int32 GetMinAlignment() const { return Ops.Alignment; }

	void SetStructOps(const FHostTypeOps& InOps) { Ops = InOps; }

private:
	FHostTypeOps Ops;
};

/** Native function thunk: Context is the object, Stack the parameters, Result where the return value goes. */
typedef void (*FNativeFuncPtr)(UObject* Context, FFrame& Stack, RESULT_DECL);

/** A reflected function (UFUNCTION) with its native thunk; its properties are its parameters. */
class COREUOBJECT_API UFunction : public UStruct
{
	HOST_DECLARE_CLASS(UFunction, UStruct)

public:
	EFunctionFlags FunctionFlags = FUNC_None;
	/** Bytes of the parameter block, return value included. */
	int32 ParmsSize = 0;
	int32 NumParms = 0;
	/** Offset of the return value in the parameter block (INDEX_NONE without one). */
	int32 ReturnValueOffset = INDEX_NONE;

	bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != FUNC_None; }
	bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }
	FNativeFuncPtr GetNativeFunc() const { return Func; }
	void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }
	/** The class that declares the function. */
	UClass* GetOwnerClass() const;
	/** The return value property, null for none. */
	FProperty* GetReturnProperty() const;
	/** Runs the thunk. */
	void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL);

private:
	FNativeFuncPtr Func = nullptr;
};

/** A reflected class (UCLASS). Its name has no letter prefix ("OstraCaptureMarker"). */
class COREUOBJECT_API UClass : public UStruct
{
	HOST_DECLARE_CLASS(UClass, UStruct)

public:
	/** Creates an instance of the class's C++ type (the UObject part takes its context first). */
	typedef UObject* (*FClassConstructor)();
	/** Reports an instance's references that its reflected properties do not show. */
	typedef void (*FClassAddReferencedObjects)(UObject* InThis, FReferenceCollector& Collector);

	EClassFlags ClassFlags = CLASS_None;
	/** The class an instance's outer must be (UObject for all plug-in classes). */
	UClass* ClassWithin = nullptr;
	/** Config file name; empty means the super class's. */
	FName ClassConfigName;
	FClassConstructor ClassConstructor = nullptr;
	/** The most derived static AddReferencedObjects of the class's C++ type. */
	FClassAddReferencedObjects ClassAddReferencedObjects = nullptr;

	UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }
	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != CLASS_None; }
	bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
	/** The config name, inherited from the super class when not set here. */
	FName GetConfigName() const;
	/** The letter the C++ name starts with ("A" for actors, "U" for the rest). */
	const TCHAR* GetPrefixCPP() const;

	/** The class default object, made on first use. */
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <class T> T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject()); }

	/** A function of this class or a super class. */
	UFunction* FindFunctionByName(FName InName) const;
	/** The functions this class declares, in registration order. */
	const TArray<UFunction*>& GetOwnFunctions() const { return Functions; }
	void AddFunction(UFunction* Function) { Functions.Add(Function); }

private:
	TArray<UFunction*> Functions;
	mutable UObject* ClassDefaultObject = nullptr;
};

/** A reflected enumeration (UENUM). Entries keep declared order; a last "<Enum>_MAX" entry follows. */
class COREUOBJECT_API UEnum : public UField
{
	HOST_DECLARE_CLASS(UEnum, UField)

public:
	/** How the C++ enumeration is declared; decides whether names carry the "E::" prefix. */
	enum class ECppForm : uint8
	{
		Regular,
		Namespaced,
		EnumClass
	};

	ECppForm GetCppForm() const { return CppForm; }
	void SetCppForm(ECppForm InForm) { CppForm = InForm; }

	/** Number of entries, the "_MAX" entry included. */
	int32 NumEnums() const { return Entries.Num(); }
	/** Full name ("EOstraRenderResolution::Res_2K" for scoped enumerations). */
	FName GetNameByIndex(int32 Index) const;
	/** Short name ("Res_2K"). */
	FString GetNameStringByIndex(int32 Index) const;
	int64 GetValueByIndex(int32 Index) const;
	int32 GetIndexByValue(int64 Value) const;
	/** Index of a full or short name (ignoring case), INDEX_NONE when absent. */
	int32 GetIndexByName(FName Name) const;
	int32 GetIndexByNameString(const FString& Name) const;
	FName GetNameByValue(int64 Value) const;
	/** Short name of a value, "" when the value is not an entry. */
	FString GetNameStringByValue(int64 Value) const;
	/** Value of a full or short name, INDEX_NONE when absent. */
	int64 GetValueByName(FName Name) const;
	int64 GetValueByNameString(const FString& Name) const;
	/** The entry's DisplayName metadata, else its short name. */
	FText GetDisplayNameTextByIndex(int32 Index) const;
	FText GetDisplayNameTextByValue(int64 Value) const;
	FText GetToolTipTextByIndex(int32 Index) const;
	bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
	/** The value of the "_MAX" entry. */
	int64 GetMaxEnumValue() const;

	/** Metadata of an entry (Index) or of the enumeration (INDEX_NONE). */
	const FString& GetMetaData(const TCHAR* Key, int32 Index = INDEX_NONE) const;
	bool HasMetaData(const TCHAR* Key, int32 Index = INDEX_NONE) const;
	void SetMetaData(const TCHAR* Key, const FString& Value, int32 Index = INDEX_NONE);

	/** Appends an entry (before the "_MAX" entry, which follows the largest value). */
	void AddEntry(const FString& ShortName, int64 Value);

	/** Short name of a value of enum type T. */
	template <typename T> static FString GetValueAsString(T Value)
	{
		return StaticEnum<T>()->GetNameStringByValue(int64(Value));
	}

private:
	struct FEntry
	{
		FString ShortName;
		int64 Value = 0;
		FHostMetaData MetaData;
	};
	FString FullName(const FString& ShortName) const;

	ECppForm CppForm = ECppForm::EnumClass;
	TArray<FEntry> Entries;
};

/** The reflected structure of a native type that has no StaticStruct (FColor, FIntPoint, FVector, ...). */
template <typename T> struct TBaseStructure
{
	static UScriptStruct* Get() { return FHostTypeLookup::StructOf(typeid(T), nullptr); }
};

/** The class default object of T. */
template <class T> const T* GetDefault()
{
	return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}
template <class T> T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}
