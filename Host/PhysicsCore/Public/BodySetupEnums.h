#pragma once

// How traces against a body use its simple shapes and its triangle mesh.

#include "CoreMinimal.h"

#ifndef PHYSICSCORE_API
#define PHYSICSCORE_API
#endif

/** The collision complexity a body setup gives traces. */
enum ECollisionTraceFlag : uint8
{
	/** The project's default complexity. */
	CTF_UseDefault = 0,
	/** Simple shapes for simple queries, the triangle mesh for complex ones. */
	CTF_UseSimpleAndComplex = 1,
	/** Simple shapes for every query, complex ones included. */
	CTF_UseSimpleAsComplex = 2,
	/** The triangle mesh for every query, simple ones included. */
	CTF_UseComplexAsSimple = 3,
	CTF_MAX,
};
