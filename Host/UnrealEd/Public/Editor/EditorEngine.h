#pragma once

// The editor engine: owns the editor subsystems and the editor world context.

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "EditorSubsystem.h"
#include "Subsystems/SubsystemCollection.h"

/** The engine while the editor runs (GEditor). Host/HostEditor.h starts and stops it. */
class UNREALED_API UEditorEngine : public UEngine
{
	HOST_DECLARE_CLASS(UEditorEngine, UEngine)

public:
	UEditorEngine() = default;
	~UEditorEngine() override;

	/** The editor subsystem of class TSubsystemClass; null when none was created. */
	template <class TSubsystemClass> TSubsystemClass* GetEditorSubsystem() const
	{
		return EditorSubsystemCollection.GetSubsystem<TSubsystemClass>();
	}

	/** The editor subsystem of that class (or derived from it); null when none was created. */
	UEditorSubsystem* GetEditorSubsystemBase(UClass* SubsystemClass) const;

	/** The context of the world the editor shows; its World() may be null. */
	FWorldContext& GetEditorWorldContext(bool bEnsureIsGWorld = false) { return EditorWorldContext; }

private:
	friend class FHostEditor;

	FSubsystemCollection<UEditorSubsystem> EditorSubsystemCollection;
	FWorldContext EditorWorldContext;
};
