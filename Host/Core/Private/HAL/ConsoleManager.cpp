/*
 * Keeps a registry of named console variables and commands, found by name ignoring case and owned
 * by the manager. Get creates the manager on first use, and the manager registers three renderer
 * variables before any caller can. Registering a name twice returns the object already there, so a
 * variable keeps its value and a command takes the new handler. FHostConsole::Exec reads a line as
 * a name followed by words, and either runs a command with the words or sets a variable from the
 * first word.
 */
#include "HAL/IConsoleManager.h"
#include "Host/HostConsole.h"

#include "Logging/LogMacros.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
	class FConsoleVariable final : public IConsoleVariable
	{
	public:
		enum class EKind
		{
			Int,
			Float,
			String
		};

		FConsoleVariable(EKind InKind, const FString& InValue, const TCHAR* InHelp, uint32 InFlags)
		    : Kind(InKind), Help(InHelp ? InHelp : TEXT("")), Flags(EConsoleVariableFlags(InFlags))
		{
			Store(InValue);
		}

		const TCHAR* GetHelp() const override { return *Help; }
		EConsoleVariableFlags GetFlags() const override { return Flags; }
		IConsoleVariable* AsVariable() override { return this; }

		void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy) override
		{
			Store(InValue ? FString(InValue) : FString());
			// Only the bits under ECVF_SetByMask are replaced; flags outside the mask are kept.
			Flags = EConsoleVariableFlags((uint32(Flags) & ~uint32(ECVF_SetByMask)) | (uint32(SetBy) & ECVF_SetByMask));
		}
		// A float variable truncates toward zero here, so 1.9 reads as 1 and -1.9 as -1.
		int32 GetInt() const override { return Kind == EKind::Float ? int32(FloatValue) : IntValue; }
		float GetFloat() const override { return Kind == EKind::Float ? FloatValue : float(IntValue); }
		FString GetString() const override { return Text; }

	private:
		// Each kind keeps its own reading of the text, as typed values are truncated or parsed once.
		void Store(const FString& InValue)
		{
			switch (Kind)
			{
			case EKind::Int:
				// Text is read as a float and truncated, so "2.7" stores 2 and Text becomes "2".
				IntValue = int32(std::trunc(FCString::Atof(*InValue)));
				FloatValue = float(IntValue);
				Text = FString::Printf(TEXT("%d"), IntValue);
				break;
			case EKind::Float:
				FloatValue = FCString::Atof(*InValue);
				IntValue = int32(FloatValue);
				// %g keeps Text short: 0.5 gives "0.5" and 2 gives "2".
				Text = FString::Printf(TEXT("%g"), FloatValue);
				break;
			case EKind::String:
				Text = InValue;
				// The text is kept as given, with number readings stored beside it for GetInt and
				// GetFloat.
				IntValue = FCString::Atoi(*InValue);
				FloatValue = FCString::Atof(*InValue);
				break;
			}
		}

		EKind Kind;
		FString Help;
		EConsoleVariableFlags Flags;
		FString Text;
		int32 IntValue = 0;
		float FloatValue = 0.f;
	};

	class FConsoleCommand final : public IConsoleCommand
	{
	public:
		FConsoleCommand(const TCHAR* InHelp, uint32 InFlags) : Help(InHelp ? InHelp : TEXT("")), Flags(InFlags) {}

		const TCHAR* GetHelp() const override { return *Help; }
		EConsoleVariableFlags GetFlags() const override { return EConsoleVariableFlags(Flags); }
		IConsoleCommand* AsCommand() override { return this; }

		bool Execute(const TArray<FString>& Args, UWorld*) override
		{
			// A bound argument handler takes precedence; when neither handler is bound, the result
			// is false.
			if (WithArgs.IsBound())
			{
				WithArgs.Execute(Args);
				return true;
			}
			return Plain.ExecuteIfBound();
		}

		FConsoleCommandDelegate Plain;
		FConsoleCommandWithArgsDelegate WithArgs;

	private:
		FString Help;
		uint32 Flags;
	};

	class FConsoleManager final : public IConsoleManager
	{
	public:
		FConsoleManager()
		{
			// The renderer's variables that the plug-in adjusts around its renders, with the engine's defaults.
			RegisterConsoleVariable(TEXT("r.Shadow.Virtual.MaxPhysicalPages"), 2048,
			                        TEXT("Number of physical pages in the virtual shadow map pool."),
			                        ECVF_RenderThreadSafe);
			RegisterConsoleVariable(TEXT("r.VolumetricFog.GridSizeZ"), 128,
			                        TEXT("Number of depth slices of the volumetric fog grid."), ECVF_RenderThreadSafe);
			RegisterConsoleVariable(TEXT("r.MotionBlurQuality"), 4,
			                        TEXT("Motion blur quality: 0 off, 1 low, 2 medium, 3 high, 4 very high."),
			                        ECVF_RenderThreadSafe);
		}

		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
		                                        const FConsoleCommandDelegate& Command, uint32 Flags) override
		{
			FConsoleCommand* Registered = AddCommand(Name, Help, Flags);
			if (Registered)
			{
				Registered->Plain = Command;
				// Unbinding the other handler stops a re-registered command from running its old
				// kind of delegate.
				Registered->WithArgs.Unbind();
			}
			return Registered;
		}
		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
		                                        const FConsoleCommandWithArgsDelegate& Command, uint32 Flags) override
		{
			FConsoleCommand* Registered = AddCommand(Name, Help, Flags);
			if (Registered)
			{
				Registered->WithArgs = Command;
				Registered->Plain.Unbind();
			}
			return Registered;
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
		                                          uint32 Flags) override
		{
			return AddVariable(Name, FConsoleVariable::EKind::Int, FString::Printf(TEXT("%d"), DefaultValue), Help,
			                   Flags);
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help,
		                                          uint32 Flags) override
		{
			// %.9g prints enough significant digits for any float to read back as the same value.
			return AddVariable(Name, FConsoleVariable::EKind::Float, FString::Printf(TEXT("%.9g"), DefaultValue), Help,
			                   Flags);
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help,
		                                          uint32 Flags) override
		{
			return AddVariable(Name, FConsoleVariable::EKind::String, DefaultValue, Help, Flags);
		}

		IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool) const override
		{
			IConsoleObject* Object = FindConsoleObject(Name, false);
			return Object ? Object->AsVariable() : nullptr;
		}
		IConsoleObject* FindConsoleObject(const TCHAR* Name, bool) const override
		{
			const FEntry* Entry = Find(Name);
			return Entry ? Entry->Object.get() : nullptr;
		}
		void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool) override
		{
			// The object is destroyed with its entry, so pointers returned when it was registered
			// or found must not be used afterwards.
			std::erase_if(Objects,
			              [ConsoleObject](const FEntry& Entry) { return Entry.Object.get() == ConsoleObject; });
		}
		void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState) override
		{
			if (IConsoleObject* Object = FindConsoleObject(Name, false))
			{
				UnregisterConsoleObject(Object, bKeepState);
			}
		}

	private:
		struct FEntry
		{
			FString Name;
			std::unique_ptr<IConsoleObject> Object;
		};

		// A linear scan that ignores case: "R.MOTIONBLURQUALITY" finds "r.MotionBlurQuality".
		const FEntry* Find(const TCHAR* Name) const
		{
			for (const FEntry& Entry : Objects)
			{
				if (Entry.Name.Equals(Name, ESearchCase::IgnoreCase))
				{
					return &Entry;
				}
			}
			return nullptr;
		}

		FConsoleCommand* AddCommand(const TCHAR* Name, const TCHAR* Help, uint32 Flags)
		{
			// An existing command keeps its help and flags; only the caller's delegate changes.
			if (const FEntry* Existing = Find(Name))
			{
				IConsoleCommand* Command = Existing->Object->AsCommand();
				if (!Command)
				{
					UE_LOG(LogTemp, Warning, TEXT("Console: '%s' is a variable; it cannot be registered as a command."),
					       Name);
					return nullptr;
				}
				// A module started again re-registers its commands: the new handler replaces the old one.
				return static_cast<FConsoleCommand*>(Command);
			}
			auto Command = std::make_unique<FConsoleCommand>(Help, Flags);
			FConsoleCommand* Raw = Command.get();
			Objects.push_back(FEntry{Name, std::move(Command)});
			return Raw;
		}

		IConsoleVariable* AddVariable(const TCHAR* Name, FConsoleVariable::EKind Kind, const FString& Value,
		                              const TCHAR* Help, uint32 Flags)
		{
			// The kind, default, help and flags passed for an existing name are all ignored.
			if (const FEntry* Existing = Find(Name))
			{
				// A second registration keeps the variable and the value it has now.
				IConsoleVariable* Variable = Existing->Object->AsVariable();
				if (!Variable)
				{
					UE_LOG(LogTemp, Warning, TEXT("Console: '%s' is a command; it cannot be registered as a variable."),
					       Name);
				}
				return Variable;
			}
			auto Variable = std::make_unique<FConsoleVariable>(Kind, Value, Help, Flags);
			IConsoleVariable* Raw = Variable.get();
			Objects.push_back(FEntry{Name, std::move(Variable)});
			return Raw;
		}

		std::vector<FEntry> Objects;
	};
} // namespace

IConsoleManager& IConsoleManager::Get()
{
	// A function-local static, so the constructor's registrations run once, on the first call.
	static FConsoleManager Manager;
	return Manager;
}

bool FHostConsole::Exec(const FString& Line)
{
	TArray<FString> Words;
	// Any white space separates words; quotes get no special treatment.
	Line.ParseIntoArrayWS(Words);
	if (Words.Num() == 0)
	{
		return false;
	}
	IConsoleObject* Object = IConsoleManager::Get().FindConsoleObject(*Words[0]);
	if (!Object)
	{
		return false;
	}
	// The name is dropped so that a command receives only its arguments.
	Words.RemoveAt(0);
	if (IConsoleCommand* Command = Object->AsCommand())
	{
		// Commands are given a null world.
		return Command->Execute(Words, nullptr);
	}
	IConsoleVariable* Variable = Object->AsVariable();
	// A variable named alone, or one flagged read-only, is left unchanged and false is returned;
	// of several words only the first is used, so "r.MotionBlurQuality 2 x" sets 2.
	if (Words.Num() == 0 || (Variable->GetFlags() & ECVF_ReadOnly))
	{
		return false;
	}
	Variable->Set(*Words[0], ECVF_SetByConsole);
	return true;
}
