#include "Math/Matrix.h"

const FMatrix FMatrix::Identity(FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1), FVector(0, 0, 0));

FMatrix::FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
{
	const FVector Rows[4] = {InX, InY, InZ, InW};
	for (int32 Row = 0; Row < 4; ++Row)
	{
		M[Row][0] = Rows[Row].X;
		M[Row][1] = Rows[Row].Y;
		M[Row][2] = Rows[Row].Z;
		M[Row][3] = Row == 3 ? 1.0 : 0.0;
	}
}

FMatrix FMatrix::operator*(const FMatrix& Other) const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			double Sum = 0;
			for (int32 K = 0; K < 4; ++K)
			{
				Sum += M[Row][K] * Other.M[K][Col];
			}
			Result.M[Row][Col] = Sum;
		}
	}
	return Result;
}

bool FMatrix::operator==(const FMatrix& Other) const
{
	return Equals(Other, 0.0);
}

bool FMatrix::Equals(const FMatrix& Other, double Tolerance) const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
			{
				return false;
			}
		}
	}
	return true;
}

FVector4 FMatrix::TransformFVector4(const FVector4& V) const
{
	FVector4 R;
	for (int32 Col = 0; Col < 4; ++Col)
	{
		R[Col] = V.X * M[0][Col] + V.Y * M[1][Col] + V.Z * M[2][Col] + V.W * M[3][Col];
	}
	return R;
}

FVector FMatrix::TransformPosition(const FVector& V) const
{
	return TransformFVector4(FVector4(V, 1.0)).XYZ();
}

FVector FMatrix::TransformVector(const FVector& V) const
{
	return TransformFVector4(FVector4(V, 0.0)).XYZ();
}

FVector FMatrix::GetScaledAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return FVector(M[0][0], M[0][1], M[0][2]);
	case EAxis::Y:
		return FVector(M[1][0], M[1][1], M[1][2]);
	case EAxis::Z:
		return FVector(M[2][0], M[2][1], M[2][2]);
	default:
		return FVector::ZeroVector;
	}
}

void FMatrix::SetOrigin(const FVector& Origin)
{
	M[3][0] = Origin.X;
	M[3][1] = Origin.Y;
	M[3][2] = Origin.Z;
}

FMatrix FMatrix::GetTransposed() const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Result.M[Row][Col] = M[Col][Row];
		}
	}
	return Result;
}

namespace
{
	double Minor3(const double (&A)[4][4], int32 SkipRow, int32 SkipCol)
	{
		double S[3][3];
		for (int32 R = 0, SR = 0; R < 4; ++R)
		{
			if (R == SkipRow)
			{
				continue;
			}
			for (int32 C = 0, SC = 0; C < 4; ++C)
			{
				if (C == SkipCol)
				{
					continue;
				}
				S[SR][SC++] = A[R][C];
			}
			++SR;
		}
		return S[0][0] * (S[1][1] * S[2][2] - S[1][2] * S[2][1]) - S[0][1] * (S[1][0] * S[2][2] - S[1][2] * S[2][0]) +
		       S[0][2] * (S[1][0] * S[2][1] - S[1][1] * S[2][0]);
	}
} // namespace

double FMatrix::Determinant() const
{
	double Det = 0;
	for (int32 Col = 0; Col < 4; ++Col)
	{
		const double Sign = (Col % 2 == 0) ? 1.0 : -1.0;
		Det += Sign * M[0][Col] * Minor3(M, 0, Col);
	}
	return Det;
}

FMatrix FMatrix::Inverse() const
{
	const double Det = Determinant();
	if (FMath::Abs(Det) < 1e-30)
	{
		return Identity;
	}
	// Adjugate over determinant: small matrices, so cofactors are clear enough and exact enough.
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			const double Sign = ((Row + Col) % 2 == 0) ? 1.0 : -1.0;
			Result.M[Col][Row] = Sign * Minor3(M, Row, Col) / Det;
		}
	}
	return Result;
}

FRotator FMatrix::Rotator() const
{
	const FVector XAxis = GetScaledAxis(EAxis::X);
	const FVector YAxis = GetScaledAxis(EAxis::Y);
	const FVector ZAxis = GetScaledAxis(EAxis::Z);
	FRotator Rot(FMath::RadiansToDegrees(FMath::Atan2(XAxis.Z, FMath::Sqrt(XAxis.X * XAxis.X + XAxis.Y * XAxis.Y))),
	             FMath::RadiansToDegrees(FMath::Atan2(XAxis.Y, XAxis.X)), 0.0);
	// Roll is what turns the un-rolled Y axis onto the actual one.
	const FVector SYAxis = FRotationMatrix(Rot).GetScaledAxis(EAxis::Y);
	Rot.Roll = FMath::RadiansToDegrees(FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis));
	return Rot;
}

FQuat FMatrix::ToQuat() const
{
	return Rotator().Quaternion();
}

FQuatRotationMatrix::FQuatRotationMatrix(const FQuat& Q)
    : FMatrix(Q.GetAxisX(), Q.GetAxisY(), Q.GetAxisZ(), FVector::ZeroVector)
{
}

FRotationMatrix::FRotationMatrix(const FRotator& Rot) : FMatrix(FQuatRotationMatrix(Rot.Quaternion())) {}

FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector Up = FMath::Abs(NewX.Z) < (1.0 - UE_KINDA_SMALL_NUMBER) ? FVector(0, 0, 1) : FVector(1, 0, 0);
	const FVector NewY = (Up ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector Up = FMath::Abs(NewZ.Z) < (1.0 - UE_KINDA_SMALL_NUMBER) ? FVector(0, 0, 1) : FVector(1, 0, 0);
	const FVector NewX = (Up ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZX(const FVector& ZAxis, const FVector& XAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	FVector Norm = XAxis.GetSafeNormal();
	// A second axis parallel to the first leaves the frame undefined: pick any perpendicular one.
	if (FMath::IsNearlyEqual(FMath::Abs(NewZ | Norm), 1.0))
	{
		Norm = FMath::Abs(NewZ.Z) < (1.0 - UE_KINDA_SMALL_NUMBER) ? FVector(0, 0, 1) : FVector(1, 0, 0);
	}
	const FVector NewY = (NewZ ^ Norm).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	FVector Norm = ZAxis.GetSafeNormal();
	if (FMath::IsNearlyEqual(FMath::Abs(NewX | Norm), 1.0))
	{
		Norm = FMath::Abs(NewX.Z) < (1.0 - UE_KINDA_SMALL_NUMBER) ? FVector(0, 0, 1) : FVector(1, 0, 0);
	}
	const FVector NewY = (Norm ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}
