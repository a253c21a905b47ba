// The video flow's cut stills: after a run's clips rendered, one still of each rendered cut, announced
// for the preview and stored as a JPEG beside the clip in its version folder, before the uploads start.

#include "Core/OstraSafePaths.h"
#include "Editor.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "LevelSequence.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Video/Rendering/OstraVideoRenderManager.h"
#include "Video/Types/OstraVideoResumeFile.h"

namespace
{
	/** Re-encodes a PNG as a JPEG of the same size at quality 85. */
	bool ConvertPngToJpeg(const FString& SourcePng, const FString& DestinationJpeg)
	{
		TArray<uint8> Png;
		if (!FFileHelper::LoadFileToArray(Png, *SourcePng))
		{
			return false;
		}
		IImageWrapperModule& Wrappers = FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
		const TSharedPtr<IImageWrapper> PngWrapper = Wrappers.CreateImageWrapper(EImageFormat::PNG);
		const TSharedPtr<IImageWrapper> JpegWrapper = Wrappers.CreateImageWrapper(EImageFormat::JPEG);
		if (!PngWrapper.IsValid() || !JpegWrapper.IsValid() || !PngWrapper->SetCompressed(Png.GetData(), Png.Num()))
		{
			return false;
		}
		TArray64<uint8> Pixels;
		if (!PngWrapper->GetRaw(ERGBFormat::BGRA, 8, Pixels) ||
		    !JpegWrapper->SetRaw(Pixels.GetData(), Pixels.Num(), int32(PngWrapper->GetWidth()),
		                         int32(PngWrapper->GetHeight()), ERGBFormat::BGRA, 8))
		{
			return false;
		}
		const TArray64<uint8> Jpeg = JpegWrapper->GetCompressed(85);
		return !Jpeg.IsEmpty() && FFileHelper::SaveArrayToFile(Jpeg, *DestinationJpeg);
	}
} // namespace

void FOstraVideoFlow::StartThumbnailRenders(int32 SequenceIndex)
{
	if (!Sequences.IsValidIndex(SequenceIndex))
	{
		return;
	}
	const FString& AssetPath = Sequences[SequenceIndex].AssetPath;
	const TSharedRef<TArray<int32>> CutIndices = MakeShared<TArray<int32>>();
	for (const FOstraVideoClipJob& Job : ClipJobs)
	{
		if (Job.Status == 1 && Job.SequenceAssetPath.Equals(AssetPath, ESearchCase::IgnoreCase))
		{
			CutIndices->Add(Job.CutIndex);
		}
	}
	if (CutIndices->IsEmpty())
	{
		FinalizeSequenceVersion(SequenceIndex);
		return;
	}
	ProcessNextThumbnail(SequenceIndex, CutIndices, 0);
}

void FOstraVideoFlow::ProcessNextThumbnail(int32 SequenceIndex, const TSharedRef<TArray<int32>>& CutIndices,
                                           int32 Position)
{
	if (!Sequences.IsValidIndex(SequenceIndex))
	{
		return;
	}
	if (Position >= CutIndices->Num())
	{
		FinalizeSequenceVersion(SequenceIndex);
		return;
	}
	if (!GEditor)
	{
		return;
	}
	const TWeakPtr<FOstraVideoFlow> WeakFlow = AsShared();
	GEditor->GetTimerManager()->SetTimerForNextTick(
	    [WeakFlow, SequenceIndex, CutIndices, Position]
	    {
		    if (const TSharedPtr<FOstraVideoFlow> Flow = WeakFlow.Pin())
		    {
			    Flow->RenderThumbnailAt(SequenceIndex, CutIndices, Position);
		    }
	    });
}

void FOstraVideoFlow::RenderThumbnailAt(int32 SequenceIndex, const TSharedRef<TArray<int32>>& CutIndices,
                                        int32 Position)
{
	if (!Sequences.IsValidIndex(SequenceIndex))
	{
		return;
	}
	const FOstraSequenceInfo& Sequence = Sequences[SequenceIndex];
	const int32 JobIndex = FindJobIndex(Sequence.AssetPath, (*CutIndices)[Position]);
	if (JobIndex == INDEX_NONE)
	{
		ProcessNextThumbnail(SequenceIndex, CutIndices, Position + 1);
		return;
	}
	ULevelSequence* LevelSequence = LoadObject<ULevelSequence>(nullptr, *Sequence.AssetPath);
	const FString OutputDir = FOstraVideoResumeFile::GetSequenceOutputDir(Sequence.DisplayName);
	const FOstraVideoClipJob Job = ClipJobs[JobIndex];
	const TWeakPtr<FOstraVideoFlow> WeakFlow = AsShared();
	FString Error;
	const bool bStarted = FOstraVideoRenderManager::RenderThumbnail(
	    LevelSequence, Job.StartFrame, Job.EndFrame, Job.CutIndex, OutputDir, Error,
	    [WeakFlow, SequenceIndex, CutIndices, Position, Job](bool bSuccess, const FString& PngPath)
	    {
		    const TSharedPtr<FOstraVideoFlow> Flow = WeakFlow.Pin();
		    if (!Flow.IsValid())
		    {
			    return;
		    }
		    if (bSuccess && !PngPath.IsEmpty())
		    {
			    Flow->OnCutThumbnail.Broadcast(Job.CutIndex, PngPath);
			    Flow->StageThumbnail(Job, PngPath);
		    }
		    Flow->ProcessNextThumbnail(SequenceIndex, CutIndices, Position + 1);
	    });
	// A still that cannot be made never holds the run up: the clip goes without one.
	if (!bStarted)
	{
		ProcessNextThumbnail(SequenceIndex, CutIndices, Position + 1);
	}
}

void FOstraVideoFlow::StageThumbnail(const FOstraVideoClipJob& Job, const FString& PngPath)
{
	const int32 JobIndex = FindJobIndex(Job.SequenceAssetPath, Job.CutIndex);
	if (JobIndex == INDEX_NONE)
	{
		return;
	}
	FOstraVideoClipJob& Stored = ClipJobs[JobIndex];
	// Not staged, or already handed to its upload: there is no version folder to store into.
	if (Stored.VersionDir.IsEmpty() || Stored.ContentHash.IsEmpty())
	{
		return;
	}
	// The hash names a file in the version folder, so it must be one plain name.
	if (!FOstraSafePaths::IsStrictId(Stored.ContentHash))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: the clip hash '%s' cannot name a thumbnail file."), *Stored.ContentHash);
		return;
	}
	const FString FileName = Stored.ContentHash + TEXT("_thumb.jpg");
	if (ConvertPngToJpeg(PngPath, FPaths::Combine(Stored.VersionDir, FileName)))
	{
		Stored.ThumbnailFile = FileName;
	}
}
