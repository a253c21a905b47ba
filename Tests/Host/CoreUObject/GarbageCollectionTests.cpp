// Garbage collection by reachability: roots, the references it follows and clears, weak pointers.

#include "GarbageTestTypes.h"

#include "Host/HostObjects.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UnrealType.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
	/** A native owner of one object, as editor tools hold theirs. */
	class FNodeOwner : public FGCObject
	{
	public:
		UGarbageTestNode* Node = nullptr;
		bool bKeepGarbage = false;
		void AddReferencedObjects(FReferenceCollector& Collector) override
		{
			Collector.AllowEliminatingReferences(!bKeepGarbage);
			Collector.AddReferencedObject(Node);
		}
		FString GetReferencerName() const override { return TEXT("FNodeOwner"); }
	};

	UGarbageTestNode* NewNode()
	{
		return NewObject<UGarbageTestNode>();
	}

	/** A rooted node for the duration of a test. */
	struct FRootNode
	{
		UGarbageTestNode* Node = NewNode();
		FRootNode() { Node->AddToRoot(); }
		~FRootNode() { Node->RemoveFromRoot(); }
	};
} // namespace

TEST(GarbageCollection, KeepsWhatIsReachableAndCollectsTheRest)
{
	struct FCase
	{
		const char* Name;
		std::function<void(UGarbageTestNode* Root, UGarbageTestNode* Target)> Keep;
	};
	FNodeOwner Owner;
	TStrongObjectPtr<UGarbageTestNode> Strong;
	const FCase Cases[] = {
	    {"property", [](UGarbageTestNode* Root, UGarbageTestNode* Target) { Root->Ref = Target; }},
	    {"array", [](UGarbageTestNode* Root, UGarbageTestNode* Target) { Root->List.Add(Target); }},
	    {"map value", [](UGarbageTestNode* Root, UGarbageTestNode* Target) { Root->ByName.Add(TEXT("a"), Target); }},
	    {"map key", [](UGarbageTestNode* Root, UGarbageTestNode* Target) { Root->Counts.Add(Target, 1); }},
	    {"struct", [](UGarbageTestNode* Root, UGarbageTestNode* Target) { Root->Holder.Node = Target; }},
	    {"array in struct", [](UGarbageTestNode* Root, UGarbageTestNode* Target) { Root->Holder.Nodes.Add(Target); }},
	    {"AddReferencedObjects", [](UGarbageTestNode* Root, UGarbageTestNode* Target) { Root->Hidden = Target; }},
	    {"chain",
	     [](UGarbageTestNode* Root, UGarbageTestNode* Target) { Root->Ref = NewNode(), Root->Ref->List.Add(Target); }},
	    {"FGCObject", [&Owner](UGarbageTestNode*, UGarbageTestNode* Target) { Owner.Node = Target; }},
	    {"TStrongObjectPtr", [&Strong](UGarbageTestNode*, UGarbageTestNode* Target) { Strong.Reset(Target); }},
	    {"root set", [](UGarbageTestNode*, UGarbageTestNode* Target) { Target->AddToRoot(); }},
	    {"standalone", [](UGarbageTestNode*, UGarbageTestNode* Target) { Target->SetFlags(RF_Standalone); }},
	};
	for (const FCase& Case : Cases)
	{
		FRootNode Root;
		UGarbageTestNode* Target = NewNode();
		UGarbageTestNode* Dropped = NewNode();
		Dropped->Ref = Target;
		const TWeakObjectPtr<UGarbageTestNode> WeakTarget(Target);
		const TWeakObjectPtr<UGarbageTestNode> WeakDropped(Dropped);
		Case.Keep(Root.Node, Target);

		CollectGarbage();
		EXPECT_TRUE(WeakTarget.IsValid()) << Case.Name;
		EXPECT_TRUE(WeakDropped.IsStale()) << Case.Name;
		EXPECT_EQ(WeakDropped.Get(true), nullptr) << Case.Name;

		Target->RemoveFromRoot();
		Target->ClearFlags(RF_Standalone);
		Owner.Node = nullptr;
		Strong.Reset();
	}
}

TEST(GarbageCollection, CollectsUnreachableCyclesButNotThroughWeakPointers)
{
	FRootNode Root;
	UGarbageTestNode* A = NewNode();
	UGarbageTestNode* B = NewNode();
	A->Ref = B;
	B->Ref = A;
	UGarbageTestNode* WeaklyHeld = NewNode();
	Root.Node->Weak = WeaklyHeld;
	const TWeakObjectPtr<UGarbageTestNode> WeakA(A), WeakB(B);

	CollectGarbage();
	EXPECT_TRUE(WeakA.IsStale());
	EXPECT_TRUE(WeakB.IsStale());
	EXPECT_TRUE(Root.Node->Weak.IsStale());
	EXPECT_EQ(Root.Node->Weak.Get(), nullptr);
}

TEST(GarbageCollection, ClearsReferencesToGarbageAndCollectsIt)
{
	FRootNode Root;
	UGarbageTestNode* Target = NewNode();
	UGarbageTestNode* Other = NewNode();
	UGarbageTestNode* Inner = NewObject<UGarbageTestNode>(Target);
	Root.Node->Ref = Target;
	Root.Node->List = {Target, Other};
	Root.Node->ByName.Add(TEXT("target"), Target);
	Root.Node->Counts.Add(Target, 1);
	Root.Node->Counts.Add(Other, 2);
	Root.Node->Holder.Node = Inner;
	FNodeOwner Owner;
	Owner.Node = Target;
	TStrongObjectPtr<UGarbageTestNode> Strong(Target);
	const TWeakObjectPtr<UGarbageTestNode> WeakTarget(Target), WeakInner(Inner);

	Target->MarkAsGarbage();
	CollectGarbage();

	// The reference is cleared where it was; an array keeps its length, a map drops the pair.
	EXPECT_EQ(Root.Node->Ref, nullptr);
	ASSERT_EQ(Root.Node->List.Num(), 2);
	EXPECT_EQ(Root.Node->List[0], nullptr);
	EXPECT_EQ(Root.Node->List[1], Other);
	EXPECT_EQ(Root.Node->ByName.FindRef(TEXT("target")), nullptr);
	EXPECT_EQ(Root.Node->Counts.Num(), 1);
	EXPECT_EQ(Root.Node->Counts.FindRef(Other), 2);
	// Objects inside a garbage object go with it.
	EXPECT_EQ(Root.Node->Holder.Node, nullptr);
	EXPECT_EQ(Owner.Node, nullptr);
	EXPECT_FALSE(Strong.IsValid());
	EXPECT_TRUE(WeakTarget.IsStale());
	EXPECT_TRUE(WeakInner.IsStale());
}

TEST(GarbageCollection, AReferencerThatKeepsGarbageKeepsItAndItsOuter)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/KeptGarbage"));
	UGarbageTestNode* Target = NewObject<UGarbageTestNode>(Package);
	FNodeOwner Owner;
	Owner.Node = Target;
	Owner.bKeepGarbage = true;
	Target->MarkAsGarbage();
	const TWeakObjectPtr<UPackage> WeakPackage(Package);

	CollectGarbage();
	EXPECT_EQ(Owner.Node, Target);
	EXPECT_EQ(TWeakObjectPtr<UGarbageTestNode>(Target).Get(true), Target);
	EXPECT_TRUE(WeakPackage.IsValid());

	Owner.Node = nullptr;
	CollectGarbage();
	EXPECT_FALSE(WeakPackage.IsValid());
}

TEST(GarbageCollection, MapPropertiesDescribeTheirKeysAndValues)
{
	const FMapProperty* Counts =
	    CastField<FMapProperty>(UGarbageTestNode::StaticClass()->FindPropertyByName(TEXT("Counts")));
	ASSERT_NE(Counts, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Counts->GetCPPType())), "TMap<TObjectPtr<UGarbageTestNode>, int32>");
	UGarbageTestNode* Node = NewNode();
	Node->ByName.Add(TEXT("a"), nullptr);
	Node->ByName.Add(TEXT("b"), Node);
	const FProperty* ByName = UGarbageTestNode::StaticClass()->FindPropertyByName(TEXT("ByName"));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*ByName->ExportText_InContainer(Node))),
	          std::string("((a,None),(b,") + TCHAR_TO_UTF8(*Node->GetPathName()) + "))");
}
