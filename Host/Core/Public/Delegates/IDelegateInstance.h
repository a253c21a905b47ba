#pragma once

// FDelegateHandle: identifies one binding so it can be removed from a multicast delegate.

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

/** Identifies a delegate binding; default-constructed handles are invalid. */
class CORE_API FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType);

	/** Whether this handle refers to a binding. */
	bool IsValid() const { return ID != 0; }
	/** Makes the handle invalid. */
	void Reset() { ID = 0; }

	bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
	bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }
	friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return GetTypeHash(Handle.ID); }

private:
	uint64 ID = 0;
};
