#include "Capture/Components/OstraVisualizerComponentBase.h"

#include "GameFramework/Actor.h"
#include "Misc/ConfigCacheIni.h"
#include "Core/OstraSettingsKeys.h"

namespace
{
	float ReadPersistedScale(const TCHAR* Key, float Min, float Max)
	{
		float Value = 1.0f;
		// The settings system does not exist yet while class defaults are built at start-up.
		if (GConfig)
		{
			GConfig->GetFloat(OstraSettings::Section, Key, Value, GEditorPerProjectIni);
		}
		return OstraSettings::Clamp(Value, Min, Max);
	}
} // namespace

UOstraVisualizerComponentBase::UOstraVisualizerComponentBase()
{
	PrimaryComponentTick.bCanEverTick = false;
	bSelectable = false;
	CastShadow = false;
	SetCanEverAffectNavigation(false);
	bHiddenInGame = true;
	bIsEditorOnly = true;
}

UOstraVisualizerComponentBase::~UOstraVisualizerComponentBase() = default;

float UOstraVisualizerComponentBase::GetPersistedIconScale()
{
	return ReadPersistedScale(OstraSettings::CaptureMarkerScale, 0.5f, 10.0f);
}

float UOstraVisualizerComponentBase::GetPersistedThicknessScale()
{
	return ReadPersistedScale(OstraSettings::CaptureMarkerThickness, 0.25f, 5.0f);
}

FTransform UOstraVisualizerComponentBase::GetOwnerRootTransform(const AActor& Owner)
{
	const USceneComponent* Root = Owner.GetRootComponent();
	return Root ? Root->GetComponentTransform() : FTransform::Identity;
}
