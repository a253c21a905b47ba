#pragma once

#include "HAL/Platform.h"

/** The index returned by searches that found nothing. */
enum
{
	INDEX_NONE = -1
};

/** Tag used to select constructors that leave members uninitialised. */
enum ENoInit
{
	NoInit
};

/** Tag used to select constructors that zero their members. */
enum EForceInit
{
	ForceInit,
	ForceInitToZero
};

/** Whether string searches compare case. */
namespace ESearchCase
{
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

/** Which end string searches start from. */
namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}

#define UE_ARRAY_COUNT(Array) (sizeof(Array) / sizeof((Array)[0]))
#define ARRAY_COUNT(Array) UE_ARRAY_COUNT(Array)
#define UE_DEPRECATED(Version, Message) [[deprecated(Message)]]
#define PURE_VIRTUAL(Func, ...)                                                                                        \
	{                                                                                                                  \
		__VA_ARGS__                                                                                                    \
	}
#define UE_NONCOPYABLE(Type)                                                                                           \
	Type(const Type&) = delete;                                                                                        \
	Type& operator=(const Type&) = delete;
