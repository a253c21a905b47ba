// Shared set-up of the companion-library binding tests. Each test program binds one build of the
// library (full, partial, failing or absent): the binding loads once per process, so the program
// mounts its plug-in folder and performs the first load before any test, keeping what it logged.

#pragma once

#include "CoreMinimal.h"
#include "Host/HostLogCapture.h"

namespace OstraLibTest
{
	/** The log lines written by the binding's first load in this process. */
	const TArray<FHostLogEntry>& FirstLoadLog();

	/** The library path the binding looks for, as the test expects it. */
	FString ExpectedLibraryPath();

	/** Makes the platform's random generator fail (true) or work (false) for this process. */
	void SetRandomGeneratorFails(bool bFails);

	/** A fresh folder for one test, removed with its contents when it goes. */
	class FScratchDir
	{
	public:
		FScratchDir();
		~FScratchDir();
		const FString& Path() const { return Root; }
		FString File(const TCHAR* Name) const { return Root / Name; }

	private:
		FString Root;
	};

	/** Writes a text file as UTF-8; reads one back. */
	void WriteText(const FString& Path, const char* Text);
	std::string ReadText(const FString& Path);

	/** Writes a small half-float RGBA EXR with a colour gradient. */
	bool WriteTestExr(const FString& Path, int32 Width, int32 Height);

	/** Whether Text is a lowercase version 4 UUID. */
	bool IsUuidV4(const FString& Text);
} // namespace OstraLibTest
