// The cine camera classes in "/Script/CinematicCamera".

#include "CineCameraComponent.h"

#include "CineCameraActor.h"

#include "Host/HostReflection.h"

#include <cmath>

UCineCameraComponent::UCineCameraComponent()
{
	FieldOfView = GetHorizontalFieldOfView();
	AspectRatio = Filmback.SensorWidth / Filmback.SensorHeight;
}

UCineCameraComponent::~UCineCameraComponent() = default;

void UCineCameraComponent::SetCurrentFocalLength(float InFocalLength)
{
	CurrentFocalLength = InFocalLength;
	FieldOfView = GetHorizontalFieldOfView();
}

float UCineCameraComponent::GetHorizontalFieldOfView() const
{
	if (CurrentFocalLength <= 0.0f)
	{
		return 0.0f;
	}
	return float(2.0 * std::atan(Filmback.SensorWidth / (2.0 * CurrentFocalLength)) * 180.0 / UE_PI);
}

namespace
{
	void RegisterCinematicCameraClasses(FHostPackageBuilder& Package)
	{
		Package.Struct<FCameraFilmbackSettings>(TEXT("CameraFilmbackSettings"))
		    .Property(TEXT("SensorWidth"), &FCameraFilmbackSettings::SensorWidth)
		    .Property(TEXT("SensorHeight"), &FCameraFilmbackSettings::SensorHeight);
		Package.Class<UCineCameraComponent>(TEXT("CineCameraComponent"))
		    .Property(TEXT("Filmback"), &UCineCameraComponent::Filmback, CPF_Edit | CPF_BlueprintVisible)
		    .Property(TEXT("CurrentFocalLength"), &UCineCameraComponent::CurrentFocalLength,
		              CPF_Edit | CPF_BlueprintVisible)
		    .Property(TEXT("CurrentAperture"), &UCineCameraComponent::CurrentAperture, CPF_Edit | CPF_BlueprintVisible);
		Package.Class<ACineCameraActor>(TEXT("CineCameraActor"));
	}

	FHostTypeRegistration GRegisterCinematicCameraClasses(TEXT("/Script/CinematicCamera"),
	                                                      &RegisterCinematicCameraClasses);
} // namespace
