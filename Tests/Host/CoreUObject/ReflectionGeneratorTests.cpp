// What Host's header tool registers from the fixture headers: every kind of declaration, its flags,
// metadata, tooltips and defaults, and exec thunks that read their parameters from the frame.

#include "FixturePart.h"
#include "GeneratorFixtureTypes.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	std::string Narrow(const FString& Text)
	{
		return TCHAR_TO_UTF8(*Text);
	}

	TArray<FString> PropertyNames(const UStruct* Struct)
	{
		TArray<FString> Names;
		for (const FProperty* Property : Struct->GetOwnProperties())
		{
			Names.Add(Property->GetName());
		}
		return Names;
	}

	TEST(HostReflectionGenerator, TypesRegisterInTheModulePackageUnderTheirNames)
	{
		const TCHAR* Paths[] = {
		    TEXT("/Script/GeneratorFixture.FixturePoint"),   TEXT("/Script/GeneratorFixture.FixtureRoute"),
		    TEXT("/Script/GeneratorFixture.FixtureThing"),   TEXT("/Script/GeneratorFixture.FixturePart"),
		    TEXT("/Script/GeneratorFixture.EFixtureDetail"), TEXT("/Script/GeneratorFixture.EFixtureLegacy")};
		for (const TCHAR* Path : Paths)
		{
			EXPECT_NE(FindObject<UObject>(nullptr, Path), nullptr) << Narrow(Path);
		}
		EXPECT_EQ(UFixtureThing::StaticClass()->GetSuperClass(), UObject::StaticClass());
		EXPECT_EQ(StaticEnum<EFixtureDetail>()->GetCppForm(), UEnum::ECppForm::EnumClass);
		EXPECT_EQ(StaticEnum<EFixtureLegacy::Type>()->GetCppForm(), UEnum::ECppForm::Namespaced);
	}

	TEST(HostReflectionGenerator, EnumeratorsCarryTheirUmetaAndTooltips)
	{
		const UEnum* Detail = StaticEnum<EFixtureDetail>();
		ASSERT_EQ(Detail->NumEnums(), 4); // and the _MAX entry
		EXPECT_EQ(Narrow(Detail->GetNameStringByIndex(0)), "Coarse");
		EXPECT_EQ(Narrow(Detail->GetDisplayNameTextByValue(0).ToString()), "Coarse (lines)");
		EXPECT_EQ(Narrow(Detail->GetMetaData(TEXT("ToolTip"), 0)), "Lines only.");
		EXPECT_FALSE(Detail->HasMetaData(TEXT("ToolTip"), 1));
		EXPECT_TRUE(Detail->HasMetaData(TEXT("Hidden"), 2));
		EXPECT_TRUE(Detail->HasMetaData(TEXT("BlueprintType")));
		EXPECT_EQ(Narrow(Detail->GetMetaData(TEXT("ToolTip"))), "How finely a fixture is drawn.");

		const UEnum* Legacy = StaticEnum<EFixtureLegacy::Type>();
		EXPECT_EQ(Legacy->GetValueByNameString(TEXT("Second")), int64(EFixtureLegacy::Second));
		EXPECT_EQ(Narrow(Legacy->GetDisplayNameTextByValue(EFixtureLegacy::Second).ToString()), "The second");
	}

	TEST(HostReflectionGenerator, StructurePropertiesKeepOrderTypesMetadataAndDefaults)
	{
		const UScriptStruct* Point = FFixturePoint::StaticStruct();
		EXPECT_EQ(PropertyNames(Point), TArray<FString>({TEXT("X"), TEXT("Label")}));
		const FProperty* X = Point->FindPropertyByName(TEXT("X"));
		ASSERT_NE(X, nullptr);
		EXPECT_TRUE(X->HasAllPropertyFlags(CPF_Edit | CPF_NativeAccessSpecifierPublic));
		EXPECT_EQ(Narrow(X->GetMetaData(TEXT("ClampMin"))), "0");
		EXPECT_EQ(Narrow(X->GetMetaData(TEXT("UIMax"))), "10");
		EXPECT_EQ(Narrow(X->GetMetaData(TEXT("Category"))), "Fixture");
		// A block of line comments is one tooltip; a string default full of punctuation is read whole.
		const FProperty* Label = Point->FindPropertyByName(TEXT("Label"));
		EXPECT_EQ(Narrow(Label->GetMetaData(TEXT("ToolTip"))),
		          "A label that reads like code:\ncommas, semicolons and braces stay inside its string.");
		EXPECT_EQ(Narrow(Label->GetCPPType()), "FString");
		EXPECT_TRUE(Point->HasMetaData(TEXT("BlueprintType")));

		struct FCase
		{
			const TCHAR* Name;
			const char* CppType;
			bool bInstanced;
		};
		// Strong references to a default-to-instanced class are instanced subobjects, arrays of them too;
		// weak and soft references are not.
		const FCase Cases[] = {
		    {TEXT("Start"), "FFixturePoint", false},
		    {TEXT("Stops"), "TArray<FFixturePoint>", false},
		    {TEXT("Details"), "TArray<EFixtureDetail>", false},
		    {TEXT("Detail"), "EFixtureDetail", false},
		    {TEXT("Part"), "TObjectPtr<UFixturePart>", true},
		    {TEXT("SoftPart"), "TSoftObjectPtr<UFixturePart>", false},
		    {TEXT("WeakPart"), "TWeakObjectPtr<UFixturePart>", false},
		    {TEXT("Parts"), "TArray<TObjectPtr<UFixturePart>>", true},
		    {TEXT("PartsByName"), "TMap<FString, TObjectPtr<UFixturePart>>", true},
		    {TEXT("PointsByName"), "TMap<FName, FFixturePoint>", false},
		};
		const UScriptStruct* Route = FFixtureRoute::StaticStruct();
		TArray<FString> Declared;
		for (const FCase& Case : Cases)
		{
			Declared.Add(Case.Name);
			const FProperty* Property = Route->FindPropertyByName(Case.Name);
			ASSERT_NE(Property, nullptr) << Narrow(Case.Name);
			EXPECT_EQ(Narrow(Property->GetCPPType()), Case.CppType);
			EXPECT_EQ(Property->HasAllPropertyFlags(CPF_InstancedReference | CPF_ExportObject), Case.bInstanced)
			    << Narrow(Case.Name);
			EXPECT_FALSE(Property->HasMetaData(TEXT("EditInline"))) << "not editable: " << Narrow(Case.Name);
		}
		EXPECT_EQ(PropertyNames(Route), Declared);
		const FObjectPropertyBase* Part = CastField<FObjectPropertyBase>(Route->FindPropertyByName(TEXT("Part")));
		ASSERT_NE(Part, nullptr);
		EXPECT_EQ(Part->PropertyClass, UFixturePart::StaticClass());

		FFixturePoint PointDefaults;
		EXPECT_EQ(Narrow(Label->ExportText_InContainer(&PointDefaults)), "a, b; {c}");
		FFixtureRoute Defaults;
		EXPECT_EQ(Narrow(Route->FindPropertyByName(TEXT("Detail"))->ExportText_InContainer(&Defaults)), "Fine");
	}

	TEST(HostReflectionGenerator, ClassSpecifiersBecomeFlagsAndMetadata)
	{
		const UClass* Thing = UFixtureThing::StaticClass();
		EXPECT_EQ(Narrow(Thing->GetMetaData(TEXT("DisplayName"))), "Fixture Thing");
		EXPECT_EQ(Narrow(Thing->GetMetaData(TEXT("ClassGroupNames"))), "Fixture Tests");
		EXPECT_EQ(Narrow(Thing->GetMetaData(TEXT("HideCategories"))), "Rendering Input");
		EXPECT_EQ(Narrow(Thing->GetMetaData(TEXT("IsBlueprintBase"))), "true");
		EXPECT_EQ(Narrow(Thing->GetMetaData(TEXT("ToolTip"))), "A fixture with parts.\nIts tooltip has two lines.");
		EXPECT_FALSE(Thing->HasAnyClassFlags(CLASS_Abstract));
		EXPECT_TRUE(UFixturePart::StaticClass()->HasAllClassFlags(CLASS_DefaultToInstanced | CLASS_EditInlineNew));

		struct FCase
		{
			const TCHAR* Name;
			EPropertyFlags Has;
			EPropertyFlags HasNot;
			bool bEditInline;
		};
		const FCase Cases[] = {
		    {TEXT("Part"),
		     CPF_Edit | CPF_EditConst | CPF_InstancedReference | CPF_ExportObject | CPF_NativeAccessSpecifierPublic,
		     CPF_BlueprintVisible, true},
		    {TEXT("Count"),
		     CPF_Edit | CPF_DisableEditOnInstance | CPF_AdvancedDisplay | CPF_Transient | CPF_NonTransactional,
		     CPF_EditConst | CPF_InstancedReference, false},
		    {TEXT("Route"), CPF_Edit | CPF_BlueprintVisible, CPF_BlueprintReadOnly | CPF_EditConst, false},
		    {TEXT("bProtectedFlag"), CPF_NativeAccessSpecifierProtected, CPF_Edit, false},
		    {TEXT("Hidden"), CPF_Edit | CPF_EditConst | CPF_DisableEditOnTemplate | CPF_NativeAccessSpecifierPrivate,
		     CPF_None, false},
		};
		TArray<FString> Declared;
		for (const FCase& Case : Cases)
		{
			Declared.Add(Case.Name);
			const FProperty* Property = Thing->FindPropertyByName(Case.Name);
			ASSERT_NE(Property, nullptr) << Narrow(Case.Name);
			EXPECT_TRUE(Property->HasAllPropertyFlags(Case.Has)) << Narrow(Case.Name);
			EXPECT_FALSE(Property->HasAnyPropertyFlags(Case.HasNot)) << Narrow(Case.Name);
			EXPECT_EQ(Property->HasMetaData(TEXT("EditInline")), Case.bEditInline) << Narrow(Case.Name);
		}
		EXPECT_EQ(PropertyNames(Thing), Declared);
		EXPECT_EQ(Narrow(Thing->FindPropertyByName(TEXT("Part"))->GetMetaData(TEXT("ToolTip"))),
		          "The part, shown inline.");
		// Private members are registered too, with their declared defaults.
		EXPECT_EQ(Narrow(Thing->FindPropertyByName(TEXT("Hidden"))->ExportText_InContainer(Thing->GetDefaultObject())),
		          "hidden");
	}

	TEST(HostReflectionGenerator, FunctionsHaveFlagsParametersAndThunksThatCallTheMethod)
	{
		const UClass* Thing = UFixtureThing::StaticClass();
		UFunction* Add = Thing->FindFunctionByName(TEXT("AddToCount"));
		ASSERT_NE(Add, nullptr);
		EXPECT_TRUE(Add->HasAllFunctionFlags(FUNC_Native | FUNC_Public | FUNC_BlueprintCallable | FUNC_HasOutParms |
		                                     FUNC_Final));
		EXPECT_FALSE(Add->HasAnyFunctionFlags(FUNC_BlueprintPure | FUNC_Const | FUNC_Static));
		EXPECT_EQ(Narrow(Add->GetMetaData(TEXT("ToolTip"))),
		          "Adds Amount to Count; returns the new count and the length of Reason.");
		EXPECT_EQ(Add->NumParms, 3);
		EXPECT_EQ(PropertyNames(Add),
		          TArray<FString>({TEXT("Amount"), TEXT("Reason"), TEXT("OutLength"), TEXT("ReturnValue")}));
		EXPECT_TRUE(
		    Add->FindPropertyByName(TEXT("Reason"))->HasAllPropertyFlags(CPF_Parm | CPF_ConstParm | CPF_ReferenceParm));
		EXPECT_TRUE(Add->FindPropertyByName(TEXT("OutLength"))->HasAllPropertyFlags(CPF_Parm | CPF_OutParm));
		EXPECT_EQ(Narrow(Add->GetReturnProperty()->GetCPPType()), "int32");

		UFixtureThing* Object = NewObject<UFixtureThing>();
		struct
		{
			int32 Amount = 4;
			FString Reason = TEXT("because");
			int32 OutLength = 0;
			int32 ReturnValue = 0;
		} AddParams;
		Object->ProcessEvent(Add, &AddParams);
		EXPECT_EQ(AddParams.ReturnValue, 7);
		EXPECT_EQ(AddParams.OutLength, 7);
		EXPECT_EQ(Object->Count, 7);

		UFunction* Describe = Thing->FindFunctionByName(TEXT("DescribeDetail"));
		ASSERT_NE(Describe, nullptr);
		EXPECT_TRUE(Describe->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintPure | FUNC_BlueprintCallable));
		struct
		{
			EFixtureDetail Detail = EFixtureDetail::Coarse;
			FString ReturnValue;
		} DescribeParams;
		Object->ProcessEvent(Describe, &DescribeParams);
		EXPECT_EQ(Narrow(DescribeParams.ReturnValue), "coarse");

		UFunction* Reset = Thing->FindFunctionByName(TEXT("Reset"));
		ASSERT_NE(Reset, nullptr);
		EXPECT_EQ(Narrow(Reset->GetMetaData(TEXT("CallInEditor"))), "true");
		EXPECT_EQ(Reset->GetReturnProperty(), nullptr);
		Object->ProcessEvent(Reset, nullptr);
		EXPECT_EQ(Object->Count, 0);

		// A private const method taking and returning a structure.
		UFunction* Scaled = Thing->FindFunctionByName(TEXT("Scaled"));
		ASSERT_NE(Scaled, nullptr);
		EXPECT_TRUE(Scaled->HasAllFunctionFlags(FUNC_Private | FUNC_Const));
		struct
		{
			FFixturePoint From;
			float Scale = 2.0f;
			FFixturePoint ReturnValue;
		} ScaledParams;
		ScaledParams.From.X = 3.0f;
		ScaledParams.From.Label = TEXT("p-");
		Object->ProcessEvent(Scaled, &ScaledParams);
		EXPECT_EQ(ScaledParams.ReturnValue.X, 6.0f);
		EXPECT_EQ(Narrow(ScaledParams.ReturnValue.Label), "p-hidden");
		EXPECT_EQ(Scaled->GetNativeFunc(), &UFixtureThing::execScaled);
	}
} // namespace
