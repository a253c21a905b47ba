#include "Math/UnrealMathUtility.h"

#include <cstdlib>
#include <random>

namespace
{
	// One generator per thread so that ParallelFor bodies can draw numbers without a lock.
	std::minstd_rand& Generator()
	{
		thread_local std::minstd_rand Engine(std::random_device{}());
		return Engine;
	}
} // namespace

void FMath::RandInit(int32 Seed)
{
	Generator().seed((uint32)Seed);
}

int32 FMath::Rand()
{
	return (int32)(Generator()() % ((uint32)RAND_MAX + 1u));
}

float FMath::FRand()
{
	// 24 random bits give every float in [0, 1) on an even grid and never 1.0 itself.
	const uint32 Bits = (uint32)(Generator()() & 0xFFFFFF);
	return (float)Bits / 16777216.f;
}

int32 FMath::RandRange(int32 Min, int32 Max)
{
	if (Max <= Min)
	{
		return Min;
	}
	std::uniform_int_distribution<int32> Distribution(Min, Max);
	return Distribution(Generator());
}
