// Host's editor session: GEditor, its world context and the editor subsystems' lifecycle.

#include "EditorTestSubsystems.h"

#include "Editor.h"
#include "Engine/World.h"
#include "Host/HostEditor.h"
#include "Host/HostLoop.h"
#include "TimerManager.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <gtest/gtest.h>

// The journal and the skip switch are statics shared by every test, so each test starts from a
// shut-down editor with both reset, and shuts down again afterwards.
class FHostEditorTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FHostEditor::Shutdown();
		FEditorTestJournal::Get().Empty();
		FEditorTestJournal::AllowSkipped() = false;
	}
	void TearDown() override { FHostEditor::Shutdown(); }

	// Builds a TArray<FString> from literals so a whole journal can be compared in one EXPECT_EQ.
	static TArray<FString> Lines(std::initializer_list<const TCHAR*> Texts)
	{
		TArray<FString> Out;
		for (const TCHAR* Text : Texts)
		{
			Out.Add(Text);
		}
		return Out;
	}
};

TEST_F(FHostEditorTest, StartMakesTheEditorItsWorldAndEveryConcreteSubsystem)
{
	UEditorEngine* Editor = FHostEditor::Start();
	ASSERT_NE(Editor, nullptr);
	EXPECT_EQ(GEditor, Editor);
	// One object serves as both GEditor and GEngine.
	EXPECT_EQ(GEngine, Editor);
	EXPECT_TRUE(FHostEditor::IsRunning());
	UWorld* World = GEditor->GetEditorWorldContext().World();
	ASSERT_NE(World, nullptr);
	EXPECT_EQ(World->GetWorld(), World);

	UFirstTestSubsystem* First = GEditor->GetEditorSubsystem<UFirstTestSubsystem>();
	USecondTestSubsystem* Second = GEditor->GetEditorSubsystem<USecondTestSubsystem>();
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(First->GetOuter(), Editor);
	// The abstract class is never created, and the skipped one is absent because SetUp turned
	// AllowSkipped off.
	EXPECT_EQ(GEditor->GetEditorSubsystem<UAbstractTestSubsystem>(), nullptr);
	EXPECT_EQ(GEditor->GetEditorSubsystem<USkippedTestSubsystem>(), nullptr);
	// The class-based lookup returns the same instance as the templated one.
	EXPECT_EQ(GEditor->GetEditorSubsystemBase(USecondTestSubsystem::StaticClass()), Second);

	// Each Initialize ran once; the dependency was ready before First went on.
	EXPECT_EQ(FEditorTestJournal::Get(),
	          Lines({TEXT("Begin Initialize First"), TEXT("Initialize Second"), TEXT("End Initialize First")}));
	EXPECT_EQ(First->Dependency, Second);
	EXPECT_TRUE(First->bSawEditor);
	EXPECT_TRUE(First->bSawWorld);
}

TEST_F(FHostEditorTest, ShutdownDeinitializesInReverseAndDestroysEverything)
{
	FHostEditor::Start();
	// Weak pointers let the test check for destruction after Shutdown without keeping the objects
	// alive.
	TWeakObjectPtr<UFirstTestSubsystem> First = GEditor->GetEditorSubsystem<UFirstTestSubsystem>();
	TWeakObjectPtr<UWorld> World = GEditor->GetEditorWorldContext().World();
	TWeakObjectPtr<UEditorEngine> Editor = GEditor;
	// Emptied so that only the lines written by Shutdown remain.
	FEditorTestJournal::Get().Empty();

	FHostEditor::Shutdown();
	// Deinitialization runs in reverse: First, the dependent, comes before its dependency Second.
	// Second's destructor also runs inside Shutdown.
	EXPECT_EQ(FEditorTestJournal::Get(),
	          Lines({TEXT("Deinitialize First"), TEXT("Deinitialize Second"), TEXT("Destroy Second")}));
	EXPECT_EQ(GEditor, nullptr);
	EXPECT_EQ(GEngine, nullptr);
	EXPECT_FALSE(FHostEditor::IsRunning());
	EXPECT_FALSE(First.IsValid());
	EXPECT_FALSE(World.IsValid());
	EXPECT_FALSE(Editor.IsValid());

	// Calling Shutdown again adds no journal lines.
	FHostEditor::Shutdown(); // nothing left to shut down
	EXPECT_EQ(FEditorTestJournal::Get().Num(), 3);
}

TEST_F(FHostEditorTest, ShouldCreateSubsystemDecidesEachStart)
{
	FEditorTestJournal::AllowSkipped() = true;
	FHostEditor::Start();
	EXPECT_NE(GEditor->GetEditorSubsystem<USkippedTestSubsystem>(), nullptr);
	EXPECT_TRUE(FEditorTestJournal::Get().Contains(TEXT("Initialize Skipped")));

	FEditorTestJournal::AllowSkipped() = false;
	// Start runs again and asks ShouldCreateSubsystem afresh, so the switch's new value decides
	// whether the subsystem is created.
	FHostEditor::Start();
	EXPECT_EQ(GEditor->GetEditorSubsystem<USkippedTestSubsystem>(), nullptr);
}

TEST_F(FHostEditorTest, StartingAgainReplacesTheRunningEditor)
{
	FHostEditor::Start();
	TWeakObjectPtr<USecondTestSubsystem> OldSecond = GEditor->GetEditorSubsystem<USecondTestSubsystem>();
	FEditorTestJournal::Get().Empty();

	// The old editor's deinitialize and destroy lines all come before the new editor's initialize
	// lines.
	FHostEditor::Start();
	EXPECT_FALSE(OldSecond.IsValid());
	EXPECT_EQ(FEditorTestJournal::Get(),
	          Lines({TEXT("Deinitialize First"), TEXT("Deinitialize Second"), TEXT("Destroy Second"),
	                 TEXT("Begin Initialize First"), TEXT("Initialize Second"), TEXT("End Initialize First")}));
	EXPECT_NE(GEditor->GetEditorSubsystem<USecondTestSubsystem>(), nullptr);
}

TEST_F(FHostEditorTest, WithoutAnEditorGEditorStaysNull)
{
	FHostEditor::Start();
	// StartWithoutEditor shuts down the running editor, which is why First's deinitialize line
	// appears.
	FHostEditor::StartWithoutEditor();
	EXPECT_EQ(GEditor, nullptr);
	EXPECT_EQ(GEngine, nullptr);
	EXPECT_TRUE(FEditorTestJournal::Get().Contains(TEXT("Deinitialize First")));
}

TEST_F(FHostEditorTest, NextTickTimersRunOnceAtTheNextPumpUnlessClearedOrTheEditorIsGone)
{
	FHostEditor::Start();
	TArray<FString> Ran;
	// Held as a shared reference so the outer lambda can capture a copy and schedule from inside a
	// running timer.
	const TSharedRef<FTimerManager> Timers = GEditor->GetTimerManager();
	Timers->SetTimerForNextTick([&Ran] { Ran.Add(TEXT("first")); });
	FTimerHandle Cleared = Timers->SetTimerForNextTick([&Ran] { Ran.Add(TEXT("cleared")); });
	// A timer set by a running timer waits for the tick after.
	Timers->SetTimerForNextTick(
	    [&Ran, Timers]
	    {
		    Ran.Add(TEXT("outer"));
		    Timers->SetTimerForNextTick([&Ran] { Ran.Add(TEXT("inner")); });
	    });
	EXPECT_TRUE(Timers->TimerExists(Cleared));
	// Clearing a timer also invalidates its handle.
	Timers->ClearTimer(Cleared);
	EXPECT_FALSE(Cleared.IsValid());
	EXPECT_TRUE(Ran.IsEmpty());

	// The first pump runs "first" and "outer" in the order they were set. "cleared" never runs,
	// and "inner" waits.
	FHostLoop::Pump();
	EXPECT_EQ(Ran, Lines({TEXT("first"), TEXT("outer")}));
	FHostLoop::Pump();
	// Two more pumps run "inner" exactly once.
	FHostLoop::Pump();
	EXPECT_EQ(Ran, Lines({TEXT("first"), TEXT("outer"), TEXT("inner")}));

	// Work scheduled by an editor that shuts down before the tick never runs.
	GEditor->GetTimerManager()->SetTimerForNextTick([&Ran] { Ran.Add(TEXT("after shutdown")); });
	// Shutting down drops the pending timer, so the next pump runs nothing.
	FHostEditor::Shutdown();
	FHostLoop::Pump();
	EXPECT_EQ(Ran.Num(), 3);
}
