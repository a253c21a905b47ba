#include "GarbageTestTypes.h"

#include "Host/HostReflection.h"

void UGarbageTestNode::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	Collector.AddReferencedObject(static_cast<UGarbageTestNode*>(InThis)->Hidden, InThis);
}

namespace
{
	void RegisterGarbageTestTypes(FHostPackageBuilder& Package)
	{
		Package.Struct<FGarbageTestHolder>(TEXT("GarbageTestHolder"))
		    .Property(TEXT("Node"), &FGarbageTestHolder::Node)
		    .Property(TEXT("Nodes"), &FGarbageTestHolder::Nodes);
		Package.Class<UGarbageTestNode>(TEXT("GarbageTestNode"))
		    .Property(TEXT("Ref"), &UGarbageTestNode::Ref)
		    .Property(TEXT("List"), &UGarbageTestNode::List)
		    .Property(TEXT("ByName"), &UGarbageTestNode::ByName)
		    .Property(TEXT("Counts"), &UGarbageTestNode::Counts)
		    .Property(TEXT("Holder"), &UGarbageTestNode::Holder)
		    .Property(TEXT("Weak"), &UGarbageTestNode::Weak)
		    .Property(TEXT("Value"), &UGarbageTestNode::Value);
	}

	FHostTypeRegistration GRegisterGarbageTestTypes(TEXT("/Script/HostGarbageTests"), &RegisterGarbageTestTypes);
} // namespace
