#include "GeneratorFixtureTypes.h"

#include "FixturePart.h"

int32 UFixtureThing::AddToCount(int32 Amount, const FString& Reason, int32& OutLength)
{
	Count += Amount;
	OutLength = Reason.Len();
	return Count;
}

FString UFixtureThing::DescribeDetail(EFixtureDetail Detail)
{
	return Detail == EFixtureDetail::Coarse ? TEXT("coarse") : TEXT("not coarse");
}

FFixturePoint UFixtureThing::Scaled(const FFixturePoint& From, float Scale) const
{
	FFixturePoint Result = From;
	Result.X *= Scale;
	Result.Label += Hidden.ToString();
	return Result;
}
