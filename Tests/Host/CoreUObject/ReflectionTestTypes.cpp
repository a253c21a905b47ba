#include "ReflectionTestTypes.h"

#include "Host/HostReflection.h"
#include "UObject/UnrealType.h"

UTestThing::UTestThing()
{
	// Only top-level instances get a child; the class default object and the child itself stay without.
	if (!HasAnyFlags(RF_ClassDefaultObject | RF_DefaultSubObject))
	{
		Child = CreateDefaultSubobject<UTestThing>(TEXT("Child"));
	}
}

int32 UTestThing::AddToGrid(int32 Amount, const FString& Why)
{
	GridX += Amount;
	return GridX;
}

void UTestThing::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	LastChangedProperty = PropertyChangedEvent.GetPropertyName();
}

DEFINE_FUNCTION(UTestThing::execGetChild)
{
	P_FINISH;
	P_NATIVE_BEGIN;
	*(UTestThing**)RESULT_PARAM = P_THIS->GetChild();
	P_NATIVE_END;
}

DEFINE_FUNCTION(UTestThing::execAddToGrid)
{
	P_GET_PROPERTY(FIntProperty, Z_Param_Amount);
	P_GET_PROPERTY(FStrProperty, Z_Param_Why);
	P_FINISH;
	P_NATIVE_BEGIN;
	*(int32*)RESULT_PARAM = P_THIS->AddToGrid(Z_Param_Amount, Z_Param_Why);
	P_NATIVE_END;
}

/** Registration that needs the class's private members. */
struct Z_Construct_UClass_UTestThing_Statics
{
	static void AddPrivateProperties(THostClassBuilder<UTestThing>& Class)
	{
		Class.Property(TEXT("Secret"), &UTestThing::Secret);
	}
};

namespace
{
	void RegisterTestTypes(FHostPackageBuilder& Package)
	{
		// The record refers to the inner structure and the enum before they are registered: links
		// resolve once everything is in.
		Package.Struct<FTestRecord>(TEXT("TestRecord"))
		    .TypeMeta(TEXT("BlueprintType"))
		    .Property(TEXT("Id"), &FTestRecord::Id, CPF_Edit | CPF_BlueprintVisible)
		    .Meta(TEXT("Category"), TEXT("Tests"))
		    .Meta(TEXT("ToolTip"), TEXT("The id"))
		    .Property(TEXT("bEnabled"), &FTestRecord::bEnabled)
		    .Property(TEXT("Scale"), &FTestRecord::Scale)
		    .Property(TEXT("Big"), &FTestRecord::Big)
		    .Property(TEXT("Bias"), &FTestRecord::Bias)
		    .Meta(TEXT("UIMin"), TEXT("-5.0"))
		    .Meta(TEXT("UIMax"), TEXT("5.0"))
		    .Property(TEXT("Tag"), &FTestRecord::Tag)
		    .Property(TEXT("Quality"), &FTestRecord::Quality)
		    .Property(TEXT("Inner"), &FTestRecord::Inner)
		    .Property(TEXT("Items"), &FTestRecord::Items)
		    .Property(TEXT("Names"), &FTestRecord::Names);

		Package.Struct<FTestInner>(TEXT("TestInner"))
		    .Property(TEXT("Count"), &FTestInner::Count)
		    .Property(TEXT("Label"), &FTestInner::Label);

		Package.Enum<ETestQuality>(TEXT("ETestQuality"))
		    .TypeMeta(TEXT("BlueprintType"))
		    .Value(TEXT("Low"), ETestQuality::Low)
		    .DisplayName(TEXT("Low  (fast)"))
		    .Value(TEXT("High"), ETestQuality::High)
		    .DisplayName(TEXT("High"))
		    .Value(TEXT("Ultra"), ETestQuality::Ultra);

		Package.Class<UTestBase>(TEXT("TestBase"))
		    .Flags(CLASS_Abstract)
		    .Config(TEXT("Engine"))
		    .Property(TEXT("Multiplier"), &UTestBase::Multiplier, CPF_Edit | CPF_BlueprintVisible)
		    .Meta(TEXT("Category"), TEXT("Tests"));

		THostClassBuilder<UTestThing> Thing = Package.Class<UTestThing>(TEXT("TestThing"));
		Thing.TypeMeta(TEXT("DisplayName"), TEXT("Test Thing"))
		    .Property(TEXT("Child"), &UTestThing::Child,
		              CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_InstancedReference)
		    .Meta(TEXT("Category"), TEXT("Tests"))
		    .Property(TEXT("bShowArrow"), &UTestThing::bShowArrow, CPF_Edit)
		    .Meta(TEXT("DisplayName"), TEXT("Show Arrow"))
		    .Property(TEXT("GridX"), &UTestThing::GridX)
		    .Function(TEXT("GetChild"), &UTestThing::execGetChild,
		              FUNC_Public | FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const)
		    .Returns<UTestThing*>()
		    .Meta(TEXT("Category"), TEXT("Tests"))
		    .Function(TEXT("AddToGrid"), &UTestThing::execAddToGrid, FUNC_Public | FUNC_BlueprintCallable)
		    .Param<int32>(TEXT("Amount"))
		    .Param<FString>(TEXT("Why"))
		    .Returns<int32>();
		Z_Construct_UClass_UTestThing_Statics::AddPrivateProperties(Thing);
	}

	FHostTypeRegistration GRegisterTestTypes(TEXT("/Script/HostTests"), &RegisterTestTypes);
} // namespace
