// What the editor sees of the plug-in's classes: look-up by name, class flags and metadata, the
// reflected properties in declared order with their types, flags, category, tooltips and
// defaults, and the one reflected function.

#include "ActorsTestSupport.h"
#include "CineCameraComponent.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Core/OstraEditorSubsystem.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "Notes/Actors/OstraNoteMarker.h"
#include "Notes/Actors/OstraRenderLocationMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"
#include "Capture/Components/OstraVisualizerComponentBase.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace
{
	using FOstraClassReflection = OstraActorsTest::ProjectTest;

	// Looks a class up by its script path in the plug-in's package; returns null when no such
	// class is registered.
	UClass* FindOstraClass(const TCHAR* Name)
	{
		return FindObject<UClass>(nullptr, *FString::Printf(TEXT("/Script/OstraPlugin.%s"), Name));
	}

	// The HideCategories metadata expected on the actor classes and on the visualizer components:
	// space-separated category names in one string.
	constexpr const TCHAR* ActorCategories = TEXT("Rendering Replication Input LOD Actor Cooking");
	constexpr const TCHAR* VisualizerCategories = TEXT("Mobility VirtualTexture Trigger");
} // namespace

TEST_F(FOstraClassReflection, ClassesAreFoundByNameWithTheirBasesFlagsAndMetadata)
{
	// One expected class: its name under /Script/OstraPlugin, its StaticClass, its direct parent's
	// name, the expected DisplayName and HideCategories metadata (null when absent), and whether
	// it is abstract, config and in the Ostra class group.
	struct FCase
	{
		const TCHAR* Name;
		UClass* Native;
		const TCHAR* Super;
		const TCHAR* DisplayName;
		const TCHAR* HideCategories;
		bool bAbstract;
		bool bConfig;
		bool bClassGroup;
	};
	// Only the visualizer base is abstract, only the editor subsystem lacks config and
	// HideCategories, and only the visualizer components are in the Ostra class group; the base
	// and the subsystem have no DisplayName.
	const FCase Cases[] = {
	    {TEXT("OstraCaptureMarker"), AOstraCaptureMarker::StaticClass(), TEXT("Actor"), TEXT("Ostra Capture Mark"),
	     ActorCategories, false, true, false},
	    {TEXT("OstraGridMarker"), AOstraGridMarker::StaticClass(), TEXT("Actor"), TEXT("Ostra Grid"), ActorCategories,
	     false, true, false},
	    {TEXT("OstraSplineMarker"), AOstraSplineMarker::StaticClass(), TEXT("Actor"), TEXT("Ostra Spline"),
	     ActorCategories, false, true, false},
	    {TEXT("OstraNoteMarker"), AOstraNoteMarker::StaticClass(), TEXT("Actor"), TEXT("Ostra Note Marker"),
	     ActorCategories, false, true, false},
	    {TEXT("OstraNoteHitMarker"), AOstraNoteHitMarker::StaticClass(), TEXT("Actor"), TEXT("Ostra Note Hit Marker"),
	     ActorCategories, false, true, false},
	    {TEXT("OstraRenderLocationMarker"), AOstraRenderLocationMarker::StaticClass(), TEXT("Actor"),
	     TEXT("Ostra Render Location"), ActorCategories, false, true, false},
	    {TEXT("OstraVisualizerComponentBase"), UOstraVisualizerComponentBase::StaticClass(), TEXT("PrimitiveComponent"),
	     nullptr, VisualizerCategories, true, true, true},
	    {TEXT("OstraGridVisualizerComponent"), UOstraGridVisualizerComponent::StaticClass(),
	     TEXT("OstraVisualizerComponentBase"), TEXT("Ostra Grid Visualizer"), VisualizerCategories, false, true, true},
	    {TEXT("OstraMarkerVisualizerComponent"), UOstraMarkerVisualizerComponent::StaticClass(),
	     TEXT("OstraVisualizerComponentBase"), TEXT("Ostra Marker Visualizer"), VisualizerCategories, false, true,
	     true},
	    {TEXT("OstraSplineVisualizerComponent"), UOstraSplineVisualizerComponent::StaticClass(),
	     TEXT("OstraVisualizerComponentBase"), TEXT("Ostra Spline Visualizer"), VisualizerCategories, false, true,
	     true},
	    {TEXT("OstraEditorSubsystem"), UOstraEditorSubsystem::StaticClass(), TEXT("EditorSubsystem"), nullptr, nullptr,
	     false, false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		UClass* Class = FindOstraClass(Case.Name);
		// ASSERT returns from the whole test, so one missing class hides the checks on the classes
		// after it.
		ASSERT_NE(Class, nullptr);
		// The class found by path must be the very object that StaticClass returns.
		EXPECT_EQ(Class, Case.Native);
		EXPECT_EQ(Class->GetOutermost()->GetName(), FString(TEXT("/Script/OstraPlugin")));
		// Only the direct parent is compared, by name.
		EXPECT_EQ(Class->GetSuperClass()->GetName(), FString(Case.Super));
		EXPECT_EQ(Class->HasAnyClassFlags(CLASS_Abstract), Case.bAbstract);
		EXPECT_EQ(Class->HasAnyClassFlags(CLASS_Config), Case.bConfig);
		// No class is marked not placeable, the abstract base included.
		EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_NotPlaceable));
		// Every class reports the Engine config name, even the subsystem that is not a config
		// class.
		EXPECT_EQ(Class->GetConfigName(), FName(TEXT("Engine")));
		// None of the classes has cast flags of its own.
		EXPECT_EQ(Class->StaticClassCastFlags(), CASTCLASS_None);
		EXPECT_EQ(Class->HasMetaData(TEXT("DisplayName")), Case.DisplayName != nullptr);
		if (Case.DisplayName)
		{
			EXPECT_EQ(Class->GetMetaData(TEXT("DisplayName")), FString(Case.DisplayName));
		}
		// GetMetaData answers an empty string for a missing key, so a null HideCategories is
		// compared with "".
		EXPECT_EQ(Class->GetMetaData(TEXT("HideCategories")),
		          FString(Case.HideCategories ? Case.HideCategories : TEXT("")));
		// ClassGroupNames is "Ostra" for the visualizer components and empty for the rest.
		EXPECT_EQ(Class->GetMetaData(TEXT("ClassGroupNames")), FString(Case.bClassGroup ? TEXT("Ostra") : TEXT("")));
		// No visualizer is offered in the editor's add-component list.
		EXPECT_FALSE(Class->HasMetaData(TEXT("BlueprintSpawnableComponent")));
		// The C++ prefix follows the class kind: A for actors, U for the components and the
		// subsystem.
		EXPECT_EQ(Class->GetPrefixCPP(), FString(Class->IsChildOf(AActor::StaticClass()) ? TEXT("A") : TEXT("U")));
		// The capture marker alone declares a reflected function, GetCaptureCamera, tested below;
		// inherited functions are not counted.
		EXPECT_EQ(Class->GetOwnFunctions().Num(), Case.Native == AOstraCaptureMarker::StaticClass() ? 1 : 0);
	}
	// The subsystem reflects no properties of its own.
	EXPECT_EQ(UOstraEditorSubsystem::StaticClass()->GetOwnProperties().Num(), 0);
}

TEST_F(FOstraClassReflection, PropertiesKeepDeclaredOrderTypesFlagsTooltipsAndDefaults)
{
	// How a property may be seen and changed: Visible is read-only in the details and Blueprints,
	// Component is Visible plus an instanced, edit-inline subobject, Editable can be changed in
	// both, and DetailsOnly is read-only in the details and hidden from Blueprints.
	enum class EAccess
	{
		Visible,
		Component,
		Editable,
		DetailsOnly
	};
	// One property: its class, name, C++ type, access, exported default and tooltip; a null
	// default or tooltip skips that check.
	struct FCase
	{
		UClass* Class;
		const TCHAR* Name;
		const TCHAR* CppType;
		EAccess Access;
		const TCHAR* Default;
		const TCHAR* ToolTip;
	};
	// For each class the cases must list every property it declares itself, in declaration order:
	// the loop after this one compares them with GetOwnProperties, so adding, removing or
	// reordering a property needs the same change here. Inherited properties are not listed, so
	// LineThicknessMultiplier appears only under the visualizer base. Struct defaults are compared
	// as exported text, a parenthesised list of field=value pairs.
	const FCase Cases[] = {
	    {AOstraCaptureMarker::StaticClass(), TEXT("SceneRoot"), TEXT("TObjectPtr<USceneComponent>"), EAccess::Component,
	     nullptr, TEXT("Root scene component. The markers world position and rotation")},
	    {AOstraCaptureMarker::StaticClass(), TEXT("Visualizer"), TEXT("TObjectPtr<UOstraMarkerVisualizerComponent>"),
	     EAccess::Component, nullptr, TEXT("3D Cross icon visible throughout the editor.")},
	    {AOstraCaptureMarker::StaticClass(), TEXT("CaptureCamera"), TEXT("TObjectPtr<UCineCameraComponent>"),
	     EAccess::Component, nullptr, nullptr},
	    {AOstraCaptureMarker::StaticClass(), TEXT("MarkerName"), TEXT("FString"), EAccess::Visible, TEXT(""),
	     TEXT("Unique name set by the capture panel")},
	    {AOstraCaptureMarker::StaticClass(), TEXT("RenderSettings"), TEXT("FOstraRenderSettings"), EAccess::Editable,
	     TEXT("(Resolution=Res_4K,ExposureBias=0)"), nullptr},

	    {AOstraGridMarker::StaticClass(), TEXT("GridName"), TEXT("FString"), EAccess::Visible, TEXT(""), nullptr},
	    {AOstraGridMarker::StaticClass(), TEXT("GridX"), TEXT("int32"), EAccess::Visible, TEXT("3"), nullptr},
	    {AOstraGridMarker::StaticClass(), TEXT("GridY"), TEXT("int32"), EAccess::Visible, TEXT("3"), nullptr},
	    {AOstraGridMarker::StaticClass(), TEXT("GridZ"), TEXT("int32"), EAccess::Visible, TEXT("1"), nullptr},
	    {AOstraGridMarker::StaticClass(), TEXT("GridSpacingCm"), TEXT("float"), EAccess::Visible, TEXT("800"),
	     TEXT("Distance between adjacent capture points in centimetres (default 800 cm = 8 m).")},
	    {AOstraGridMarker::StaticClass(), TEXT("ChildMarkers"), TEXT("TArray<TObjectPtr<AOstraCaptureMarker>>"),
	     EAccess::Visible, nullptr,
	     TEXT("All capture markers owned by this grid. Rebuilt on every RebuildGrid() call.")},
	    {AOstraGridMarker::StaticClass(), TEXT("GridVisualizer"), TEXT("TObjectPtr<UOstraGridVisualizerComponent>"),
	     EAccess::Component, nullptr, TEXT("Wireframe visualizer that draws connecting lines between grid nodes.")},
	    {AOstraGridMarker::StaticClass(), TEXT("CenterMarker"), TEXT("TObjectPtr<UOstraMarkerVisualizerComponent>"),
	     EAccess::Component, nullptr,
	     TEXT("Selectable cross at the grid centre — click this to select and move the whole grid.")},

	    {AOstraSplineMarker::StaticClass(), TEXT("SplineName"), TEXT("FString"), EAccess::Visible, TEXT(""), nullptr},
	    {AOstraSplineMarker::StaticClass(), TEXT("CameraCount"), TEXT("int32"), EAccess::Visible, TEXT("5"), nullptr},
	    {AOstraSplineMarker::StaticClass(), TEXT("SplineComponent"), TEXT("TObjectPtr<USplineComponent>"),
	     EAccess::Component, nullptr, TEXT("The editable path. Reshape via UE's spline point gizmos in the viewport.")},
	    {AOstraSplineMarker::StaticClass(), TEXT("SplineVisualizer"),
	     TEXT("TObjectPtr<UOstraSplineVisualizerComponent>"), EAccess::Component, nullptr,
	     TEXT("Draws the spline curve and a small cross at each camera position.")},
	    {AOstraSplineMarker::StaticClass(), TEXT("CenterMarker"), TEXT("TObjectPtr<UOstraMarkerVisualizerComponent>"),
	     EAccess::Component, nullptr,
	     TEXT("White cross at the spline origin — the grab handle for moving the whole path.")},
	    {AOstraSplineMarker::StaticClass(), TEXT("ChildMarkers"), TEXT("TArray<TObjectPtr<AOstraCaptureMarker>>"),
	     EAccess::Visible, nullptr,
	     TEXT("All capture cameras owned by this spline. Rebuilt on every RebuildSpline() call.")},

	    {AOstraNoteMarker::StaticClass(), TEXT("SceneRoot"), TEXT("TObjectPtr<USceneComponent>"), EAccess::Component,
	     nullptr, TEXT("Scene root.")},
	    {AOstraNoteMarker::StaticClass(), TEXT("Billboard"), TEXT("TObjectPtr<UBillboardComponent>"),
	     EAccess::Component, nullptr, TEXT("Billboard icon visible in all editor viewports")},
	    {AOstraNoteMarker::StaticClass(), TEXT("DirectionArrow"), TEXT("TObjectPtr<UArrowComponent>"),
	     EAccess::Component, nullptr, TEXT("Cyan arrow pointing along +X matching the note's view direction")},
	    {AOstraNoteMarker::StaticClass(), TEXT("ViewCamera"), TEXT("TObjectPtr<UCameraComponent>"), EAccess::Component,
	     nullptr, TEXT("Camera to preview the exact position and orientation the note was created from")},
	    {AOstraNoteMarker::StaticClass(), TEXT("NoteId"), TEXT("FString"), EAccess::Visible, TEXT(""),
	     TEXT("Ostra note ID")},
	    {AOstraNoteMarker::StaticClass(), TEXT("NoteName"), TEXT("FString"), EAccess::Visible, TEXT(""),
	     TEXT("Note title")},
	    {AOstraNoteMarker::StaticClass(), TEXT("bShowDirectionArrow"), TEXT("bool"), EAccess::Editable, TEXT("True"),
	     nullptr},

	    {AOstraNoteHitMarker::StaticClass(), TEXT("SceneRoot"), TEXT("TObjectPtr<USceneComponent>"), EAccess::Component,
	     nullptr, nullptr},
	    {AOstraNoteHitMarker::StaticClass(), TEXT("Border"), TEXT("TObjectPtr<UStaticMeshComponent>"),
	     EAccess::Component, nullptr, nullptr},
	    {AOstraNoteHitMarker::StaticClass(), TEXT("Coin"), TEXT("TObjectPtr<UStaticMeshComponent>"), EAccess::Component,
	     nullptr, TEXT("Flat blue cylinder that billboards to face the active viewport camera.")},
	    {AOstraNoteHitMarker::StaticClass(), TEXT("Icon"), TEXT("TObjectPtr<UStaticMeshComponent>"), EAccess::Component,
	     nullptr, nullptr},
	    {AOstraNoteHitMarker::StaticClass(), TEXT("Label"), TEXT("TObjectPtr<UTextRenderComponent>"),
	     EAccess::Component, nullptr,
	     TEXT("Note title rendered above the coin, also billboarding to face the camera.")},
	    {AOstraNoteHitMarker::StaticClass(), TEXT("NoteId"), TEXT("FString"), EAccess::Visible, TEXT(""), nullptr},
	    {AOstraNoteHitMarker::StaticClass(), TEXT("NoteName"), TEXT("FString"), EAccess::Visible, TEXT(""), nullptr},
	    {AOstraNoteHitMarker::StaticClass(), TEXT("bBadgeMode"), TEXT("bool"), EAccess::Visible, TEXT("False"),
	     TEXT("When true the label renders centred on the coin face (count badge) rather than floating above.")},
	    {AOstraNoteHitMarker::StaticClass(), TEXT("bIsAnnotation"), TEXT("bool"), EAccess::Visible, TEXT("False"),
	     TEXT("Set by SetAnnotationStyle — Icon is shown instead of Coin/Border.")},
	    {AOstraNoteHitMarker::StaticClass(), TEXT("Style"), TEXT("FOstraNoteMarkerStyle"), EAccess::DetailsOnly,
	     TEXT("(IconScale=1,TextScale=1.2,TextOffsetCm=19,TextSideOffsetCm=15)"),
	     TEXT("Display style (icon size, text size, text height) applied to this marker.")},

	    {AOstraRenderLocationMarker::StaticClass(), TEXT("SceneRoot"), TEXT("TObjectPtr<USceneComponent>"),
	     EAccess::Component, nullptr, nullptr},
	    {AOstraRenderLocationMarker::StaticClass(), TEXT("Visualizer"),
	     TEXT("TObjectPtr<UOstraMarkerVisualizerComponent>"), EAccess::Component, nullptr,
	     TEXT("Orange 3D cross — same style as the capture mark but distinct colour.")},
	    {AOstraRenderLocationMarker::StaticClass(), TEXT("MarkerName"), TEXT("FString"), EAccess::Visible, TEXT(""),
	     TEXT("Name of the render location, set from the associated capture mark name.")},

	    {UOstraVisualizerComponentBase::StaticClass(), TEXT("LineThicknessMultiplier"), TEXT("float"),
	     EAccess::Editable, TEXT("1"), TEXT("Multiplier applied on top of each visualizer's own LineThickness.")},

	    {UOstraGridVisualizerComponent::StaticClass(), TEXT("GridX"), TEXT("int32"), EAccess::Editable, TEXT("3"),
	     nullptr},
	    {UOstraGridVisualizerComponent::StaticClass(), TEXT("GridY"), TEXT("int32"), EAccess::Editable, TEXT("3"),
	     nullptr},
	    {UOstraGridVisualizerComponent::StaticClass(), TEXT("GridZ"), TEXT("int32"), EAccess::Editable, TEXT("1"),
	     nullptr},
	    {UOstraGridVisualizerComponent::StaticClass(), TEXT("GridSpacingCm"), TEXT("float"), EAccess::Editable,
	     TEXT("800"), TEXT("Kept for CalcBounds fallback before the first proxy is built.")},
	    {UOstraGridVisualizerComponent::StaticClass(), TEXT("LineColor"), TEXT("FColor"), EAccess::Editable, nullptr,
	     nullptr},
	    {UOstraGridVisualizerComponent::StaticClass(), TEXT("LineThickness"), TEXT("float"), EAccess::Editable,
	     TEXT("2.5"), nullptr},

	    {UOstraMarkerVisualizerComponent::StaticClass(), TEXT("CrossSize"), TEXT("float"), EAccess::Editable,
	     TEXT("30"), TEXT("Half-length of each arm of the cross in Unreal units (cm).")},
	    {UOstraMarkerVisualizerComponent::StaticClass(), TEXT("CrossColor"), TEXT("FColor"), EAccess::Editable, nullptr,
	     TEXT("Colour of the cross lines.")},
	    {UOstraMarkerVisualizerComponent::StaticClass(), TEXT("LineThickness"), TEXT("float"), EAccess::Editable,
	     TEXT("3"), TEXT("Screen-space thickness of each line.")},
	    {UOstraMarkerVisualizerComponent::StaticClass(), TEXT("IconScaleMultiplier"), TEXT("float"), EAccess::Editable,
	     TEXT("1"), nullptr},

	    {UOstraSplineVisualizerComponent::StaticClass(), TEXT("LineColor"), TEXT("FColor"), EAccess::Editable, nullptr,
	     nullptr},
	    {UOstraSplineVisualizerComponent::StaticClass(), TEXT("LineThickness"), TEXT("float"), EAccess::Editable,
	     TEXT("2.5"), nullptr},
	    {UOstraSplineVisualizerComponent::StaticClass(), TEXT("IconScaleMultiplier"), TEXT("float"), EAccess::Editable,
	     TEXT("1"), nullptr},
	};

	// Collects, per class, the property names in the order the cases give them.
	TMap<UClass*, TArray<FString>> DeclaredOrder;
	for (const FCase& Case : Cases)
	{
		// Traces as Class.Property so a failure names the property.
		SCOPED_TRACE(TCHAR_TO_UTF8(*(Case.Class->GetName() + TEXT(".") + Case.Name)));
		DeclaredOrder.FindOrAdd(Case.Class).Add(Case.Name);
		// The ASSERT ends the test at the first property that cannot be found.
		const FProperty* Property = Case.Class->FindPropertyByName(FName(Case.Name));
		ASSERT_NE(Property, nullptr);
		EXPECT_EQ(Property->GetCPPType(), FString(Case.CppType));
		// Every property is in the Ostra category.
		EXPECT_EQ(Property->GetMetaData(TEXT("Category")), FString(TEXT("Ostra")));

		// The access kind sets the expected flags: anything but Editable is read-only, only
		// DetailsOnly is hidden from Blueprints, and only Component is instanced.
		const bool bReadOnly = Case.Access != EAccess::Editable;
		const bool bBlueprint = Case.Access != EAccess::DetailsOnly;
		const bool bInstanced = Case.Access == EAccess::Component;
		// Every property is shown in the details panel; CPF_EditConst alone decides whether it can
		// be changed there.
		EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Edit));
		EXPECT_EQ(Property->HasAnyPropertyFlags(CPF_EditConst), bReadOnly);
		EXPECT_EQ(Property->HasAnyPropertyFlags(CPF_BlueprintVisible), bBlueprint);
		// BlueprintReadOnly is expected only where the property is both read-only and visible to
		// Blueprints, so DetailsOnly has neither flag.
		EXPECT_EQ(Property->HasAnyPropertyFlags(CPF_BlueprintReadOnly), bReadOnly && bBlueprint);
		// Either flag counts: component properties need at least one of them, all others neither.
		EXPECT_EQ(Property->HasAnyPropertyFlags(CPF_InstancedReference | CPF_ExportObject), bInstanced);
		EXPECT_EQ(Property->HasMetaData(TEXT("EditInline")), bInstanced);

		if (Case.ToolTip)
		{
			EXPECT_EQ(Property->GetMetaData(TEXT("ToolTip")), FString(Case.ToolTip));
		}
		if (Case.Default)
		{
			// The class default object's value is exported as text and compared in the form the
			// cases show, such as True for a bool and 800 for a float.
			EXPECT_EQ(Property->ExportText_InContainer(Case.Class->GetDefaultObject()), FString(Case.Default));
		}
	}
	// For each class, its own properties in reflection order must equal the order of its cases; an
	// extra or missing property also fails here.
	for (const TPair<UClass*, TArray<FString>>& Declared : DeclaredOrder)
	{
		TArray<FString> Own;
		// GetOwnProperties holds only the properties this class declares, not inherited ones.
		for (const FProperty* Property : Declared.Key->GetOwnProperties())
		{
			Own.Add(Property->GetName());
		}
		EXPECT_EQ(Own, Declared.Value) << TCHAR_TO_UTF8(*Declared.Key->GetName());
	}

	// The render settings show their inner properties straight under "Ostra".
	const FProperty* RenderSettings = AOstraCaptureMarker::StaticClass()->FindPropertyByName(TEXT("RenderSettings"));
	EXPECT_TRUE(RenderSettings->HasMetaData(TEXT("ShowOnlyInnerProperties")));
	const FProperty* ShowArrow = AOstraNoteMarker::StaticClass()->FindPropertyByName(TEXT("bShowDirectionArrow"));
	// The editor shows the bool without its b prefix and with spaces between the words.
	EXPECT_EQ(ShowArrow->GetDisplayNameText().ToString(), FString(TEXT("Show Direction Arrow")));

	// These colours have no Default in the table, so they are checked on the class default objects
	// directly.
	const UOstraMarkerVisualizerComponent* Marker = GetDefault<UOstraMarkerVisualizerComponent>();
	EXPECT_EQ(Marker->CrossColor, FColor(0, 220, 255, 255));
	EXPECT_EQ(GetDefault<UOstraGridVisualizerComponent>()->LineColor, FColor(64, 128, 255, 255));
	EXPECT_EQ(GetDefault<UOstraSplineVisualizerComponent>()->LineColor, FColor(64, 128, 255, 255));
}

TEST_F(FOstraClassReflection, GetCaptureCameraIsAPureConstFunctionThatReturnsTheCamera)
{
	UFunction* Function = AOstraCaptureMarker::StaticClass()->FindFunctionByName(TEXT("GetCaptureCamera"));
	ASSERT_NE(Function, nullptr);
	// The function must carry all of these flags; other flags are allowed.
	EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Native | FUNC_Public | FUNC_BlueprintCallable | FUNC_BlueprintPure |
	                                          FUNC_Const));
	EXPECT_EQ(Function->GetMetaData(TEXT("Category")), FString(TEXT("Ostra")));
	EXPECT_EQ(Function->GetMetaData(TEXT("ToolTip")), FString(TEXT("Returns the hidden capture camera component")));
	EXPECT_EQ(Function->NumParms, 0);
	ASSERT_NE(Function->GetReturnProperty(), nullptr);
	EXPECT_EQ(Function->GetReturnProperty()->GetCPPType(), FString(TEXT("UCineCameraComponent*")));
	// The native pointer must be the capture marker's execGetCaptureCamera thunk.
	EXPECT_EQ(Function->GetNativeFunc(), &AOstraCaptureMarker::execGetCaptureCamera);

	// The world comes from NewWorld, so its package is collected when the fixture tears down.
	UWorld* World = NewWorld();
	AOstraCaptureMarker* Marker = World->SpawnActor<AOstraCaptureMarker>();
	ASSERT_NE(Marker, nullptr);
	// Matches the function's parameter block, which holds only the return value; ProcessEvent
	// writes the result into it.
	struct
	{
		UCineCameraComponent* ReturnValue = nullptr;
	} Params;
	// ProcessEvent calls the native function on the marker through reflection.
	Marker->ProcessEvent(Function, &Params);
	EXPECT_NE(Params.ReturnValue, nullptr);
	// The returned component is the marker's own CaptureCamera.
	EXPECT_EQ(Params.ReturnValue, Marker->CaptureCamera.Get());

	// Without a camera the call answers null.
	Marker->CaptureCamera = nullptr;
	// Preset to a non-null pointer, so a null result afterwards shows the call wrote the value
	// instead of leaving it untouched.
	Params.ReturnValue = reinterpret_cast<UCineCameraComponent*>(Marker);
	Marker->ProcessEvent(Function, &Params);
	EXPECT_EQ(Params.ReturnValue, nullptr);
}
