// The type registry: structures, enumerations and classes with their properties, flags and metadata.

#include "ReflectionTestTypes.h"

#include "Host/HostReflection.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <string>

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

	std::string PropertyNames(const UStruct* Struct)
	{
		std::string Names;
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			Names += Narrow(It->GetName()) + " ";
		}
		return Names;
	}
} // namespace

TEST(Registry, StructIsFoundByAccessorAndPath)
{
	UScriptStruct* Struct = FTestRecord::StaticStruct();
	ASSERT_NE(Struct, nullptr);
	EXPECT_EQ(Narrow(Struct->GetName()), "TestRecord");
	EXPECT_EQ(Narrow(Struct->GetPathName()), "/Script/HostTests.TestRecord");
	EXPECT_EQ(FindObject<UScriptStruct>(nullptr, TEXT("/Script/HostTests.TestRecord")), Struct);
	EXPECT_EQ(Struct->GetStructureSize(), int32(sizeof(FTestRecord)));
	EXPECT_EQ(Narrow(Struct->GetMetaData(TEXT("BlueprintType"))), "true");
	EXPECT_EQ(PropertyNames(Struct), "Id bEnabled Scale Big Bias Tag Quality Inner Items Names ");
}

TEST(Registry, PropertyKindsFlagsAndMetadata)
{
	const UScriptStruct* Struct = FTestRecord::StaticStruct();
	struct FCase
	{
		const TCHAR* Name;
		const char* CppType;
	};
	const FCase Cases[] = {
	    {TEXT("Id"), "FString"},
	    {TEXT("bEnabled"), "bool"},
	    {TEXT("Scale"), "float"},
	    {TEXT("Big"), "int64"},
	    {TEXT("Bias"), "double"},
	    {TEXT("Tag"), "FName"},
	    {TEXT("Quality"), "ETestQuality"},
	    {TEXT("Inner"), "FTestInner"},
	    {TEXT("Items"), "TArray<FTestInner>"},
	    {TEXT("Names"), "TArray<FString>"},
	};
	for (const FCase& Case : Cases)
	{
		const FProperty* Property = Struct->FindPropertyByName(FName(Case.Name));
		ASSERT_NE(Property, nullptr) << Narrow(Case.Name);
		EXPECT_EQ(Narrow(Property->GetCPPType()), Case.CppType);
	}

	const FProperty* Id = FindFProperty<FStrProperty>(Struct, TEXT("id"));
	ASSERT_NE(Id, nullptr);
	EXPECT_TRUE(Id->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	EXPECT_FALSE(Id->HasAnyPropertyFlags(CPF_EditConst | CPF_Transient));
	EXPECT_EQ(Narrow(Id->GetMetaData(TEXT("Category"))), "Tests");
	EXPECT_EQ(Narrow(Id->GetToolTipText().ToString()), "The id");
	EXPECT_FALSE(Id->HasMetaData(TEXT("UIMin")));
	const FProperty* Bias = Struct->FindPropertyByName(TEXT("Bias"));
	EXPECT_EQ(Narrow(Bias->GetMetaData(TEXT("UIMin"))), "-5.0");
	EXPECT_EQ(Narrow(Bias->GetMetaData(TEXT("UIMax"))), "5.0");
	EXPECT_EQ(FindFProperty<FIntProperty>(Struct, TEXT("Id")), nullptr);

	const FEnumProperty* Quality = FindFProperty<FEnumProperty>(Struct, TEXT("Quality"));
	ASSERT_NE(Quality, nullptr);
	EXPECT_EQ(Quality->GetEnum(), StaticEnum<ETestQuality>());
	const FStructProperty* Inner = FindFProperty<FStructProperty>(Struct, TEXT("Inner"));
	ASSERT_NE(Inner, nullptr);
	EXPECT_EQ(Inner->Struct, FTestInner::StaticStruct());
	const FArrayProperty* Items = FindFProperty<FArrayProperty>(Struct, TEXT("Items"));
	ASSERT_NE(Items, nullptr);
	EXPECT_EQ(CastField<FStructProperty>(Items->Inner)->Struct, FTestInner::StaticStruct());
}

TEST(Registry, DefaultsComeFromTheCppDefaultsAndValuesAreReachable)
{
	const UScriptStruct* Struct = FTestRecord::StaticStruct();
	std::vector<uint8> Memory(Struct->GetStructureSize());
	Struct->InitializeStruct(Memory.data());
	EXPECT_EQ(Narrow(Struct->FindPropertyByName(TEXT("Scale"))->ExportText_InContainer(Memory.data())), "1.5");
	EXPECT_EQ(Narrow(Struct->FindPropertyByName(TEXT("bEnabled"))->ExportText_InContainer(Memory.data())), "True");
	EXPECT_EQ(Narrow(Struct->FindPropertyByName(TEXT("Quality"))->ExportText_InContainer(Memory.data())), "High");
	EXPECT_EQ(Narrow(Struct->FindPropertyByName(TEXT("Inner"))->ExportText_InContainer(Memory.data())),
	          "(Count=7,Label=inner)");

	FTestRecord& Record = *reinterpret_cast<FTestRecord*>(Memory.data());
	FStrProperty* Id = FindFProperty<FStrProperty>(Struct, TEXT("Id"));
	Id->SetPropertyValue_InContainer(&Record, TEXT("abc"));
	EXPECT_EQ(Narrow(Record.Id), "abc");

	FArrayProperty* Items = FindFProperty<FArrayProperty>(Struct, TEXT("Items"));
	FScriptArrayHelper Helper(Items, Items->ContainerPtrToValuePtr<void>(&Record));
	const int32 Index = Helper.AddValue();
	EXPECT_EQ(Record.Items.Num(), 1);
	EXPECT_EQ(reinterpret_cast<FTestInner*>(Helper.GetRawPtr(Index))->Count, 7);
	Struct->DestroyStruct(Memory.data());
}

TEST(Registry, EnumNamesValuesAndDisplayNames)
{
	const UEnum* Enum = StaticEnum<ETestQuality>();
	ASSERT_NE(Enum, nullptr);
	EXPECT_EQ(Narrow(Enum->GetName()), "ETestQuality");
	EXPECT_EQ(Enum->NumEnums(), 4);
	EXPECT_EQ(Narrow(Enum->GetNameStringByIndex(3)), "ETestQuality_MAX");
	EXPECT_EQ(Enum->GetMaxEnumValue(), 3);

	struct FCase
	{
		ETestQuality Value;
		const char* Short;
		const char* Full;
		const char* Display;
	};
	const FCase Cases[] = {
	    {ETestQuality::Low, "Low", "ETestQuality::Low", "Low  (fast)"},
	    {ETestQuality::High, "High", "ETestQuality::High", "High"},
	    {ETestQuality::Ultra, "Ultra", "ETestQuality::Ultra", "Ultra"},
	};
	for (const FCase& Case : Cases)
	{
		const int64 Value = int64(Case.Value);
		EXPECT_EQ(Narrow(Enum->GetNameStringByValue(Value)), Case.Short);
		EXPECT_EQ(Narrow(Enum->GetNameByValue(Value).ToString()), Case.Full);
		EXPECT_EQ(Narrow(Enum->GetDisplayNameTextByValue(Value).ToString()), Case.Display);
		EXPECT_EQ(Enum->GetValueByNameString(FString(Case.Short)), Value);
		EXPECT_EQ(Enum->GetValueByNameString(FString(Case.Full)), Value);
	}
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("Missing")), INDEX_NONE);
	EXPECT_EQ(Narrow(Enum->GetNameStringByValue(42)), "");
	EXPECT_TRUE(Enum->HasMetaData(TEXT("DisplayName"), 0));
	EXPECT_FALSE(Enum->HasMetaData(TEXT("DisplayName"), 2));
	EXPECT_EQ(Narrow(UEnum::GetValueAsString(ETestQuality::Ultra)), "Ultra");
}

TEST(Registry, ClassesNamesSupersFlagsAndMetadata)
{
	static_assert(std::is_same_v<UTestThing::Super, UTestBase>);
	static_assert(std::is_same_v<UTestThing::ThisClass, UTestThing>);
	UClass* Thing = UTestThing::StaticClass();
	UClass* Base = UTestBase::StaticClass();
	EXPECT_EQ(Narrow(Thing->GetName()), "TestThing");
	EXPECT_EQ(Thing->GetSuperClass(), Base);
	EXPECT_EQ(Base->GetSuperClass(), UObject::StaticClass());
	EXPECT_TRUE(Thing->IsChildOf(Base));
	EXPECT_TRUE(Thing->IsChildOf(UObject::StaticClass()));
	EXPECT_FALSE(Base->IsChildOf(Thing));
	EXPECT_TRUE(Base->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_FALSE(Thing->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_EQ(Narrow(Thing->GetConfigName().ToString()), "Engine");
	EXPECT_EQ(Thing->ClassWithin, UObject::StaticClass());
	EXPECT_EQ(Narrow(Thing->GetDisplayNameText().ToString()), "Test Thing");
	EXPECT_EQ(Narrow(Base->GetDisplayNameText().ToString()), "Test Base");
	EXPECT_EQ(UTestThing::StaticPackage(), FindPackage(nullptr, TEXT("/Script/HostTests")));
	EXPECT_EQ(PropertyNames(Thing), "Child bShowArrow GridX Secret Multiplier ");

	const FObjectProperty* Child = FindFProperty<FObjectProperty>(Thing, TEXT("Child"));
	ASSERT_NE(Child, nullptr);
	EXPECT_EQ(Child->PropertyClass, Thing);
	EXPECT_EQ(Narrow(Child->GetCPPType()), "TObjectPtr<UTestThing>");
	const FProperty* Arrow = Thing->FindPropertyByName(TEXT("bShowArrow"));
	EXPECT_EQ(Narrow(Arrow->GetDisplayNameText().ToString()), "Show Arrow");
	EXPECT_EQ(Narrow(Thing->FindPropertyByName(TEXT("GridX"))->GetDisplayNameText().ToString()), "Grid X");
}

TEST(Registry, ClassLookupByPathAndLoad)
{
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/HostTests.TestThing")), UTestThing::StaticClass());
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/HostTests.testthing")), UTestThing::StaticClass());
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/HostTests.TestRecord")), nullptr);
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObject.Object")), UObject::StaticClass());
	EXPECT_EQ(StaticLoadClass(UObject::StaticClass(), nullptr, TEXT("/Script/HostTests.TestThing")),
	          UTestThing::StaticClass());
	EXPECT_EQ(StaticLoadClass(UTestBase::StaticClass(), nullptr, TEXT("/Script/HostTests.TestThing")),
	          UTestThing::StaticClass());
	EXPECT_EQ(StaticLoadClass(UTestThing::StaticClass(), nullptr, TEXT("/Script/HostTests.TestBase")), nullptr);
	EXPECT_EQ(StaticLoadClass(UObject::StaticClass(), nullptr,
	                          TEXT("/Script/MovieRenderPipelineEditor.MoviePipelinePIEExecutor")),
	          nullptr);
	const FSoftClassPath Path(TEXT("/Script/HostTests.TestThing"));
	EXPECT_TRUE(Path.IsValid());
	EXPECT_EQ(Path.TryLoadClass<UTestBase>(), UTestThing::StaticClass());
}

TEST(Registry, DefaultObjectHoldsTheCppDefaults)
{
	const UTestThing* Default = GetDefault<UTestThing>();
	ASSERT_NE(Default, nullptr);
	EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_EQ(Narrow(Default->GetName()), "Default__TestThing");
	EXPECT_EQ(Default->GridX, 3);
	EXPECT_EQ(Default->Multiplier, 1.0f);
	EXPECT_TRUE(Default->bShowArrow);
	EXPECT_EQ(Default->Child, nullptr);
	EXPECT_EQ(UTestThing::StaticClass()->GetDefaultObject(), Default);
}

TEST(Registry, NativeFunctionsRunThroughTheirThunks)
{
	UTestThing* Thing = NewObject<UTestThing>();
	UFunction* GetChild = Thing->FindFunction(TEXT("GetChild"));
	ASSERT_NE(GetChild, nullptr);
	EXPECT_TRUE(GetChild->HasAllFunctionFlags(FUNC_Native | FUNC_BlueprintPure | FUNC_Const));
	EXPECT_EQ(Narrow(GetChild->GetMetaData(TEXT("Category"))), "Tests");
	EXPECT_EQ(GetChild->NumParms, 0);
	UTestThing* Result = nullptr;
	Thing->ProcessEvent(GetChild, &Result);
	EXPECT_EQ(Result, Thing->Child.Get());

	struct FParms
	{
		int32 Amount;
		FString Why;
		int32 ReturnValue;
	} Parms{4, TEXT("because"), 0};
	UFunction* Add = UTestThing::StaticClass()->FindFunctionByName(TEXT("AddToGrid"));
	ASSERT_NE(Add, nullptr);
	EXPECT_EQ(Add->NumParms, 2);
	EXPECT_EQ(Add->ReturnValueOffset, int32(offsetof(FParms, ReturnValue)));
	Thing->ProcessEvent(Add, &Parms);
	EXPECT_EQ(Parms.ReturnValue, 7);
	EXPECT_EQ(Thing->GridX, 7);
	EXPECT_EQ(Thing->FindFunction(TEXT("Missing")), nullptr);
}

TEST(Registry, UnregisteredTypesAbortWithTheirName)
{
	struct FNotRegistered
	{
		HOST_DECLARE_STRUCT(FNotRegistered)
	};
	EXPECT_DEATH(FNotRegistered::StaticStruct(), "FNotRegistered is not registered");
}

TEST(Registry, GeneratedNoRegisterAccessorGivesTheClass)
{
	EXPECT_EQ(Z_Construct_UClass_UTestThing_NoRegister(), UTestThing::StaticClass());
}
