// The editor engine's class in "/Script/UnrealEd", and the editor global.

#include "Editor.h"

#include "Host/HostReflection.h"

UEditorEngine* GEditor = nullptr;

UEditorEngine::~UEditorEngine() = default;

UEditorSubsystem* UEditorEngine::GetEditorSubsystemBase(UClass* SubsystemClass) const
{
	return Cast<UEditorSubsystem>(EditorSubsystemCollection.GetSubsystemInternal(SubsystemClass));
}

namespace
{
	void RegisterUnrealEdClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UEditorEngine>(TEXT("EditorEngine"));
	}

	FHostTypeRegistration GRegisterUnrealEdClasses(TEXT("/Script/UnrealEd"), &RegisterUnrealEdClasses);
} // namespace
