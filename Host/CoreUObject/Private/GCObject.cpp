#include "UObject/GCObject.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
	struct FGCObjectList
	{
		std::mutex Mutex;
		std::vector<FGCObject*> Objects;
	};

	// Never destroyed: FGCObjects with static storage unregister while static destructors run.
	FGCObjectList& List()
	{
		static FGCObjectList* Instance = new FGCObjectList();
		return *Instance;
	}
} // namespace

FGCObject::FGCObject()
{
	std::lock_guard<std::mutex> Lock(List().Mutex);
	List().Objects.push_back(this);
}

FGCObject::FGCObject(const FGCObject&) : FGCObject() {}

FGCObject::~FGCObject()
{
	std::lock_guard<std::mutex> Lock(List().Mutex);
	std::vector<FGCObject*>& Objects = List().Objects;
	const auto Found = std::find(Objects.rbegin(), Objects.rend(), this);
	if (Found != Objects.rend())
	{
		Objects.erase(std::next(Found).base());
	}
}

void FGCObject::ForEach(TFunctionRef<void(FGCObject&)> Visit)
{
	// A copy: a referencer may create or destroy FGCObjects while it reports.
	std::vector<FGCObject*> Objects;
	{
		std::lock_guard<std::mutex> Lock(List().Mutex);
		Objects = List().Objects;
	}
	for (FGCObject* Object : Objects)
	{
		Visit(*Object);
	}
}
