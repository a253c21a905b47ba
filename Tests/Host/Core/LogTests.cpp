/*
 * Drives UE_LOG through FHostLogCapture, which records each line that is emitted with its
 * category, verbosity and message, while the line is also written to stderr. The categories differ
 * in default level: LogOstraTestRender is at Log, LogOstraTestQuiet at Warning, and
 * LogOstraTestCompiledOut has Warning as its compile-time ceiling. Tests check suppression, lazy
 * evaluation of arguments, nested captures fed from several threads, and how Fatal, check and
 * ensure behave.
 */
#include "CoreMinimal.h"
#include "Host/HostLogCapture.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

// The EXTERN declaration plus DEFINE gives a category visible beyond this file, unlike the two
// STATIC ones.
DECLARE_LOG_CATEGORY_EXTERN(LogOstraTestRender, Log, All);
DEFINE_LOG_CATEGORY(LogOstraTestRender);
DEFINE_LOG_CATEGORY_STATIC(LogOstraTestQuiet, Warning, All);
DEFINE_LOG_CATEGORY_STATIC(LogOstraTestCompiledOut, Log, Warning);

namespace
{
	TEST(LogTest, CaptureRecordsCategoryVerbosityAndText)
	{
		FHostLogCapture Capture;
		UE_LOG(LogTemp, Log, TEXT("Ostra: %s"), TEXT("Signed in"));
		UE_LOG(LogOstraTestRender, Warning, TEXT("tile %d → %s"), 3, TEXT("skipped — empty"));
		UE_LOG(LogOstraTestRender, Error, TEXT("failed"));

		const TArray<FHostLogEntry> Entries = Capture.GetEntries();
		ASSERT_EQ(Entries.Num(), 3);
		EXPECT_EQ(std::wstring(*Entries[1].Category), L"LogOstraTestRender");
		EXPECT_EQ(Entries[1].Verbosity, ELogVerbosity::Warning);
		EXPECT_EQ(std::wstring(*Entries[1].Message), L"tile 3 → skipped — empty");
		EXPECT_EQ(Capture.Count(TEXT("LogOstraTestRender"), ELogVerbosity::Warning), 1);
		// A null category counts entries from every category.
		EXPECT_EQ(Capture.Count(nullptr, ELogVerbosity::Error), 1);
		EXPECT_TRUE(Capture.HasMessage(TEXT("Ostra: Signed in")));

		const TArray<FString> Lines = Capture.GetLines();
		// Lines at Log verbosity omit the verbosity word, while Warning and Error lines include
		// it.
		EXPECT_EQ(std::wstring(*Lines[0]), L"LogTemp: Ostra: Signed in") << "Log lines carry no verbosity word";
		EXPECT_EQ(std::wstring(*Lines[2]), L"LogOstraTestRender: Error: failed");
	}

	TEST(LogTest, VerbosityBelowTheCategoryLevelIsSuppressed)
	{
		FHostLogCapture Capture;
		UE_LOG(LogOstraTestRender, Verbose, TEXT("hidden %d"), 1);
		UE_LOG(LogOstraTestRender, VeryVerbose, TEXT("hidden"));
		UE_LOG(LogOstraTestQuiet, Log, TEXT("hidden"));
		UE_LOG(LogOstraTestQuiet, Display, TEXT("hidden"));
		UE_LOG(LogOstraTestQuiet, Warning, TEXT("shown"));
		// Log is above this category's compile-time ceiling of Warning, so the line is removed
		// even though the category's default level is Log.
		UE_LOG(LogOstraTestCompiledOut, Log, TEXT("compiled out"));
		EXPECT_EQ(Capture.Count(), 1);
		EXPECT_TRUE(Capture.HasMessage(TEXT("shown")));

		LogOstraTestRender.SetVerbosity(ELogVerbosity::Verbose);
		UE_LOG(LogOstraTestRender, Verbose, TEXT("now shown"));
		UE_LOG(LogOstraTestRender, VeryVerbose, TEXT("still hidden"));
		// ResetToDefault returns the category to Log, so the two captured lines are "shown" and
		// "now shown".
		LogOstraTestRender.ResetToDefault();
		UE_LOG(LogOstraTestRender, Verbose, TEXT("hidden again"));
		EXPECT_EQ(Capture.Count(), 2);
		EXPECT_TRUE(Capture.HasMessage(TEXT("now shown")));
	}

	TEST(LogTest, FormatArgumentsAreNotEvaluatedWhenSuppressed)
	{
		int32 Evaluations = 0;
		auto Count = [&Evaluations]() { return ++Evaluations; };
		// The argument Count() inside a suppressed UE_LOG must never run.
		UE_LOG(LogOstraTestRender, Verbose, TEXT("%d"), Count());
		EXPECT_EQ(Evaluations, 0);
	}

	TEST(LogTest, StderrLinesAreUtf8)
	{
		testing::internal::CaptureStderr();
		UE_LOG(LogOstraTestRender, Warning, TEXT("a → b"));
		UE_LOG(LogTemp, Log, TEXT("plain é"));
		const std::string Output = testing::internal::GetCapturedStderr();
		// The expected bytes are the UTF-8 forms of the arrow and of é, and each line ends with a
		// newline.
		EXPECT_EQ(Output, "LogOstraTestRender: Warning: a \xE2\x86\x92 b\nLogTemp: plain \xC3\xA9\n");
	}

	TEST(LogTest, CapturesAreIndependentAndThreadSafe)
	{
		FHostLogCapture Outer;
		{
			FHostLogCapture Inner;
			std::vector<std::thread> Threads;
			for (int32 Thread = 0; Thread < 4; ++Thread)
				Threads.emplace_back(
				    [Thread]()
				    {
					    for (int32 Index = 0; Index < 50; ++Index)
						    UE_LOG(LogOstraTestRender, Log, TEXT("thread %d line %d"), Thread, Index);
				    });
			FHostLogCapture::SetEchoToStderr(false);
			for (std::thread& Thread : Threads)
				Thread.join();
			FHostLogCapture::SetEchoToStderr(true);
			// 4 threads × 50 lines = 200 lines, all recorded by the capture.
			EXPECT_EQ(Inner.Count(), 200);
		}
		UE_LOG(LogTemp, Log, TEXT("after inner"));
		// Outer saw the 200 thread lines plus "after inner", so captures nest and each receives
		// every line while it exists.
		EXPECT_EQ(Outer.Count(), 201);
	}

	TEST(LogDeathTest, FatalAndCheckAbortWithTheirMessage)
	{
		EXPECT_DEATH(UE_LOG(LogTemp, Fatal, TEXT("fatal %d"), 7), "LogTemp: Fatal: fatal 7");
		// The pattern escapes '+' because death-test messages are matched as regular expressions.
		EXPECT_DEATH(check(1 + 1 == 3), "1 \\+ 1 == 3");
		EXPECT_DEATH(checkf(false, TEXT("bad size %d"), 15), "bad size 15");
		EXPECT_DEATH(checkNoEntry(), "should never be called");
	}

	TEST(LogTest, EnsureReportsAndContinues)
	{
		int32 Failures = 0;
		// ensure returns its condition and does not abort, so all three failures are counted.
		for (int32 Index = 0; Index < 3; ++Index)
			if (!ensure(Index > 5))
				++Failures;
		EXPECT_EQ(Failures, 3);
		EXPECT_TRUE(ensure(true));
	}
} // namespace
