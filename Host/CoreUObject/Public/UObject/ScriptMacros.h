/*
 * Macros for the bodies of native function thunks, which expect a frame named Stack and an object
 * named Context to be in scope. Each P_GET macro reads the next parameter, so a thunk must use
 * them in declared order, then P_FINISH.
 */
#pragma once

// Macros of native function thunks (DEFINE_FUNCTION bodies).

#include "UObject/Stack.h"

#define P_FINISH Stack.Finish()
#define P_THIS_OBJECT (Context)
#define P_THIS_CAST(ClassType) ((ClassType*)P_THIS_OBJECT)
// ThisClass must name the thunk's class; the cast is a plain C-style cast with no class check.
#define P_THIS P_THIS_CAST(ThisClass)
#define P_NATIVE_BEGIN {
#define P_NATIVE_END }

// The local is default-constructed first, then StepCompiledIn copies the parameter over it and
// moves the frame to the next parameter.
#define P_GET_PROPERTY(PropertyType, ParamName)                                                                        \
	PropertyType::TCppType ParamName = PropertyType::TCppType();                                                       \
	Stack.StepCompiledIn(&ParamName);
// Binds to the parameter's own slot in the frame's block, so writes reach the caller as
// out-parameters.
#define P_GET_PROPERTY_REF(PropertyType, ParamName)                                                                    \
	PropertyType::TCppType& ParamName = *(PropertyType::TCppType*)Stack.StepCompiledInRefPtr();
#define P_GET_UBOOL(ParamName)                                                                                         \
	bool ParamName = false;                                                                                            \
	Stack.StepCompiledIn(&ParamName);
#define P_GET_OBJECT(ObjectType, ParamName)                                                                            \
	ObjectType* ParamName = nullptr;                                                                                   \
	Stack.StepCompiledIn(&ParamName);
#define P_GET_STRUCT(StructType, ParamName)                                                                            \
	StructType ParamName;                                                                                              \
	Stack.StepCompiledIn(&ParamName);
// Same as P_GET_PROPERTY_REF: no copy, the reference points into the parameter block.
#define P_GET_STRUCT_REF(StructType, ParamName) StructType& ParamName = *(StructType*)Stack.StepCompiledInRefPtr();
#define P_GET_ENUM(EnumType, ParamName)                                                                                \
	EnumType ParamName = EnumType();                                                                                   \
	Stack.StepCompiledIn(&ParamName);
