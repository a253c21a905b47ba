#pragma once

// FFrame: the call of a native function thunk, holding its parameter block.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

/** A call of a reflected function: the object, the function and its parameters. */
struct COREUOBJECT_API FFrame
{
	FFrame(UObject* InObject, UFunction* InNode, void* InLocals)
	    : Node(InNode), Object(InObject), Locals((uint8*)InLocals)
	{
	}

	/** Copies the next parameter into Result (thunks read their parameters in declared order). */
	void StepCompiledIn(void* Result);
	/** The address of the next parameter in the block (for by-reference parameters). */
	void* StepCompiledInRefPtr();
	/** Called by P_FINISH when all parameters were read. */
	void Finish() { bFinished = true; }
	bool IsFinished() const { return bFinished; }

	UFunction* Node;
	UObject* Object;
	uint8* Locals;

private:
	FProperty* NextParameter();
	int32 NextParamIndex = 0;
	bool bFinished = false;
};
