// The editor subsystem base in "/Script/EditorSubsystem".

#include "EditorSubsystem.h"

#include "Host/HostReflection.h"

// Defined here so that the class's type information lives in this library, which every subclass
// then links (and so loads, registering the class).
UEditorSubsystem::~UEditorSubsystem() = default;

namespace
{
	void RegisterEditorSubsystemClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UEditorSubsystem>(TEXT("EditorSubsystem")).Flags(CLASS_Abstract);
	}

	FHostTypeRegistration GRegisterEditorSubsystemClasses(TEXT("/Script/EditorSubsystem"),
	                                                      &RegisterEditorSubsystemClasses);
} // namespace
