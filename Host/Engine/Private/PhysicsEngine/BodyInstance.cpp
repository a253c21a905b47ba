/*
 * Maps collision profile names onto a body's collision settings and keeps the stored profile name
 * honest. Choosing a stock profile copies its enabled state, object type and one response for
 * every channel. Any later direct change to those settings renames the profile to Custom, because
 * the body no longer matches a named profile. Every change bumps the host scene revision.
 */
#include "PhysicsEngine/BodyInstance.h"

#include "Host/HostSceneRevision.h"

namespace
{
	// One stock profile: its name and the settings it applies.
	struct FProfile
	{
		const TCHAR* Name;
		ECollisionEnabled::Type Enabled;
		ECollisionChannel ObjectType;
		ECollisionResponse Response;
	};

	// The engine's stock profiles that levels use most.
	const FProfile Profiles[] = {
	    {TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore},
	    {TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block},
	    {TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block},
	    {TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap},
	    {TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap},
	};

	// The name written once a body's settings are changed directly rather than through a profile.
	const FName CustomProfile(TEXT("Custom"));
} // namespace

void FBodyInstance::SetCollisionProfileName(FName ProfileName)
{
	// Bumped even when the name is unknown or unchanged.
	FHostSceneRevision::Bump();
	CollisionProfileName = ProfileName;
	// A name missing from the table is stored as given, but the body's current settings stay as
	// they were.
	for (const FProfile& Profile : Profiles)
	{
		if (ProfileName == FName(Profile.Name))
		{
			CollisionEnabled = Profile.Enabled;
			ObjectType = Profile.ObjectType;
			ResponseToChannels.SetAllChannels(Profile.Response);
			return;
		}
	}
}

void FBodyInstance::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	// Setting the value it already has changes nothing, so the profile name survives.
	if (CollisionEnabled != NewType)
	{
		CollisionEnabled = NewType;
		FHostSceneRevision::Bump();
		CollisionProfileName = CustomProfile;
	}
}

void FBodyInstance::SetResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	if (ResponseToChannels.GetResponse(Channel) != NewResponse)
	{
		ResponseToChannels.SetResponse(Channel, NewResponse);
		FHostSceneRevision::Bump();
		CollisionProfileName = CustomProfile;
	}
}

// Unlike the single-channel setter, this always bumps and renames to Custom, even when every
// response already matched.
void FBodyInstance::SetResponseToAllChannels(ECollisionResponse NewResponse)
{
	ResponseToChannels.SetAllChannels(NewResponse);
	FHostSceneRevision::Bump();
	CollisionProfileName = CustomProfile;
}
