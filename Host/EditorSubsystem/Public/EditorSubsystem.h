#pragma once

// Editor subsystems: the editor engine creates one instance of every non-abstract class derived from
// UEditorSubsystem when it starts (calling Initialize) and destroys them when it shuts down (after
// Deinitialize). A plug-in's class takes part by being registered with the type registry when the
// plug-in's library loads; nothing else creates it:
//
//   UCLASS()
//   class UOstraEditorSubsystem : public UEditorSubsystem { GENERATED_BODY() ... };
//   // in the plug-in's registration function (Host/HostReflection.h):
//   Package.Class<UOstraEditorSubsystem>(TEXT("OstraEditorSubsystem"));
//
// Code reaches it with GEditor->GetEditorSubsystem<UOstraEditorSubsystem>() (Editor.h), checking
// GEditor for null first.

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "Subsystems/SubsystemCollection.h"

#ifndef EDITORSUBSYSTEM_API
#define EDITORSUBSYSTEM_API
#endif

/** The base of subsystems that live as long as the editor engine. */
class EDITORSUBSYSTEM_API UEditorSubsystem : public USubsystem
{
	HOST_DECLARE_CLASS(UEditorSubsystem, USubsystem)

public:
	UEditorSubsystem() = default;
	~UEditorSubsystem() override;
};
