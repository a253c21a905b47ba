// The editor engine's class in "/Script/UnrealEd", and the editor global.

#include "Editor.h"

#include "Editor/TransBuffer.h"
#include "Engine/World.h"
#include "Host/HostReflection.h"

UEditorEngine* GEditor = nullptr;

UEditorEngine::~UEditorEngine() = default;

UEditorSubsystem* UEditorEngine::GetEditorSubsystemBase(UClass* SubsystemClass) const
{
	return Cast<UEditorSubsystem>(EditorSubsystemCollection.GetSubsystemInternal(SubsystemClass));
}

int32 UEditorEngine::BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject)
{
	if (!Trans)
	{
		return INDEX_NONE;
	}
	const int32 Index = Trans->Begin(TransactionContext, Description);
	if (PrimaryObject)
	{
		Trans->SetPrimaryUndoObject(PrimaryObject);
	}
	return Index;
}

int32 UEditorEngine::BeginTransaction(const FText& Description)
{
	return BeginTransaction(nullptr, Description, nullptr);
}

int32 UEditorEngine::EndTransaction()
{
	return Trans ? Trans->End() : 0;
}

void UEditorEngine::CancelTransaction(int32 Index)
{
	if (Trans)
	{
		Trans->Cancel(Index);
	}
}

bool UEditorEngine::UndoTransaction(bool bCanRedo)
{
	return Trans && Trans->Undo(bCanRedo);
}

bool UEditorEngine::RedoTransaction()
{
	return Trans && Trans->Redo();
}

void UEditorEngine::ResetTransaction(const FText& Reason)
{
	if (Trans)
	{
		Trans->Reset(Reason);
	}
}

bool UEditorEngine::IsTransactionActive() const
{
	return Trans && Trans->IsActive();
}

void UEditorEngine::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UEditorEngine* This = static_cast<UEditorEngine*>(InThis);
	UWorld* World = This->EditorWorldContext.World();
	Collector.AddReferencedObject(World, InThis);
	This->EditorWorldContext.SetCurrentWorld(World);
	Collector.AddReferencedObject(This->Trans, InThis);
}

namespace
{
	void RegisterUnrealEdClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UEditorEngine>(TEXT("EditorEngine"));
		Package.Class<UTransBuffer>(TEXT("TransBuffer")).Flags(CLASS_Transient);
	}

	FHostTypeRegistration GRegisterUnrealEdClasses(TEXT("/Script/UnrealEd"), &RegisterUnrealEdClasses);
} // namespace
