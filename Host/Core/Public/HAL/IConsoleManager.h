#pragma once

// The console: named commands and variables that the editor's console (and code) can run and set.
// Names are compared ignoring case.

#include "CoreMinimal.h"

class UWorld;

/** Flags of console objects; the top byte says who last set a variable. */
enum EConsoleVariableFlags : uint32
{
	ECVF_Default = 0,
	/** Only for development; hidden in shipping builds. */
	ECVF_Cheat = 1u << 0,
	/** Cannot be changed from the console. */
	ECVF_ReadOnly = 1u << 2,
	/** Read by the renderer as well. */
	ECVF_RenderThreadSafe = 1u << 5,

	ECVF_SetByMask = 0xff000000u,
	ECVF_SetByConstructor = 0x00000000u,
	ECVF_SetByProjectSetting = 0x03000000u,
	ECVF_SetByCommandline = 0x08000000u,
	ECVF_SetByCode = 0x0b000000u,
	ECVF_SetByConsole = 0x0c000000u,
};

class IConsoleVariable;
class IConsoleCommand;

/** A command without arguments. */
DECLARE_DELEGATE(FConsoleCommandDelegate);
/** A command that takes the words typed after its name. */
DECLARE_DELEGATE_OneParam(FConsoleCommandWithArgsDelegate, const TArray<FString>&);

/** A registered console command or variable. */
class IConsoleObject
{
public:
	virtual ~IConsoleObject() {}
	/** The help text given at registration. */
	virtual const TCHAR* GetHelp() const = 0;
	virtual EConsoleVariableFlags GetFlags() const = 0;
	/** This object as a variable, or null for a command. */
	virtual IConsoleVariable* AsVariable() { return nullptr; }
	/** This object as a command, or null for a variable. */
	virtual IConsoleCommand* AsCommand() { return nullptr; }
};

/** A console variable holding an integer, a float or a string. */
class IConsoleVariable : public IConsoleObject
{
public:
	/** Sets the value from text; SetBy (ECVF_SetBy...) records who set it. */
	virtual void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	virtual int32 GetInt() const = 0;
	virtual float GetFloat() const = 0;
	virtual FString GetString() const = 0;
	bool GetBool() const { return GetInt() != 0; }

	void Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode)
	{
		Set(*FString::Printf(TEXT("%d"), InValue), SetBy);
	}
	void Set(float InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode)
	{
		Set(*FString::Printf(TEXT("%g"), InValue), SetBy);
	}
};

/** A console command. */
class IConsoleCommand : public IConsoleObject
{
public:
	/** Runs the command with the words that followed its name; false when nothing is bound. */
	virtual bool Execute(const TArray<FString>& Args, UWorld* InWorld) = 0;
};

/** The registry of console objects. */
class CORE_API IConsoleManager
{
public:
	/** The console manager, created on first use with the engine's own variables registered. */
	static IConsoleManager& Get();

	virtual ~IConsoleManager() {}

	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
	                                                const FConsoleCommandDelegate& Command,
	                                                uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
	                                                const FConsoleCommandWithArgsDelegate& Command,
	                                                uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
	                                                  uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help,
	                                                  uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help,
	                                                  uint32 Flags = ECVF_Default) = 0;

	/** The variable of that name, or null (also when the name is a command's). */
	virtual IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	/** The command or variable of that name, or null. */
	virtual IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	/** Removes and deletes a console object. */
	virtual void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState = true) = 0;
	virtual void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState = true) = 0;
};
