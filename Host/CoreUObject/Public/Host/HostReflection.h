#pragma once

// The hand-written registry of reflected types: what the engine's header tool would generate.
//
// A module registers its structures, classes and enumerations in its script package from a function
// that runs when its library loads (the types are built the first time anything asks for one):
//
//   static void RegisterOstraTypes(FHostPackageBuilder& Package)
//   {
//       Package.Enum<EOstraRenderResolution>(TEXT("EOstraRenderResolution"))
//           .TypeMeta(TEXT("BlueprintType"))
//           .Value(TEXT("Res_2K"), EOstraRenderResolution::Res_2K).DisplayName(TEXT("2K  (2048 x 1024)"))
//           .Value(TEXT("Res_4K"), EOstraRenderResolution::Res_4K).DisplayName(TEXT("4K  (4096 x 2048)"));
//
//       Package.Struct<FOstraRenderSettings>(TEXT("OstraRenderSettings"))
//           .TypeMeta(TEXT("BlueprintType"))
//           .Property(TEXT("Resolution"), &FOstraRenderSettings::Resolution, CPF_Edit | CPF_BlueprintVisible)
//               .Meta(TEXT("Category"), TEXT("Ostra")).Meta(TEXT("ToolTip"), TEXT("Output resolution"));
//
//       Package.Class<AOstraCaptureMarker>(TEXT("OstraCaptureMarker"))
//           .TypeMeta(TEXT("DisplayName"), TEXT("Ostra Capture Mark"))
//           .Property(TEXT("SceneRoot"), &AOstraCaptureMarker::SceneRoot,
//                     CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly)
//               .Meta(TEXT("Category"), TEXT("Ostra"))
//           .Function(TEXT("GetCaptureCamera"), &AOstraCaptureMarker::execGetCaptureCamera,
//                     FUNC_Native | FUNC_Public | FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const)
//               .Returns<UCineCameraComponent*>()
//               .Meta(TEXT("Category"), TEXT("Ostra"));
//   }
//   static FHostTypeRegistration GRegisterOstraTypes(TEXT("/Script/OstraPlugin"), &RegisterOstraTypes);
//
// Rules:
// - Meta applies to the last property, function (not its parameters) or enumerator added, or to the
//   type before any;
//   TypeMeta always applies to the type. A key without a value stores "true".
// - A property's kind comes from the member's C++ type: bool, integers, float, double, FString,
//   FName, FText, enums (the enum must be registered), structures (registered, or Core types such
//   as FColor and FIntPoint), object pointers (raw, TObjectPtr, TWeakObjectPtr, TSoftObjectPtr,
//   TSubclassOf), TArray of those and TMap of those. Flags are what the specifiers mean:
//     EditAnywhere + BlueprintReadWrite     CPF_Edit | CPF_BlueprintVisible
//     VisibleAnywhere + BlueprintReadOnly   CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly
//     VisibleAnywhere                       CPF_Edit | CPF_EditConst
//   (Instanced component pointers add CPF_InstancedReference | CPF_ExportObject as the engine does.)
// - Garbage collection follows object pointers in properties (inside arrays, maps and structures
//   too); a class's other references come from its static AddReferencedObjects, which Class picks
//   up by itself. Transactions record every property without CPF_NonTransactional.
// - A class's super class is its generated `Super`; class flags inherit the config, transient,
//   not-placeable and deprecated flags of the super class. Defaults are the C++ default member
//   values: the class default object and default-constructed structures.
// - Members must be accessible where the registration function is written. For private members,
//   write that part in `struct Z_Construct_UClass_<Class>_Statics` (or Z_Construct_UScriptStruct_
//   <Struct>_Statics), which the generated body befriends, and call it from the registration.

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Templates/SubclassOf.h"

#include <functional>
#include <new>

class FHostPackageBuilder;

/** Registry functions used by the builders. */
struct COREUOBJECT_API FHostReflection
{
	/** A builder of types in the named package (created when missing). Types register at once. */
	static FHostPackageBuilder Package(const TCHAR* PackageName);

	static UScriptStruct* CreateStruct(UPackage* Package, const TCHAR* Name, const std::type_info& Type, int32 Size,
	                                   const FHostTypeOps& Ops, const std::type_info* SuperType);
	static UClass* CreateClass(UPackage* Package, const TCHAR* Name, const std::type_info& Type, int32 Size,
	                           UClass::FClassConstructor Constructor, const std::type_info* SuperType);
	static UEnum* CreateEnum(UPackage* Package, const TCHAR* Name, const std::type_info& Type, UEnum::ECppForm Form);
	static UFunction* CreateFunction(UClass* Owner, const TCHAR* Name, FNativeFuncPtr Func, EFunctionFlags Flags);
	/** Calls Apply with the type object of Type as soon as it is registered (at once if it is). */
	static void ResolveType(const std::type_info& Type, std::function<void(UObject*)> Apply);
	/** Builds the types of every module registered so far, as the engine does once a module has loaded. */
	static void ProcessPendingRegistrations();
};

namespace HostReflectionPrivate
{
	/** Whether T has a usable operator== (for arrays: whether their elements have one). */
	template <class T> struct THasEquality
	{
		static constexpr bool Value = requires(const T& A, const T& B)
		{
			{
				A == B
				} -> std::convertible_to<bool>;
		};
	};
	template <class E, class A> struct THasEquality<TArray<E, A>>
	{
		static constexpr bool Value = THasEquality<E>::Value;
	};
	template <class K, class V, class A, class F> struct THasEquality<TMap<K, V, A, F>>
	{
		static constexpr bool Value = THasEquality<K>::Value && THasEquality<V>::Value;
	};

	/** The object type a pointer-like member points at. */
	template <class M> struct TPointee
	{
		using Type = typename M::ElementType;
	};
	template <class O> struct TPointee<O*>
	{
		using Type = O;
	};
	template <class O> struct TPointee<TObjectPtr<O>>
	{
		using Type = O;
	};

	/** Values compare with ==, except maps: they have no operator== and compare regardless of order. */
	template <class T> bool AreEqual(const T& A, const T& B)
	{
		return A == B;
	}
	template <class K, class V, class A, class F> bool AreEqual(const TMap<K, V, A, F>& X, const TMap<K, V, A, F>& Y)
	{
		return X.OrderIndependentCompareEqual(Y);
	}

	template <class T> FHostTypeOps MakeTypeOps()
	{
		FHostTypeOps Ops;
		Ops.Construct = [](void* Dest) { new (Dest) T(); };
		Ops.Destruct = [](void* Dest) { static_cast<T*>(Dest)->~T(); };
		Ops.Copy = [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); };
		if constexpr (THasEquality<T>::Value)
		{
			Ops.Equals = [](const void* A, const void* B)
			{ return AreEqual(*static_cast<const T*>(A), *static_cast<const T*>(B)); };
		}
		Ops.Alignment = int32(alignof(T));
		return Ops;
	}

	template <class T> struct TTypeTraits
	{
		static constexpr bool bArray = false;
		static constexpr bool bObjectPtr = false;
		static constexpr bool bWeak = false;
		static constexpr bool bSoft = false;
		static constexpr bool bSubclassOf = false;
		static constexpr bool bMap = false;
	};
	template <class K, class V, class A, class F> struct TTypeTraits<TMap<K, V, A, F>>
	{
		static constexpr bool bArray = false;
		static constexpr bool bObjectPtr = false;
		static constexpr bool bWeak = false;
		static constexpr bool bSoft = false;
		static constexpr bool bSubclassOf = false;
		static constexpr bool bMap = true;
		using Key = K;
		using Value = V;
	};
	template <class E, class A> struct TTypeTraits<TArray<E, A>>
	{
		static constexpr bool bArray = true;
		static constexpr bool bObjectPtr = false;
		static constexpr bool bWeak = false;
		static constexpr bool bSoft = false;
		static constexpr bool bSubclassOf = false;
		static constexpr bool bMap = false;
		using Element = E;
	};
	template <class O> struct TTypeTraits<TObjectPtr<O>>
	{
		static constexpr bool bArray = false;
		static constexpr bool bObjectPtr = true;
		static constexpr bool bWeak = false;
		static constexpr bool bSoft = false;
		static constexpr bool bSubclassOf = false;
		static constexpr bool bMap = false;
		using Object = O;
	};
	template <class O> struct TTypeTraits<TWeakObjectPtr<O>>
	{
		static constexpr bool bArray = false;
		static constexpr bool bObjectPtr = false;
		static constexpr bool bWeak = true;
		static constexpr bool bSoft = false;
		static constexpr bool bSubclassOf = false;
		static constexpr bool bMap = false;
		using Object = O;
	};
	template <class O> struct TTypeTraits<TSoftObjectPtr<O>>
	{
		static constexpr bool bArray = false;
		static constexpr bool bObjectPtr = false;
		static constexpr bool bWeak = false;
		static constexpr bool bSoft = true;
		static constexpr bool bSubclassOf = false;
		static constexpr bool bMap = false;
		using Object = O;
	};
	template <class O> struct TTypeTraits<TSubclassOf<O>>
	{
		static constexpr bool bArray = false;
		static constexpr bool bObjectPtr = false;
		static constexpr bool bWeak = false;
		static constexpr bool bSoft = false;
		static constexpr bool bSubclassOf = true;
		static constexpr bool bMap = false;
		using Object = O;
	};

	template <class P>
	FProperty* MakeObjectProperty(const FString& Name, int32 Offset, int32 Size, EPropertyFlags Flags,
	                              const FHostTypeOps& Ops, const FHostObjectRefOps& RefOps,
	                              const std::type_info& ObjectType)
	{
		P* Property = new P(Name, Offset, Size, Flags, Ops, RefOps);
		FHostReflection::ResolveType(ObjectType,
		                             [Property](UObject* Type) { Property->PropertyClass = (UClass*)Type; });
		return Property;
	}

	/** The property for a member of C++ type M. */
	template <class M> FProperty* MakeProperty(const FString& Name, int32 Offset, EPropertyFlags Flags)
	{
		const FHostTypeOps Ops = MakeTypeOps<M>();
		const int32 Size = int32(sizeof(M));
		using Traits = TTypeTraits<M>;
		if constexpr (std::is_same_v<M, bool>)
			return new FBoolProperty(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, int8>)
			return new FInt8Property(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, int16>)
			return new FInt16Property(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, int32>)
			return new FIntProperty(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, int64>)
			return new FInt64Property(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, uint8>)
			return new FByteProperty(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, uint16>)
			return new FUInt16Property(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, uint32>)
			return new FUInt32Property(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, uint64>)
			return new FUInt64Property(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, float>)
			return new FFloatProperty(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, double>)
			return new FDoubleProperty(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, FString>)
			return new FStrProperty(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, FName>)
			return new FNameProperty(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_same_v<M, FText>)
			return new FTextProperty(Name, Offset, Size, Flags, Ops);
		else if constexpr (std::is_enum_v<M>)
		{
			FNumericProperty* Underlying = static_cast<FNumericProperty*>(
			    MakeProperty<std::underlying_type_t<M>>(TEXT("UnderlyingType"), 0, CPF_None));
			FEnumProperty* Property = new FEnumProperty(Name, Offset, Size, Flags, Ops, Underlying);
			FHostReflection::ResolveType(typeid(M), [Property](UObject* Type) { Property->Enum = (UEnum*)Type; });
			return Property;
		}
		else if constexpr (Traits::bArray)
		{
			using E = typename Traits::Element;
			FHostArrayOps ArrayOps;
			ArrayOps.Num = [](const void* Array) { return static_cast<const M*>(Array)->Num(); };
			ArrayOps.GetData = [](void* Array) { return (uint8*)static_cast<M*>(Array)->GetData(); };
			ArrayOps.Resize = [](void* Array, int32 NewNum) { static_cast<M*>(Array)->SetNum(NewNum); };
			ArrayOps.RemoveAt = [](void* Array, int32 Index, int32 Count)
			{ static_cast<M*>(Array)->RemoveAt(Index, Count); };
			FProperty* Inner = MakeProperty<E>(Name, 0, CPF_None);
			return new FArrayProperty(Name, Offset, Size, Flags, Ops, Inner, ArrayOps);
		}
		else if constexpr (Traits::bMap)
		{
			using K = typename Traits::Key;
			using V = typename Traits::Value;
			FHostMapOps MapOps;
			MapOps.Num = [](const void* Map) { return static_cast<const M*>(Map)->Num(); };
			MapOps.ForEachPair = [](void* Map, void* Context, void (*Visit)(void*, void*, void*))
			{
				for (auto& Pair : *static_cast<M*>(Map))
				{
					Visit(Context, (void*)&Pair.Key, (void*)&Pair.Value);
				}
			};
			MapOps.RemoveIf = [](void* Map, void* Context, bool (*Test)(void*, const void*, const void*))
			{
				for (auto It = static_cast<M*>(Map)->CreateIterator(); It; ++It)
				{
					if (Test(Context, &It.Key(), &It.Value()))
					{
						It.RemoveCurrent();
					}
				}
			};
			FProperty* KeyProp = MakeProperty<K>(Name + TEXT("_Key"), 0, CPF_None);
			FProperty* ValueProp = MakeProperty<V>(Name, 0, CPF_None);
			return new FMapProperty(Name, Offset, Size, Flags, Ops, KeyProp, ValueProp, MapOps);
		}
		else if constexpr (std::is_pointer_v<M> || Traits::bObjectPtr)
		{
			using O = typename TPointee<M>::Type;
			static_assert(std::is_base_of_v<UObject, O>, "pointer properties must point at objects");
			FHostObjectRefOps RefOps;
			RefOps.Get = [](const void* Address) -> UObject*
			{ return (UObject*)ToRawPtr(*static_cast<const M*>(Address)); };
			RefOps.Set = [](void* Address, UObject* Value) { *static_cast<M*>(Address) = static_cast<O*>(Value); };
			RefOps.CppTemplate = std::is_pointer_v<M> ? TEXT("") : TEXT("TObjectPtr");
			const EPropertyFlags WrapperFlags = std::is_pointer_v<M> ? CPF_None : CPF_TObjectPtrWrapper;
			if constexpr (std::is_same_v<O, UClass>)
			{
				FClassProperty* Property = static_cast<FClassProperty*>(MakeObjectProperty<FClassProperty>(
				    Name, Offset, Size, Flags | WrapperFlags, Ops, RefOps, typeid(UClass)));
				FHostReflection::ResolveType(typeid(UObject),
				                             [Property](UObject* Type) { Property->MetaClass = (UClass*)Type; });
				return Property;
			}
			else
			{
				return MakeObjectProperty<FObjectProperty>(Name, Offset, Size, Flags | WrapperFlags, Ops, RefOps,
				                                           typeid(O));
			}
		}
		else if constexpr (Traits::bSubclassOf)
		{
			using O = typename Traits::Object;
			FHostObjectRefOps RefOps;
			RefOps.Get = [](const void* Address) -> UObject*
			{ return (UObject*)static_cast<const M*>(Address)->Get(); };
			RefOps.Set = [](void* Address, UObject* Value) { *static_cast<M*>(Address) = M((UClass*)Value); };
			RefOps.CppTemplate = TEXT("TSubclassOf");
			FClassProperty* Property = static_cast<FClassProperty*>(MakeObjectProperty<FClassProperty>(
			    Name, Offset, Size, Flags | CPF_UObjectWrapper, Ops, RefOps, typeid(UClass)));
			FHostReflection::ResolveType(typeid(O), [Property](UObject* Type) { Property->MetaClass = (UClass*)Type; });
			return Property;
		}
		else if constexpr (Traits::bWeak)
		{
			using O = typename Traits::Object;
			FHostObjectRefOps RefOps;
			RefOps.Get = [](const void* Address) -> UObject*
			{ return (UObject*)static_cast<const M*>(Address)->Get(); };
			RefOps.Set = [](void* Address, UObject* Value) { *static_cast<M*>(Address) = M(static_cast<O*>(Value)); };
			RefOps.CppTemplate = TEXT("TWeakObjectPtr");
			return MakeObjectProperty<FWeakObjectProperty>(Name, Offset, Size, Flags | CPF_UObjectWrapper, Ops, RefOps,
			                                               typeid(O));
		}
		else if constexpr (Traits::bSoft)
		{
			using O = typename Traits::Object;
			FHostObjectRefOps RefOps;
			RefOps.Get = [](const void* Address) -> UObject*
			{ return (UObject*)static_cast<const M*>(Address)->Get(); };
			RefOps.Set = [](void* Address, UObject* Value) { *static_cast<M*>(Address) = M(static_cast<O*>(Value)); };
			RefOps.CppTemplate = TEXT("TSoftObjectPtr");
			return MakeObjectProperty<FSoftObjectProperty>(Name, Offset, Size, Flags | CPF_UObjectWrapper, Ops, RefOps,
			                                               typeid(O));
		}
		else
		{
			static_assert(std::is_class_v<M>, "unsupported property type");
			FStructProperty* Property = new FStructProperty(Name, Offset, Size, Flags, Ops);
			FHostReflection::ResolveType(typeid(M),
			                             [Property](UObject* Type) { Property->Struct = (UScriptStruct*)Type; });
			return Property;
		}
	}

	/** Offset of a member inside T (members of base classes included). */
	template <class T, class M, class C> int32 OffsetOf(M C::*Member)
	{
		static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type");
		alignas(T) static unsigned char Storage[sizeof(T)];
		const T* Object = reinterpret_cast<const T*>(Storage);
		return int32(reinterpret_cast<const unsigned char*>(&(Object->*Member)) - Storage);
	}
} // namespace HostReflectionPrivate

/** What structure and class builders share: properties and metadata. */
class COREUOBJECT_API FHostStructBuilderBase
{
public:
	explicit FHostStructBuilderBase(UStruct* InStruct) : Struct(InStruct) {}

protected:
	void AddProperty(FProperty* Property);
	void AddMeta(const TCHAR* Key, const TCHAR* Value);
	void AddTypeMeta(const TCHAR* Key, const TCHAR* Value);

	UStruct* Struct;
	FProperty* LastProperty = nullptr;
	UFunction* LastFunction = nullptr;
};

/** Builds a registered structure. */
template <class T> class THostStructBuilder : public FHostStructBuilderBase
{
public:
	using FHostStructBuilderBase::FHostStructBuilderBase;

	/** Adds a property for a member of the structure. */
	template <class M, class C>
	THostStructBuilder& Property(const TCHAR* Name, M C::*Member, EPropertyFlags Flags = CPF_None)
	{
		AddProperty(HostReflectionPrivate::MakeProperty<M>(Name, HostReflectionPrivate::OffsetOf<T>(Member), Flags));
		return *this;
	}
	/** Metadata of the last property, or of the structure before any. */
	THostStructBuilder& Meta(const TCHAR* Key, const TCHAR* Value = TEXT("true"))
	{
		AddMeta(Key, Value);
		return *this;
	}
	/** Metadata of the structure. */
	THostStructBuilder& TypeMeta(const TCHAR* Key, const TCHAR* Value = TEXT("true"))
	{
		AddTypeMeta(Key, Value);
		return *this;
	}
	UScriptStruct* Get() const { return static_cast<UScriptStruct*>(Struct); }
};

/** Builds a registered class. */
template <class T> class THostClassBuilder : public FHostStructBuilderBase
{
public:
	using FHostStructBuilderBase::FHostStructBuilderBase;

	/** Adds a property for a member of the class (or of a base class). */
	template <class M, class C>
	THostClassBuilder& Property(const TCHAR* Name, M C::*Member, EPropertyFlags Flags = CPF_None)
	{
		AddProperty(HostReflectionPrivate::MakeProperty<M>(Name, HostReflectionPrivate::OffsetOf<T>(Member), Flags));
		return *this;
	}
	/** Metadata of the last property or function, or of the class before any. */
	THostClassBuilder& Meta(const TCHAR* Key, const TCHAR* Value = TEXT("true"))
	{
		AddMeta(Key, Value);
		return *this;
	}
	/** Metadata of the class. */
	THostClassBuilder& TypeMeta(const TCHAR* Key, const TCHAR* Value = TEXT("true"))
	{
		AddTypeMeta(Key, Value);
		return *this;
	}
	/** Adds class flags (CLASS_Abstract, CLASS_Config, ...). */
	THostClassBuilder& Flags(EClassFlags InFlags)
	{
		Get()->ClassFlags |= InFlags;
		return *this;
	}
	/** The config file name ("Engine"). */
	THostClassBuilder& Config(const TCHAR* ConfigName)
	{
		Get()->ClassConfigName = FName(ConfigName);
		return *this;
	}
	/** Registers a native function with its exec thunk; add its parameters with Param and Returns. */
	THostClassBuilder& Function(const TCHAR* Name, FNativeFuncPtr Thunk,
	                            EFunctionFlags InFlags = FUNC_Native | FUNC_Public)
	{
		LastFunction = FHostReflection::CreateFunction(Get(), Name, Thunk, InFlags | FUNC_Native);
		LastProperty = nullptr;
		return *this;
	}
	/** Adds a parameter to the last function. */
	template <class P> THostClassBuilder& Param(const TCHAR* Name, EPropertyFlags InFlags = CPF_None)
	{
		AddParam(HostReflectionPrivate::MakeProperty<P>(Name, 0, InFlags | CPF_Parm), alignof(P));
		return *this;
	}
	/** Gives the last function a return value (after its parameters). */
	template <class R> THostClassBuilder& Returns()
	{
		AddParam(
		    HostReflectionPrivate::MakeProperty<R>(TEXT("ReturnValue"), 0, CPF_Parm | CPF_OutParm | CPF_ReturnParm),
		    alignof(R));
		return *this;
	}
	UClass* Get() const { return static_cast<UClass*>(Struct); }

private:
	void AddParam(FProperty* Property, size_t Alignment)
	{
		check(LastFunction != nullptr);
		const int32 Align = int32(Alignment);
		const int32 Offset = (LastFunction->ParmsSize + Align - 1) / Align * Align;
		Property->Offset_Internal = Offset;
		Property->SetOwnerStruct(LastFunction);
		LastFunction->AddProperty(Property);
		LastFunction->ParmsSize = Offset + Property->GetSize();
		LastFunction->SetPropertiesSize(LastFunction->ParmsSize);
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			LastFunction->ReturnValueOffset = Offset;
		}
		else
		{
			check(LastFunction->ReturnValueOffset == INDEX_NONE);
			++LastFunction->NumParms;
		}
	}
};

/** Builds a registered enumeration. */
class COREUOBJECT_API FHostEnumBuilder
{
public:
	explicit FHostEnumBuilder(UEnum* InEnum) : Enum(InEnum) {}

	/** Adds an enumerator by its short name ("Res_2K"). */
	FHostEnumBuilder& Value(const TCHAR* ShortName, int64 InValue);
	template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
	FHostEnumBuilder& Value(const TCHAR* ShortName, E InValue)
	{
		return Value(ShortName, int64(InValue));
	}
	/** The DisplayName metadata of the last enumerator. */
	FHostEnumBuilder& DisplayName(const TCHAR* Text) { return Meta(TEXT("DisplayName"), Text); }
	/** Metadata of the last enumerator, or of the enumeration before any. */
	FHostEnumBuilder& Meta(const TCHAR* Key, const TCHAR* InValue = TEXT("true"));
	/** Metadata of the enumeration. */
	FHostEnumBuilder& TypeMeta(const TCHAR* Key, const TCHAR* InValue = TEXT("true"));
	UEnum* Get() const { return Enum; }

private:
	UEnum* Enum;
	int32 LastIndex = INDEX_NONE;
};

/** Registers types in one package. */
class COREUOBJECT_API FHostPackageBuilder
{
public:
	explicit FHostPackageBuilder(UPackage* InPackage) : Package(InPackage) {}

	UPackage* GetPackage() const { return Package; }

	/** Registers structure T under Name (without the F prefix). */
	template <class T> THostStructBuilder<T> Struct(const TCHAR* Name)
	{
		const std::type_info* SuperType = nullptr;
		if constexpr (requires { typename T::Super; })
		{
			if constexpr (!std::is_same_v<typename T::Super, T>)
			{
				SuperType = &typeid(typename T::Super);
			}
		}
		return THostStructBuilder<T>(FHostReflection::CreateStruct(Package, Name, typeid(T), int32(sizeof(T)),
		                                                           HostReflectionPrivate::MakeTypeOps<T>(), SuperType));
	}

	/** Registers class T under Name (without the A or U prefix); its super class is T::Super. */
	template <class T> THostClassBuilder<T> Class(const TCHAR* Name)
	{
		const std::type_info* SuperType = nullptr;
		if constexpr (!std::is_same_v<typename T::Super, T>)
		{
			SuperType = &typeid(typename T::Super);
		}
		UClass::FClassConstructor Constructor = nullptr;
		if constexpr (!std::is_abstract_v<T>)
		{
			if constexpr (std::is_constructible_v<T, const FObjectInitializer&>)
			{
				Constructor = []() -> UObject* { return new T(FObjectInitializer::Get()); };
			}
			else
			{
				Constructor = []() -> UObject* { return new T(); };
			}
		}
		THostClassBuilder<T> Builder(
		    FHostReflection::CreateClass(Package, Name, typeid(T), int32(sizeof(T)), Constructor, SuperType));
		Builder.Get()->ClassAddReferencedObjects = &T::AddReferencedObjects;
		return Builder;
	}

	/** Registers enumeration T under Name (with its E prefix). */
	template <class T> FHostEnumBuilder Enum(const TCHAR* Name, UEnum::ECppForm Form = UEnum::ECppForm::EnumClass)
	{
		return FHostEnumBuilder(FHostReflection::CreateEnum(Package, Name, typeid(T), Form));
	}

private:
	UPackage* Package;
};

/**
 * A module's registration: a static object in the module's library. The function runs the first time
 * a type is looked up after the library loaded; the types are unregistered when the library unloads.
 */
class COREUOBJECT_API FHostTypeRegistration
{
public:
	FHostTypeRegistration(const TCHAR* PackageName, void (*Register)(FHostPackageBuilder& Package));
	~FHostTypeRegistration();
	FHostTypeRegistration(const FHostTypeRegistration&) = delete;
	FHostTypeRegistration& operator=(const FHostTypeRegistration&) = delete;
};
