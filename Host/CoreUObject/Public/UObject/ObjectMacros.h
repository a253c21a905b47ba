#pragma once

// Reflection macros and the flags of objects, classes, properties and functions.
//
// There is no header tool here. The specifier macros (UCLASS, USTRUCT, UENUM, UPROPERTY, UFUNCTION,
// UMETA, UINTERFACE) expand to nothing; a reflected header includes "<Name>.generated.h" last, which
// the build writes (cmake/HostReflection.cmake) with the GENERATED_BODY expansion of every reflected
// type: StaticClass, Super and ThisClass for classes, StaticStruct for structures, and the exec thunk
// declarations of UFUNCTIONs. Properties, flags, metadata and functions are registered by hand with
// the API of Host/HostReflection.h.

#include "CoreMinimal.h"

#include <typeinfo>

class UObject;
class UClass;
class UStruct;
class UScriptStruct;
class UEnum;
class UFunction;
class UPackage;
class FProperty;
struct FFrame;
class FObjectInitializer;

// Specifier macros: what they say is registered by hand.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UMETA(...)
#define UINTERFACE(...)
#define UPARAM(...)
#define UDELEGATE(...)

// The specifier names of each macro, one namespace per macro: UC (classes), UI (interfaces), UF
// (functions), UP (properties), US (structures), UM (metadata). Declared as the engine declares them,
// these six names are taken at global scope in every file that sees the object macros, so a
// third-party header declaring one of them collides here as it does there: OpenSSL's types declare
// "UI", and its headers must be included with UI renamed for the time (see THIRD_PARTY_INCLUDES_START
// in HAL/Platform.h).
namespace UC
{
} // namespace UC
namespace UI
{
} // namespace UI
namespace UF
{
} // namespace UF
namespace UP
{
} // namespace UP
namespace US
{
} // namespace US
namespace UM
{
} // namespace UM

// GENERATED_BODY picks the macro that the generated header defined for this line.
#define HOST_BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define HOST_BODY_MACRO_COMBINE(A, B, C, D) HOST_BODY_MACRO_COMBINE_INNER(A, B, C, D)
#define GENERATED_BODY(...) HOST_BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY()
#define GENERATED_UINTERFACE_BODY(...) GENERATED_BODY()
#define GENERATED_IINTERFACE_BODY(...) GENERATED_BODY()

/** Object flags. */
enum EObjectFlags : uint32
{
	RF_NoFlags = 0,
	RF_Public = 1u << 0,
	RF_Standalone = 1u << 1,
	RF_MarkAsNative = 1u << 2,
	RF_Transactional = 1u << 3,
	RF_ClassDefaultObject = 1u << 4,
	RF_ArchetypeObject = 1u << 5,
	RF_Transient = 1u << 6,
	RF_MarkAsRootSet = 1u << 7,
	RF_DefaultSubObject = 1u << 8,
	RF_WasLoaded = 1u << 9,
	RF_LoadCompleted = 1u << 10,
	RF_AllFlags = 0x7ffu,
};
ENUM_CLASS_FLAGS(EObjectFlags);

/** Class flags. */
enum EClassFlags : uint32
{
	CLASS_None = 0,
	CLASS_Abstract = 1u << 0,
	CLASS_DefaultConfig = 1u << 1,
	CLASS_Config = 1u << 2,
	CLASS_Transient = 1u << 3,
	CLASS_Optional = 1u << 4,
	CLASS_MatchedSerializers = 1u << 5,
	CLASS_ProjectUserConfig = 1u << 6,
	CLASS_Native = 1u << 7,
	CLASS_NotPlaceable = 1u << 9,
	CLASS_PerObjectConfig = 1u << 10,
	CLASS_EditInlineNew = 1u << 12,
	CLASS_CollapseCategories = 1u << 13,
	CLASS_Interface = 1u << 14,
	CLASS_Const = 1u << 16,
	CLASS_MinimalAPI = 1u << 19,
	CLASS_RequiredAPI = 1u << 20,
	CLASS_DefaultToInstanced = 1u << 21,
	CLASS_HideDropDown = 1u << 25,
	CLASS_Deprecated = 1u << 28,
	CLASS_Hidden = 1u << 29,
	CLASS_Constructed = 1u << 31,
};
ENUM_CLASS_FLAGS(EClassFlags);

/** Cast flags of classes (none of the plug-in's classes has any). */
enum EClassCastFlags : uint64
{
	CASTCLASS_None = 0,
};

/** Property flags. */
typedef uint64 EPropertyFlags;
constexpr EPropertyFlags CPF_None = 0;
constexpr EPropertyFlags CPF_Edit = 1ull << 0;
constexpr EPropertyFlags CPF_ConstParm = 1ull << 1;
constexpr EPropertyFlags CPF_BlueprintVisible = 1ull << 2;
constexpr EPropertyFlags CPF_ExportObject = 1ull << 3;
constexpr EPropertyFlags CPF_BlueprintReadOnly = 1ull << 4;
constexpr EPropertyFlags CPF_Net = 1ull << 5;
constexpr EPropertyFlags CPF_EditFixedSize = 1ull << 6;
constexpr EPropertyFlags CPF_Parm = 1ull << 7;
constexpr EPropertyFlags CPF_OutParm = 1ull << 8;
constexpr EPropertyFlags CPF_ZeroConstructor = 1ull << 9;
constexpr EPropertyFlags CPF_ReturnParm = 1ull << 10;
constexpr EPropertyFlags CPF_DisableEditOnTemplate = 1ull << 11;
constexpr EPropertyFlags CPF_Transient = 1ull << 13;
constexpr EPropertyFlags CPF_Config = 1ull << 14;
constexpr EPropertyFlags CPF_DisableEditOnInstance = 1ull << 16;
constexpr EPropertyFlags CPF_EditConst = 1ull << 17;
constexpr EPropertyFlags CPF_GlobalConfig = 1ull << 18;
constexpr EPropertyFlags CPF_InstancedReference = 1ull << 19;
constexpr EPropertyFlags CPF_DuplicateTransient = 1ull << 21;
constexpr EPropertyFlags CPF_NonTransactional = 1ull << 23;
constexpr EPropertyFlags CPF_SaveGame = 1ull << 24;
constexpr EPropertyFlags CPF_NoClear = 1ull << 25;
constexpr EPropertyFlags CPF_ReferenceParm = 1ull << 27;
constexpr EPropertyFlags CPF_BlueprintAssignable = 1ull << 28;
constexpr EPropertyFlags CPF_Deprecated = 1ull << 29;
constexpr EPropertyFlags CPF_IsPlainOldData = 1ull << 30;
constexpr EPropertyFlags CPF_NoDestructor = 1ull << 33;
constexpr EPropertyFlags CPF_AdvancedDisplay = 1ull << 35;
constexpr EPropertyFlags CPF_Protected = 1ull << 36;
constexpr EPropertyFlags CPF_BlueprintCallable = 1ull << 37;
constexpr EPropertyFlags CPF_PersistentInstance = 1ull << 41;
constexpr EPropertyFlags CPF_UObjectWrapper = 1ull << 42;
constexpr EPropertyFlags CPF_NativeAccessSpecifierPublic = 1ull << 48;
constexpr EPropertyFlags CPF_NativeAccessSpecifierProtected = 1ull << 49;
constexpr EPropertyFlags CPF_NativeAccessSpecifierPrivate = 1ull << 50;
constexpr EPropertyFlags CPF_TObjectPtr = 1ull << 55;
constexpr EPropertyFlags CPF_TObjectPtrWrapper = CPF_UObjectWrapper | CPF_TObjectPtr;

/** Function flags. */
enum EFunctionFlags : uint32
{
	FUNC_None = 0,
	FUNC_Final = 1u << 0,
	FUNC_BlueprintAuthorityOnly = 1u << 2,
	FUNC_BlueprintCosmetic = 1u << 3,
	FUNC_Net = 1u << 6,
	FUNC_Exec = 1u << 9,
	FUNC_Native = 1u << 10,
	FUNC_Event = 1u << 11,
	FUNC_Static = 1u << 13,
	FUNC_Public = 1u << 17,
	FUNC_Private = 1u << 18,
	FUNC_Protected = 1u << 19,
	FUNC_HasOutParms = 1u << 22,
	FUNC_BlueprintCallable = 1u << 26,
	FUNC_BlueprintEvent = 1u << 27,
	FUNC_BlueprintPure = 1u << 28,
	FUNC_EditorOnly = 1u << 29,
	FUNC_Const = 1u << 30,
};
ENUM_CLASS_FLAGS(EFunctionFlags);

/** Load flags (loading is a look-up here: nothing is read from disk). */
enum ELoadFlags : uint32
{
	LOAD_None = 0,
	LOAD_NoWarn = 1u << 1,
	LOAD_Quiet = 1u << 13,
};

/** Package flags. */
enum EPackageFlags : uint32
{
	PKG_None = 0,
	PKG_NewlyCreated = 1u << 0,
	PKG_ClientOptional = 1u << 1,
	PKG_CompiledIn = 1u << 4,
	PKG_EditorOnly = 1u << 6,
	PKG_ContainsMap = 1u << 17,
};
ENUM_CLASS_FLAGS(EPackageFlags);

// Native function thunks.
#define RESULT_PARAM Z_Param__Result
#define RESULT_DECL void* const RESULT_PARAM
#define DECLARE_FUNCTION(func) static void func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define DEFINE_FUNCTION(func) void func(UObject* Context, FFrame& Stack, RESULT_DECL)

/** The static accessors of a reflected class (what the generated header gives each UCLASS). */
#define HOST_DECLARE_CLASS(TClass, TSuperClass)                                                                        \
public:                                                                                                                \
	using ThisClass = TClass;                                                                                          \
	using Super = TSuperClass;                                                                                         \
	/** The reflected class; registered types only. */                                                                 \
	static UClass* StaticClass()                                                                                       \
	{                                                                                                                  \
		return ::FHostTypeLookup::ClassOf(typeid(TClass), TEXT(#TClass));                                              \
	}                                                                                                                  \
	/** The script package the class is registered in. */                                                              \
	static UPackage* StaticPackage()                                                                                   \
	{                                                                                                                  \
		return ::FHostTypeLookup::PackageOfType(typeid(TClass));                                                       \
	}                                                                                                                  \
	static constexpr EClassCastFlags StaticClassCastFlags()                                                            \
	{                                                                                                                  \
		return CASTCLASS_None;                                                                                         \
	}

/** The static accessor of a reflected structure. */
#define HOST_DECLARE_STRUCT(TStruct)                                                                                   \
public:                                                                                                                \
	/** The reflected structure; registered types only. */                                                             \
	static UScriptStruct* StaticStruct()                                                                               \
	{                                                                                                                  \
		return ::FHostTypeLookup::StructOf(typeid(TStruct), TEXT(#TStruct));                                           \
	}

/** Type look-ups behind StaticClass, StaticStruct and StaticEnum (they abort for unregistered types). */
struct COREUOBJECT_API FHostTypeLookup
{
	static UClass* ClassOf(const std::type_info& Type, const TCHAR* CppName);
	static UScriptStruct* StructOf(const std::type_info& Type, const TCHAR* CppName);
	static UEnum* EnumOf(const std::type_info& Type, const TCHAR* CppName);
	static UPackage* PackageOfType(const std::type_info& Type);
	/** Null instead of aborting when the type is not registered. */
	static UObject* FindType(const std::type_info& Type);
};

/** The reflected enumeration of an enum type. */
template <typename T> UEnum* StaticEnum()
{
	return FHostTypeLookup::EnumOf(typeid(T), nullptr);
}
