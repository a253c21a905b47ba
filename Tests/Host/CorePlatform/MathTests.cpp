#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Math/Box.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Matrix.h"
#include "Math/Transform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

namespace
{
	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, double Tolerance = 1e-9)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}
} // namespace

TEST(FMathTest, ClampAppliesTheUpperBoundFirstThenTheLower)
{
	struct FCase
	{
		double Value, Min, Max, Expected;
	};
	const FCase Cases[] = {
	    {5, 0, 10, 5},
	    {-1, 0, 10, 0},
	    {11, 0, 10, 10},
	    // Crossed bounds: the lower bound is applied last, so it wins.
	    {5, 10, 3, 10},
	    {0, 10, 3, 10},
	    {20, 10, 3, 10},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMath::Clamp(Case.Value, Case.Min, Case.Max), Case.Expected)
		    << Case.Value << " in [" << Case.Min << ", " << Case.Max << "]";
	}
	EXPECT_EQ(FMath::Clamp(7, 0, 5), 5);
	EXPECT_FLOAT_EQ(FMath::Clamp(0.1f, 0.25f, 5.f), 0.25f);
}

TEST(FMathTest, RoundingFollowsTheEngineRules)
{
	struct FCase
	{
		float Value;
		int32 Round, Trunc, Floor, Ceil;
	};
	const FCase Cases[] = {
	    {2.5f, 3, 2, 2, 3},  {-2.5f, -2, -2, -3, -2}, {-0.5f, 0, 0, -1, 0},
	    {1.49f, 1, 1, 1, 2}, {-1.7f, -2, -1, -2, -1}, {0.f, 0, 0, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round) << Case.Value;
		EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc) << Case.Value;
		EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor) << Case.Value;
		EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil) << Case.Value;
	}
	// Double precision truncates to 64 bits.
	EXPECT_EQ(FMath::TruncToInt(5e9), 5000000000LL);
}

TEST(FMathTest, InterpolationAnglesAndTolerances)
{
	EXPECT_DOUBLE_EQ(FMath::Lerp(10.0, 20.0, 0.25), 12.5);
	EXPECT_NEAR(FMath::DegreesToRadians(180.0), UE_DOUBLE_PI, 1e-12);
	EXPECT_NEAR(FMath::RadiansToDegrees(UE_DOUBLE_PI / 2), 90.0, 1e-12);
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0, 1.0 + 1e-9));
	EXPECT_FALSE(FMath::IsNearlyEqual(1.0, 1.001));
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0f, 1.05f, 0.1f));
	EXPECT_TRUE(FMath::IsNearlyZero(1e-9));
	EXPECT_FALSE(FMath::IsNearlyZero(1e-3f));
	EXPECT_EQ(FMath::Max(3, 7), 7);
	EXPECT_EQ(FMath::Min(-3.0, 7.0), -3.0);
	EXPECT_EQ(FMath::Abs(-4), 4);
}

TEST(FMathTest, RandomNumbersStayInRange)
{
	FMath::RandInit(42);
	for (int32 Draw = 0; Draw < 1000; ++Draw)
	{
		const float F = FMath::FRand();
		EXPECT_GE(F, 0.f);
		EXPECT_LT(F, 1.f);
		const int32 I = FMath::RandRange(-2, 2);
		EXPECT_GE(I, -2);
		EXPECT_LE(I, 2);
	}
}

TEST(FVectorTest, SafeNormalIsZeroBelowTheTolerance)
{
	ExpectVectorNear(FVector(3, 0, 4).GetSafeNormal(), FVector(0.6, 0, 0.8));
	EXPECT_EQ(FVector(1e-5, 0, 0).GetSafeNormal(), FVector::ZeroVector);
	EXPECT_EQ(FVector::ZeroVector.GetSafeNormal(), FVector::ZeroVector);
	EXPECT_DOUBLE_EQ(FVector(1, 2, 3) | FVector(4, 5, 6), 32.0);
	EXPECT_EQ(FVector(1, 0, 0) ^ FVector(0, 1, 0), FVector(0, 0, 1));
	EXPECT_DOUBLE_EQ(FVector::Dist(FVector(1, 1, 1), FVector(1, 4, 5)), 5.0);
	EXPECT_EQ(FVector2D(FIntPoint(3, 4)), FVector2D(3, 4));
	EXPECT_DOUBLE_EQ(FVector2D(3, 4).Size(), 5.0);
}

TEST(FRotatorTest, VectorQuaternionAndBackAgree)
{
	const FRotator Rotators[] = {{0, 0, 0}, {30, 45, 0}, {-20, 170, 10}, {10, -90, -45}, {89, 10, 5}};
	for (const FRotator& R : Rotators)
	{
		const FQuat Q = R.Quaternion();
		ExpectVectorNear(Q.RotateVector(FVector::ForwardVector), R.Vector(), 1e-9);
		EXPECT_TRUE(FRotator(Q).Equals(R, 1e-6)) << R.Pitch << " " << R.Yaw << " " << R.Roll;
		EXPECT_TRUE(FRotationMatrix(R).Rotator().Equals(R, 1e-6)) << R.Pitch << " " << R.Yaw << " " << R.Roll;
	}
	// Positive yaw turns forward towards +Y, positive pitch towards +Z.
	ExpectVectorNear(FRotator(0, 90, 0).Vector(), FVector(0, 1, 0));
	ExpectVectorNear(FRotator(90, 0, 0).Vector(), FVector(0, 0, 1));
	// A vector's rotation has yaw and pitch but no roll.
	const FRotator FromVector = FVector(1, 1, 0).Rotation();
	EXPECT_NEAR(FromVector.Yaw, 45.0, 1e-9);
	EXPECT_NEAR(FromVector.Pitch, 0.0, 1e-9);
	EXPECT_EQ(FromVector.Roll, 0.0);
	EXPECT_DOUBLE_EQ(FRotator::NormalizeAxis(270.0), -90.0);
	EXPECT_DOUBLE_EQ(FRotator::ClampAxis(-90.0), 270.0);
}

TEST(FRotatorTest, AxesTurnTheEngineWay)
{
	struct FCase
	{
		FRotator Rotation;
		FVector From, To;
	};
	const FCase Cases[] = {
	    {FRotator(0, 90, 0), FVector(1, 0, 0), FVector(0, 1, 0)},
	    {FRotator(90, 0, 0), FVector(1, 0, 0), FVector(0, 0, 1)},
	    {FRotator(0, 0, 90), FVector(0, 1, 0), FVector(0, 0, -1)},
	    {FRotator(0, 0, 90), FVector(0, 0, 1), FVector(0, 1, 0)},
	};
	for (const FCase& Case : Cases)
	{
		ExpectVectorNear(Case.Rotation.RotateVector(Case.From), Case.To);
		ExpectVectorNear(FRotationMatrix(Case.Rotation).TransformVector(Case.From), Case.To);
		ExpectVectorNear(Case.Rotation.UnrotateVector(Case.To), Case.From);
	}
}

TEST(FQuatTest, FindBetweenNormalsTurnsOneOntoTheOther)
{
	struct FCase
	{
		FVector From, To;
	};
	const FCase Cases[] = {
	    {FVector::UpVector, FVector(0, 1, 0)},  {FVector::UpVector, FVector(1, 1, 1).GetSafeNormal()},
	    {FVector::UpVector, FVector::UpVector}, {FVector::UpVector, FVector::DownVector},
	    {FVector(1, 0, 0), FVector(-1, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		const FQuat Q = FQuat::FindBetweenNormals(Case.From, Case.To);
		EXPECT_NEAR(Q.Size(), 1.0, 1e-12);
		ExpectVectorNear(Q.RotateVector(Case.From), Case.To, 1e-9);
	}
}

TEST(FTransformTest, PositionsAreScaledThenRotatedThenMoved)
{
	const FTransform T(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(2, 2, 2));
	ExpectVectorNear(T.TransformPosition(FVector(1, 0, 0)), FVector(10, 2, 0));
	ExpectVectorNear(T.InverseTransformPosition(FVector(10, 2, 0)), FVector(1, 0, 0));
	ExpectVectorNear(T.Inverse().TransformPosition(FVector(10, 2, 0)), FVector(1, 0, 0));
	ExpectVectorNear(T.ToMatrixWithScale().TransformPosition(FVector(1, 2, 3)), T.TransformPosition(FVector(1, 2, 3)));
	ExpectVectorNear(FTransform::Identity.TransformPosition(FVector(1, 2, 3)), FVector(1, 2, 3));
}

TEST(FMatrixTest, AxisBuildersKeepTheGivenAxis)
{
	const FVector Z = FVector(0, 1, 1).GetSafeNormal();
	const FMatrix FromZ = FRotationMatrix::MakeFromZ(Z);
	ExpectVectorNear(FromZ.GetUnitAxis(EAxis::Z), Z);
	const FMatrix FromZX = FRotationMatrix::MakeFromZX(FVector::UpVector, FVector(1, 1, 0));
	ExpectVectorNear(FromZX.GetUnitAxis(EAxis::Z), FVector::UpVector);
	ExpectVectorNear(FromZX.GetUnitAxis(EAxis::X), FVector(1, 1, 0).GetSafeNormal());
	for (const FMatrix& M : {FromZ, FromZX})
	{
		EXPECT_NEAR(M.Determinant(), 1.0, 1e-9);
		EXPECT_TRUE((M * M.Inverse()).Equals(FMatrix::Identity, 1e-9));
	}
}

TEST(FBoxTest, GrowsCentresAndExpands)
{
	FBox Box;
	EXPECT_FALSE(Box.IsValid);
	Box += FVector(0, 0, 0);
	Box += FVector(10, 20, 30);
	EXPECT_TRUE(Box.IsValid);
	ExpectVectorNear(Box.GetCenter(), FVector(5, 10, 15));
	const FBox Grown = Box.ExpandBy(50);
	ExpectVectorNear(Grown.Min, FVector(-50, -50, -50));
	ExpectVectorNear(Grown.Max, FVector(60, 70, 80));
	const FBoxSphereBounds Bounds = FBoxSphereBounds(Box).TransformBy(FTransform(FVector(1, 0, 0)));
	ExpectVectorNear(Bounds.Origin, FVector(6, 10, 15));
}

TEST(FIntVectorTest, WorksAsMapAndSetKey)
{
	TMap<FIntVector, int32> Cells;
	Cells.Add(FIntVector(1, 2, 3), 7);
	Cells.Add(FIntVector(3, 2, 1), 8);
	Cells.Add(FIntVector(1, 2, 3), 9);
	EXPECT_EQ(Cells.Num(), 2);
	ASSERT_NE(Cells.Find(FIntVector(1, 2, 3)), nullptr);
	EXPECT_EQ(*Cells.Find(FIntVector(1, 2, 3)), 9);
	TSet<FIntPoint> Points;
	Points.Add(FIntPoint(2, 3));
	Points.Add(FIntPoint(2, 3));
	EXPECT_EQ(Points.Num(), 1);
	EXPECT_EQ(FIntPoint(2, 3) * 2, FIntPoint(4, 6));
}
