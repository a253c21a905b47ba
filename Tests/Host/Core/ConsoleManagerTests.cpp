#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"
#include "Host/HostConsole.h"

#include <gtest/gtest.h>

namespace
{
	int32 GRuns = 0;
	void CountRun()
	{
		++GRuns;
	}

	class ConsoleManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override { GRuns = 0; }
		void TearDown() override
		{
			for (const TCHAR* Name : {TEXT("Host.Test.Command"), TEXT("Host.Test.Args"), TEXT("host.test.int"),
			                          TEXT("host.test.float"), TEXT("host.test.readonly")})
			{
				IConsoleManager::Get().UnregisterConsoleObject(Name);
			}
		}
	};
} // namespace

TEST_F(ConsoleManagerTest, ACommandIsFoundIgnoringCaseAndRuns)
{
	IConsoleCommand* Command =
	    IConsoleManager::Get().RegisterConsoleCommand(TEXT("Host.Test.Command"), TEXT("Counts its runs."),
	                                                  FConsoleCommandDelegate::CreateStatic(&CountRun), ECVF_Default);
	ASSERT_NE(Command, nullptr);
	IConsoleObject* Found = IConsoleManager::Get().FindConsoleObject(TEXT("host.test.COMMAND"));
	ASSERT_EQ(Found, Command);
	EXPECT_STREQ(Found->GetHelp(), TEXT("Counts its runs."));
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("Host.Test.Command")), nullptr);

	EXPECT_TRUE(FHostConsole::Exec(TEXT("Host.Test.Command")));
	EXPECT_TRUE(Found->AsCommand()->Execute({}, nullptr));
	EXPECT_EQ(GRuns, 2);
	EXPECT_FALSE(FHostConsole::Exec(TEXT("Host.Test.Missing")));
}

TEST_F(ConsoleManagerTest, ACommandRegisteredAgainRunsTheNewHandlerOnly)
{
	int32 OldRuns = 0;
	IConsoleManager::Get().RegisterConsoleCommand(TEXT("Host.Test.Command"), TEXT(""),
	                                              FConsoleCommandDelegate::CreateLambda([&] { ++OldRuns; }));
	IConsoleManager::Get().RegisterConsoleCommand(TEXT("Host.Test.Command"), TEXT(""),
	                                              FConsoleCommandDelegate::CreateStatic(&CountRun));
	EXPECT_TRUE(FHostConsole::Exec(TEXT("Host.Test.Command")));
	EXPECT_EQ(OldRuns, 0);
	EXPECT_EQ(GRuns, 1);
}

TEST_F(ConsoleManagerTest, ACommandWithArgumentsGetsTheWordsAfterItsName)
{
	TArray<FString> Seen;
	IConsoleManager::Get().RegisterConsoleCommand(
	    TEXT("Host.Test.Args"), TEXT(""),
	    FConsoleCommandWithArgsDelegate::CreateLambda([&](const TArray<FString>& Args) { Seen = Args; }));
	EXPECT_TRUE(FHostConsole::Exec(TEXT("Host.Test.Args  one   two")));
	const TArray<FString> Expected = {TEXT("one"), TEXT("two")};
	EXPECT_EQ(Seen, Expected);
}

TEST_F(ConsoleManagerTest, UnregisteringRemovesTheObject)
{
	IConsoleCommand* Command = IConsoleManager::Get().RegisterConsoleCommand(
	    TEXT("Host.Test.Command"), TEXT(""), FConsoleCommandDelegate::CreateStatic(&CountRun));
	IConsoleManager::Get().UnregisterConsoleObject(Command);
	EXPECT_EQ(IConsoleManager::Get().FindConsoleObject(TEXT("Host.Test.Command")), nullptr);
	EXPECT_FALSE(FHostConsole::Exec(TEXT("Host.Test.Command")));
}

TEST_F(ConsoleManagerTest, TheRendererVariablesExistWithTheirDefaults)
{
	struct FCase
	{
		const TCHAR* Name;
		int32 Default;
	};
	const FCase Cases[] = {
	    {TEXT("r.Shadow.Virtual.MaxPhysicalPages"), 2048},
	    {TEXT("r.VolumetricFog.GridSizeZ"), 128},
	    {TEXT("r.MotionBlurQuality"), 4},
	};
	for (const FCase& Case : Cases)
	{
		IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Case.Name);
		ASSERT_NE(Variable, nullptr) << Case.Name;
		EXPECT_EQ(Variable->GetInt(), Case.Default) << Case.Name;
		EXPECT_FLOAT_EQ(Variable->GetFloat(), float(Case.Default)) << Case.Name;
	}
}

TEST_F(ConsoleManagerTest, SettingAVariableFromTextFollowsItsType)
{
	IConsoleVariable* Int = IConsoleManager::Get().RegisterConsoleVariable(TEXT("host.test.int"), 7, TEXT(""));
	IConsoleVariable* Float = IConsoleManager::Get().RegisterConsoleVariable(TEXT("host.test.float"), 0.5f, TEXT(""));
	struct FCase
	{
		IConsoleVariable* Variable;
		const TCHAR* Text;
		int32 Int;
		float Float;
		const TCHAR* String;
	};
	const FCase Cases[] = {
	    {Int, TEXT("1024"), 1024, 1024.f, TEXT("1024")}, {Int, TEXT("2.75"), 2, 2.f, TEXT("2")},
	    {Int, TEXT("-3.5"), -3, -3.f, TEXT("-3")},       {Float, TEXT("64"), 64, 64.f, TEXT("64")},
	    {Float, TEXT("1.25"), 1, 1.25f, TEXT("1.25")},
	};
	for (const FCase& Case : Cases)
	{
		Case.Variable->Set(Case.Text, ECVF_SetByCode);
		EXPECT_EQ(Case.Variable->GetInt(), Case.Int) << Case.Text;
		EXPECT_FLOAT_EQ(Case.Variable->GetFloat(), Case.Float) << Case.Text;
		EXPECT_EQ(Case.Variable->GetString(), Case.String) << Case.Text;
		EXPECT_EQ(Case.Variable->GetFlags() & ECVF_SetByMask, ECVF_SetByCode) << Case.Text;
	}
	// Registering the same name again keeps the variable and its current value.
	EXPECT_EQ(IConsoleManager::Get().RegisterConsoleVariable(TEXT("HOST.TEST.INT"), 99, TEXT("")), Int);
	EXPECT_EQ(Int->GetInt(), -3);
}

TEST_F(ConsoleManagerTest, TheConsoleSetsWritableVariablesOnly)
{
	IConsoleVariable* Int = IConsoleManager::Get().RegisterConsoleVariable(TEXT("host.test.int"), 7, TEXT(""));
	IConsoleVariable* ReadOnly =
	    IConsoleManager::Get().RegisterConsoleVariable(TEXT("host.test.readonly"), 1, TEXT(""), ECVF_ReadOnly);
	EXPECT_TRUE(FHostConsole::Exec(TEXT("host.test.int 12")));
	EXPECT_EQ(Int->GetInt(), 12);
	EXPECT_EQ(Int->GetFlags() & ECVF_SetByMask, ECVF_SetByConsole);
	EXPECT_FALSE(FHostConsole::Exec(TEXT("host.test.int")));
	EXPECT_FALSE(FHostConsole::Exec(TEXT("host.test.readonly 5")));
	EXPECT_EQ(ReadOnly->GetInt(), 1);
}
