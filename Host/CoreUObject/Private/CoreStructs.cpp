// The Core value types that reflected properties hold, registered in "/Script/CoreUObject".

#include "Host/HostReflection.h"

namespace
{
	void RegisterCoreStructs(FHostPackageBuilder& Package)
	{
		// Members in memory order, as the engine declares them.
		Package.Struct<FColor>(TEXT("Color"))
		    .Property(TEXT("B"), &FColor::B)
		    .Property(TEXT("G"), &FColor::G)
		    .Property(TEXT("R"), &FColor::R)
		    .Property(TEXT("A"), &FColor::A);
		Package.Struct<FLinearColor>(TEXT("LinearColor"))
		    .Property(TEXT("R"), &FLinearColor::R)
		    .Property(TEXT("G"), &FLinearColor::G)
		    .Property(TEXT("B"), &FLinearColor::B)
		    .Property(TEXT("A"), &FLinearColor::A);
		Package.Struct<FIntPoint>(TEXT("IntPoint"))
		    .Property(TEXT("X"), &FIntPoint::X)
		    .Property(TEXT("Y"), &FIntPoint::Y);
		Package.Struct<FIntVector>(TEXT("IntVector"))
		    .Property(TEXT("X"), &FIntVector::X)
		    .Property(TEXT("Y"), &FIntVector::Y)
		    .Property(TEXT("Z"), &FIntVector::Z);
		Package.Struct<FVector>(TEXT("Vector"))
		    .Property(TEXT("X"), &FVector::X)
		    .Property(TEXT("Y"), &FVector::Y)
		    .Property(TEXT("Z"), &FVector::Z);
		Package.Struct<FVector2D>(TEXT("Vector2D"))
		    .Property(TEXT("X"), &FVector2D::X)
		    .Property(TEXT("Y"), &FVector2D::Y);
		Package.Struct<FRotator>(TEXT("Rotator"))
		    .Property(TEXT("Pitch"), &FRotator::Pitch)
		    .Property(TEXT("Yaw"), &FRotator::Yaw)
		    .Property(TEXT("Roll"), &FRotator::Roll);
		Package.Struct<FQuat>(TEXT("Quat"))
		    .Property(TEXT("X"), &FQuat::X)
		    .Property(TEXT("Y"), &FQuat::Y)
		    .Property(TEXT("Z"), &FQuat::Z)
		    .Property(TEXT("W"), &FQuat::W);
		Package.Struct<FSoftObjectPath>(TEXT("SoftObjectPath"));
		Package.Struct<FSoftClassPath>(TEXT("SoftClassPath"));
	}

	FHostTypeRegistration GRegisterCoreStructs(TEXT("/Script/CoreUObject"), &RegisterCoreStructs);
} // namespace
