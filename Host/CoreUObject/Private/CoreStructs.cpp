// The Core value types that reflected properties hold, registered in "/Script/CoreUObject".

#include "Host/HostReflection.h"
#include "Math/Range.h"
#include "Misc/FrameRate.h"
#include "Misc/FrameTime.h"

/** The frame range types' private members, reflected as the engine reflects FFrameNumberRange. */
struct FHostRangeReflection
{
	// Registers the bound struct with its Type and Value members, then the range struct whose
	// LowerBound and UpperBound members hold that bound type.
	static void Register(FHostPackageBuilder& Package)
	{
		using FBound = TRangeBound<FFrameNumber>;
		using FRange = TRange<FFrameNumber>;
		Package.Struct<FBound>(TEXT("FrameNumberRangeBound"))
		    .Property(TEXT("Type"), &FBound::Type)
		    .Property(TEXT("Value"), &FBound::Value);
		Package.Struct<FRange>(TEXT("FrameNumberRange"))
		    .Property(TEXT("LowerBound"), &FRange::LowerBound)
		    .Property(TEXT("UpperBound"), &FRange::UpperBound);
	}
};

namespace
{
	// This is the registration callback for the "/Script/CoreUObject" package. Each Struct call
	// names a reflected type, and each chained Property pairs a reflected member name with a
	// member pointer of that type. The order of the Property calls within a struct is the order in
	// which the members are declared.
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
		Package.Struct<FGuid>(TEXT("Guid"))
		    .Property(TEXT("A"), &FGuid::A)
		    .Property(TEXT("B"), &FGuid::B)
		    .Property(TEXT("C"), &FGuid::C)
		    .Property(TEXT("D"), &FGuid::D);
		// FFrameNumber has a single reflected member, Value, and the bound registered later holds
		// this type as its own Value member.
		Package.Struct<FFrameNumber>(TEXT("FrameNumber")).Property(TEXT("Value"), &FFrameNumber::Value);
		Package.Struct<FFrameRate>(TEXT("FrameRate"))
		    .Property(TEXT("Numerator"), &FFrameRate::Numerator)
		    .Property(TEXT("Denominator"), &FFrameRate::Denominator);
		// The range reflection is registered after FFrameNumber, which its bound type holds.
		FHostRangeReflection::Register(Package);
		// The soft path types are registered as structs with no reflected properties.
		Package.Struct<FSoftObjectPath>(TEXT("SoftObjectPath"));
		Package.Struct<FSoftClassPath>(TEXT("SoftClassPath"));
	}

	// This global registers the callback when static initialisation runs, tying it to the package
	// name.
	FHostTypeRegistration GRegisterCoreStructs(TEXT("/Script/CoreUObject"), &RegisterCoreStructs);
} // namespace
