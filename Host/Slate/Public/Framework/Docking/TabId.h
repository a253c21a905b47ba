#pragma once

#include "CoreMinimal.h"

/** Identifies a tab: the type its spawner was registered under, and an instance number. */
struct FTabId
{
	FTabId() = default;
	FTabId(const FName& InTabType) : TabType(InTabType) {}
	FTabId(const FName& InTabType, int32 InInstanceId) : TabType(InTabType), InstanceId(InInstanceId) {}

	bool operator==(const FTabId& Other) const { return TabType == Other.TabType && InstanceId == Other.InstanceId; }
	bool operator!=(const FTabId& Other) const { return !(*this == Other); }
	/** Whether the id names a tab type. */
	bool IsValid() const { return !TabType.IsNone(); }
	FString ToString() const
	{
		return InstanceId == INDEX_NONE ? TabType.ToString()
		                                : FString::Printf(TEXT("%s : %d"), *TabType.ToString(), InstanceId);
	}

	FName TabType;
	int32 InstanceId = INDEX_NONE;
};
