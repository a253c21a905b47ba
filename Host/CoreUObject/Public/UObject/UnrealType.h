#pragma once

// Properties: the reflected fields of structures, classes and function parameters. Each kind knows
// where its value lives in a container (ContainerPtrToValuePtr) and how to construct, copy, compare
// and print it. Kinds: bool, the integer and floating-point types, byte and enum (with their UEnum),
// FString, FName, FText, structures, object pointers (raw, TObjectPtr, TWeakObjectPtr, TSoftObjectPtr,
// TSubclassOf), arrays of any of them and maps of them.

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** Base of properties: a name, an owner and metadata. */
class COREUOBJECT_API FField
{
public:
	explicit FField(const FString& InName) : NamePrivate(InName) {}
	virtual ~FField() = default;
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	FString GetName() const { return NamePrivate; }
	FName GetFName() const;
	/** The structure, class or function that declares the field (null for array inners). */
	UStruct* GetOwnerStruct() const { return Owner; }
	UClass* GetOwnerClass() const;
	void SetOwnerStruct(UStruct* InOwner) { Owner = InOwner; }

	const FString& GetMetaData(const TCHAR* Key) const { return MetaData.Get(Key); }
	const FString* FindMetaData(const TCHAR* Key) const { return MetaData.Find(Key); }
	bool HasMetaData(const TCHAR* Key) const { return MetaData.Has(Key); }
	void SetMetaData(const TCHAR* Key, const FString& Value) { MetaData.Set(Key, Value); }
	const TMap<FString, FString>& GetMetaDataMap() const { return MetaData.GetMap(); }
	/** The DisplayName metadata, else the name spelled out (a bool's "b" prefix dropped). */
	FText GetDisplayNameText() const;
	FText GetToolTipText() const;

protected:
	FString NamePrivate;
	UStruct* Owner = nullptr;
	FHostMetaData MetaData;
};

/** A reflected field with a value of some kind at a fixed offset in its container. */
class COREUOBJECT_API FProperty : public FField
{
public:
	FProperty(const FString& InName, int32 InOffset, int32 InElementSize, EPropertyFlags InFlags,
	          const FHostTypeOps& InOps);

	int32 ArrayDim = 1;
	int32 ElementSize = 0;
	EPropertyFlags PropertyFlags = CPF_None;
	int32 Offset_Internal = 0;

	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	int32 GetOffset_ForUFunction() const { return Offset_Internal; }
	int32 GetSize() const { return ElementSize * ArrayDim; }
	int32 GetElementSize() const { return ElementSize; }
	int32 GetMinAlignment() const { return Ops.Alignment; }

	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }
	void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
	void ClearPropertyFlags(EPropertyFlags Flags) { PropertyFlags &= ~Flags; }

	/** Address of the value inside a structure or object. */
	template <typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return (ValueType*)((uint8*)ContainerPtr + Offset_Internal + ElementSize * ArrayIndex);
	}
	template <typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return (const ValueType*)((const uint8*)ContainerPtr + Offset_Internal + ElementSize * ArrayIndex);
	}

	/** Default-constructs the value at Dest (raw memory). */
	void InitializeValue(void* Dest) const;
	void DestroyValue(void* Dest) const;
	void CopySingleValue(void* Dest, const void* Src) const;
	void CopyCompleteValue(void* Dest, const void* Src) const;
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const;
	/** Whether two values are equal. */
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const;
	bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0, uint32 PortFlags = 0) const;

	/** The C++ type ("FString", "int32", "TArray<FOstraComment>", "TObjectPtr<UCineCameraComponent>"). */
	virtual FString GetCPPType() const = 0;
	/**
	 * The value as text: numbers as printed by C++ ("%g" for floating point), bools "True"/"False",
	 * strings, names and texts as they are, enums by short name, structures "(A=1,B=x)", arrays
	 * "(1,2)", objects by path or "None".
	 */
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	                                   UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const = 0;
	/** The value in a container as text (see ExportTextItem_Direct). */
	FString ExportText_InContainer(const void* Container, int32 ArrayIndex = 0) const;

protected:
	FHostTypeOps Ops;
};

/** Typed access to a property's value. */
template <typename InTCppType, class BaseProperty> class TProperty : public BaseProperty
{
public:
	using BaseProperty::BaseProperty;
	using TCppType = InTCppType;

	static const TCppType& GetPropertyValue(const void* Address) { return *(const TCppType*)Address; }
	static void SetPropertyValue(void* Address, const TCppType& Value) { *(TCppType*)Address = Value; }
	static TCppType* GetPropertyValuePtr(void* Address) { return (TCppType*)Address; }
	const TCppType& GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return *this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex);
	}
	void SetPropertyValue_InContainer(void* Container, const TCppType& Value, int32 ArrayIndex = 0) const
	{
		*this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex) = Value;
	}
	TCppType* GetPropertyValuePtr_InContainer(void* Container, int32 ArrayIndex = 0) const
	{
		return this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex);
	}
};

/** A number: integer or floating point. */
class COREUOBJECT_API FNumericProperty : public FProperty
{
public:
	using FProperty::FProperty;

	virtual bool IsFloatingPoint() const = 0;
	bool IsInteger() const { return !IsFloatingPoint(); }
	/** The enumeration of a byte property that holds one, else null. */
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	/** The value as text. */
	FString GetNumericPropertyValueToString(const void* Data) const;
};

/** A property of one C++ number type. */
template <typename T> class TProperty_Numeric : public TProperty<T, FNumericProperty>
{
public:
	using TProperty<T, FNumericProperty>::TProperty;

	bool IsFloatingPoint() const override { return std::is_floating_point_v<T>; }
	int64 GetSignedIntPropertyValue(const void* Data) const override { return int64(*(const T*)Data); }
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return uint64(*(const T*)Data); }
	double GetFloatingPointPropertyValue(const void* Data) const override { return double(*(const T*)Data); }
	void SetIntPropertyValue(void* Data, int64 Value) const override { *(T*)Data = T(Value); }
	void SetIntPropertyValue(void* Data, uint64 Value) const override { *(T*)Data = T(Value); }
	void SetFloatingPointPropertyValue(void* Data, double Value) const override { *(T*)Data = T(Value); }
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override
	{
		ValueStr += this->GetNumericPropertyValueToString(PropertyValue);
	}
	FString GetCPPType() const override
	{
		if constexpr (std::is_same_v<T, int8>)
			return TEXT("int8");
		else if constexpr (std::is_same_v<T, int16>)
			return TEXT("int16");
		else if constexpr (std::is_same_v<T, int32>)
			return TEXT("int32");
		else if constexpr (std::is_same_v<T, int64>)
			return TEXT("int64");
		else if constexpr (std::is_same_v<T, uint8>)
			return TEXT("uint8");
		else if constexpr (std::is_same_v<T, uint16>)
			return TEXT("uint16");
		else if constexpr (std::is_same_v<T, uint32>)
			return TEXT("uint32");
		else if constexpr (std::is_same_v<T, uint64>)
			return TEXT("uint64");
		else if constexpr (std::is_same_v<T, float>)
			return TEXT("float");
		else
			return TEXT("double");
	}
};

class COREUOBJECT_API FInt8Property : public TProperty_Numeric<int8>
{
public:
	using TProperty_Numeric::TProperty_Numeric;
};
class COREUOBJECT_API FInt16Property : public TProperty_Numeric<int16>
{
public:
	using TProperty_Numeric::TProperty_Numeric;
};
class COREUOBJECT_API FIntProperty : public TProperty_Numeric<int32>
{
public:
	using TProperty_Numeric::TProperty_Numeric;
};
class COREUOBJECT_API FInt64Property : public TProperty_Numeric<int64>
{
public:
	using TProperty_Numeric::TProperty_Numeric;
};
class COREUOBJECT_API FUInt16Property : public TProperty_Numeric<uint16>
{
public:
	using TProperty_Numeric::TProperty_Numeric;
};
class COREUOBJECT_API FUInt32Property : public TProperty_Numeric<uint32>
{
public:
	using TProperty_Numeric::TProperty_Numeric;
};
class COREUOBJECT_API FUInt64Property : public TProperty_Numeric<uint64>
{
public:
	using TProperty_Numeric::TProperty_Numeric;
};
class COREUOBJECT_API FFloatProperty : public TProperty_Numeric<float>
{
public:
	using TProperty_Numeric::TProperty_Numeric;
};
class COREUOBJECT_API FDoubleProperty : public TProperty_Numeric<double>
{
public:
	using TProperty_Numeric::TProperty_Numeric;
};

/** A uint8, optionally holding the values of an enumeration (TEnumAsByte). */
class COREUOBJECT_API FByteProperty : public TProperty_Numeric<uint8>
{
public:
	using TProperty_Numeric::TProperty_Numeric;
	UEnum* Enum = nullptr;
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
};

/** A scoped enumeration stored in its underlying integer type. */
class COREUOBJECT_API FEnumProperty : public FProperty
{
public:
	FEnumProperty(const FString& InName, int32 InOffset, int32 InElementSize, EPropertyFlags InFlags,
	              const FHostTypeOps& InOps, FNumericProperty* InUnderlying);
	~FEnumProperty() override;

	UEnum* GetEnum() const { return Enum; }
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	void SetEnum(UEnum* InEnum) { Enum = InEnum; }
	FString GetCPPType() const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

	UEnum* Enum = nullptr;

private:
	FNumericProperty* UnderlyingProp;
};

/** A bool (not a bit field). */
class COREUOBJECT_API FBoolProperty : public TProperty<bool, FProperty>
{
public:
	using TProperty::TProperty;
	bool IsNativeBool() const { return true; }
	FString GetCPPType() const override { return TEXT("bool"); }
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
};

/** An FString. */
class COREUOBJECT_API FStrProperty : public TProperty<FString, FProperty>
{
public:
	using TProperty::TProperty;
	FString GetCPPType() const override { return TEXT("FString"); }
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
};

/** An FName. */
class COREUOBJECT_API FNameProperty : public TProperty<FName, FProperty>
{
public:
	using TProperty::TProperty;
	FString GetCPPType() const override { return TEXT("FName"); }
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
};

/** An FText. */
class COREUOBJECT_API FTextProperty : public TProperty<FText, FProperty>
{
public:
	using TProperty::TProperty;
	FString GetCPPType() const override { return TEXT("FText"); }
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
};

/** A structure value. */
class COREUOBJECT_API FStructProperty : public FProperty
{
public:
	using FProperty::FProperty;
	UScriptStruct* Struct = nullptr;
	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
};

/** How an object reference is held (raw or TObjectPtr pointer, weak, soft). */
struct FHostObjectRefOps
{
	UObject* (*Get)(const void* Address) = nullptr;
	void (*Set)(void* Address, UObject* Value) = nullptr;
	const TCHAR* CppTemplate = TEXT("TObjectPtr");
};

/** A reference to an object of PropertyClass. */
class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
public:
	FObjectPropertyBase(const FString& InName, int32 InOffset, int32 InElementSize, EPropertyFlags InFlags,
	                    const FHostTypeOps& InOps, const FHostObjectRefOps& InRefOps);

	UClass* PropertyClass = nullptr;

	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const { return RefOps.Get(PropertyValueAddress); }
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
	{
		RefOps.Set(PropertyValueAddress, Value);
	}
	UObject* GetObjectPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex));
	}
	void SetObjectPropertyValue_InContainer(void* Container, UObject* Value, int32 ArrayIndex = 0) const
	{
		SetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value);
	}
	FString GetCPPType() const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	FHostObjectRefOps RefOps;
};

/** A raw or TObjectPtr object pointer. */
class COREUOBJECT_API FObjectProperty : public FObjectPropertyBase
{
public:
	using FObjectPropertyBase::FObjectPropertyBase;
};

/** A class pointer (UClass* or TSubclassOf) limited to MetaClass and its subclasses. */
class COREUOBJECT_API FClassProperty : public FObjectProperty
{
public:
	using FObjectProperty::FObjectProperty;
	UClass* MetaClass = nullptr;
};

/** A TWeakObjectPtr. */
class COREUOBJECT_API FWeakObjectProperty : public FObjectPropertyBase
{
public:
	using FObjectPropertyBase::FObjectPropertyBase;
};

/** A TSoftObjectPtr (the value resolves to an object only while it is loaded). */
class COREUOBJECT_API FSoftObjectProperty : public FObjectPropertyBase
{
public:
	using FObjectPropertyBase::FObjectPropertyBase;
};

/** The operations on a TArray of some element type. */
struct FHostArrayOps
{
	int32 (*Num)(const void* Array) = nullptr;
	uint8* (*GetData)(void* Array) = nullptr;
	/** Grows (default-constructing) or shrinks the array. */
	void (*Resize)(void* Array, int32 NewNum) = nullptr;
	void (*RemoveAt)(void* Array, int32 Index, int32 Count) = nullptr;
};

/** A TArray of Inner's kind. */
class COREUOBJECT_API FArrayProperty : public FProperty
{
public:
	FArrayProperty(const FString& InName, int32 InOffset, int32 InElementSize, EPropertyFlags InFlags,
	               const FHostTypeOps& InOps, FProperty* InInner, const FHostArrayOps& InArrayOps);
	~FArrayProperty() override;

	/** The element property (offset 0, named like the array). */
	FProperty* Inner;
	const FHostArrayOps& GetArrayOps() const { return ArrayOps; }
	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

private:
	FHostArrayOps ArrayOps;
};

/** The operations on a TMap of some key and value types. */
struct FHostMapOps
{
	int32 (*Num)(const void* Map) = nullptr;
	/** Calls Visit with the addresses of each pair's key and value, in iteration order. */
	void (*ForEachPair)(void* Map, void* Context, void (*Visit)(void* Context, void* Key, void* Value)) = nullptr;
	/** Removes every pair for which Test holds. */
	void (*RemoveIf)(void* Map, void* Context,
	                 bool (*Test)(void* Context, const void* Key, const void* Value)) = nullptr;
};

/** A TMap from KeyProp's kind to ValueProp's kind. */
class COREUOBJECT_API FMapProperty : public FProperty
{
public:
	FMapProperty(const FString& InName, int32 InOffset, int32 InElementSize, EPropertyFlags InFlags,
	             const FHostTypeOps& InOps, FProperty* InKeyProp, FProperty* InValueProp, const FHostMapOps& InMapOps);
	~FMapProperty() override;

	/** The key and value properties (offset 0, named like the map). */
	FProperty* KeyProp;
	FProperty* ValueProp;
	const FHostMapOps& GetMapOps() const { return MapOps; }
	FString GetCPPType() const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	                           int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

private:
	FHostMapOps MapOps;
};

/** Element access to an array value through its property. */
class COREUOBJECT_API FScriptArrayHelper
{
public:
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
	    : Property(InProperty), Array(const_cast<void*>(InArray))
	{
	}
	static FScriptArrayHelper CreateHelperFormInnerProperty(const FArrayProperty* InProperty, const void* InArray)
	{
		return FScriptArrayHelper(InProperty, InArray);
	}

	int32 Num() const { return Property->GetArrayOps().Num(Array); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	/** Address of element Index. */
	uint8* GetRawPtr(int32 Index = 0) const;
	/** Appends one default element; returns its index. */
	int32 AddValue();
	int32 AddValues(int32 Count);
	void Resize(int32 NewNum) { Property->GetArrayOps().Resize(Array, NewNum); }
	void EmptyValues() { Resize(0); }
	void RemoveValues(int32 Index, int32 Count = 1) { Property->GetArrayOps().RemoveAt(Array, Index, Count); }

private:
	const FArrayProperty* Property;
	void* Array;
};

/** The kinds of edit reported to PostEditChangeProperty. */
namespace EPropertyChangeType
{
	typedef uint32 Type;
	const Type Unspecified = 1 << 0;
	const Type ArrayAdd = 1 << 1;
	const Type ArrayRemove = 1 << 2;
	const Type ArrayClear = 1 << 3;
	const Type ValueSet = 1 << 4;
	const Type Duplicate = 1 << 5;
	const Type Interactive = 1 << 6;
	const Type Redirected = 1 << 7;
	const Type ArrayMove = 1 << 8;
	const Type ToggleEditable = 1 << 9;
} // namespace EPropertyChangeType

/** What the editor changed: the property itself and the member of the object that holds it. */
struct COREUOBJECT_API FPropertyChangedEvent
{
	explicit FPropertyChangedEvent(FProperty* InProperty,
	                               EPropertyChangeType::Type InChangeType = EPropertyChangeType::Unspecified)
	    : Property(InProperty), MemberProperty(InProperty), ChangeType(InChangeType)
	{
	}
	virtual ~FPropertyChangedEvent() = default;

	FName GetPropertyName() const;
	FName GetMemberPropertyName() const;

	FProperty* Property;
	FProperty* MemberProperty;
	EPropertyChangeType::Type ChangeType;
};

/** The chain of properties from the object's member down to the changed one. */
class COREUOBJECT_API FEditPropertyChain
{
public:
	void AddHead(FProperty* Property) { Chain.Insert(Property, 0); }
	void AddTail(FProperty* Property) { Chain.Add(Property); }
	FProperty* GetHead() const { return Chain.Num() ? Chain[0] : nullptr; }
	FProperty* GetTail() const { return Chain.Num() ? Chain[Chain.Num() - 1] : nullptr; }
	int32 Num() const { return Chain.Num(); }
	const TArray<FProperty*>& GetProperties() const { return Chain; }

private:
	TArray<FProperty*> Chain;
};

/** A change inside nested structures: the chain from member to changed property. */
struct COREUOBJECT_API FPropertyChangedChainEvent : public FPropertyChangedEvent
{
	FPropertyChangedChainEvent(FEditPropertyChain& InPropertyChain, const FPropertyChangedEvent& SrcChangeEvent)
	    : FPropertyChangedEvent(SrcChangeEvent), PropertyChain(InPropertyChain)
	{
	}
	FEditPropertyChain& PropertyChain;
};

/** Whether to include the properties of super types when iterating. */
namespace EFieldIteratorFlags
{
	enum SuperClassFlags
	{
		ExcludeSuper = 0,
		IncludeSuper
	};
}

/** Iterates the properties of kind T of a type: its own in declared order, then its super types'. */
template <class T> class TFieldIterator
{
public:
	explicit TFieldIterator(const UStruct* InStruct,
	                        EFieldIteratorFlags::SuperClassFlags InSuperFlags = EFieldIteratorFlags::IncludeSuper)
	    : Struct(InStruct), bIncludeSuper(InSuperFlags == EFieldIteratorFlags::IncludeSuper)
	{
		Settle();
	}

	explicit operator bool() const { return Struct != nullptr; }
	bool operator!() const { return Struct == nullptr; }
	T* operator*() const { return static_cast<T*>(Struct->GetOwnProperties()[Index]); }
	T* operator->() const { return **this; }
	TFieldIterator& operator++()
	{
		++Index;
		Settle();
		return *this;
	}

private:
	void Settle()
	{
		while (Struct)
		{
			const TArray<FProperty*>& Properties = Struct->GetOwnProperties();
			while (Index < Properties.Num() && dynamic_cast<T*>(Properties[Index]) == nullptr)
			{
				++Index;
			}
			if (Index < Properties.Num())
			{
				return;
			}
			Struct = bIncludeSuper ? Struct->GetSuperStruct() : nullptr;
			Index = 0;
		}
	}

	const UStruct* Struct;
	bool bIncludeSuper;
	int32 Index = 0;
};

/** The field as a T, or null. */
template <class T> T* CastField(FField* Field)
{
	return dynamic_cast<T*>(Field);
}
template <class T> const T* CastField(const FField* Field)
{
	return dynamic_cast<const T*>(Field);
}
template <class T> T* CastFieldChecked(FField* Field)
{
	T* Result = dynamic_cast<T*>(Field);
	check(Result != nullptr);
	return Result;
}

/** The property of that name and kind in a type or its super types. */
template <class T> T* FindFProperty(const UStruct* Owner, FName FieldName)
{
	return Owner ? CastField<T>(Owner->FindPropertyByName(FieldName)) : nullptr;
}
