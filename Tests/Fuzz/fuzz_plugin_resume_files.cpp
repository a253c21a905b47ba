// The export-state and video resume file readers on arbitrary bytes, each read as the capture and video tabs
// read it: from its file in the project's Saved folder, with a clip of the sequence on disk to resume.

#include "Capture/Types/OstraExportState.h"
#include "HAL/FileManager.h"
#include "Host/HostProject.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Video/Types/OstraVideoResumeFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{
	const TCHAR* const SequencePath = TEXT("/Game/Cinematics/SEQ_Lobby.SEQ_Lobby");

	FString ProjectRoot()
	{
		return FString::Printf(TEXT("/tmp/ostra_fuzz_resume_%d"), int(getpid()));
	}

	/** A project of this process's own, with one rendered clip in the sequence's output folder. */
	FString MakeProject()
	{
		FHostProject::SetProjectDir(FPaths::Combine(ProjectRoot(), TEXT("Project")));
		std::atexit([] { IFileManager::Get().DeleteDirectory(*ProjectRoot(), false, true); });
		const FString OutputDir = FOstraVideoResumeFile::GetSequenceOutputDir(TEXT("SEQ_Lobby"));
		IFileManager::Get().MakeDirectory(*OutputDir, true);
		FFileHelper::SaveStringToFile(TEXT("clip"), *FPaths::Combine(OutputDir, TEXT("Cut1.mp4")));
		return OutputDir;
	}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const FString OutputDir = MakeProject();
	const TArray<uint8> Bytes(Data, int32(Size));

	FFileHelper::SaveArrayToFile(Bytes, *GetExportStatePath(TEXT("a1")));
	FOstraExportState State;
	FString Stage;
	if (LoadExportState(TEXT("a1"), State, Stage))
	{
		for (const FOstraExportMarker& Marker : State.Markers)
		{
			Marker.ToUploadData();
		}
	}

	FFileHelper::SaveArrayToFile(Bytes, *FOstraVideoResumeFile::GetPath(SequencePath));
	TArray<FOstraVideoClipJob> Jobs;
	FOstraVideoResumeFile::LoadPending(SequencePath, OutputDir, Jobs);
	FOstraVideoResumeFile::MarkUploaded(SequencePath, {0, 1});
	return 0;
}
