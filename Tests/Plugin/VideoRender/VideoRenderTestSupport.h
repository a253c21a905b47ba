// Shared fixture of the video render tests: a project of its own with the sample level opened and saved,
// its sequence and cuts, and what a chain of cut renders reported.

#pragma once

#include "CoreMinimal.h"
#include "Video/Rendering/OstraVideoRenderManager.h"

#include <gtest/gtest.h>

class ULevelSequence;

namespace OstraVideoRenderTest
{
	/** What one chain reported, in order ("exec 0", "start 0", "finish 0 1", ...). */
	struct FChainRecord
	{
		TArray<FString> Events;
		TArray<FOstraVideoClipJob> Finished;
		TArray<UMoviePipelineExecutorBase*> Executors;
		/** The loop frame of each report, to tell one tick from the next. */
		TArray<uint64> Frames;
	};

	class VideoRenderTest : public ::testing::Test
	{
	protected:
		void SetUp() override;
		void TearDown() override;

		/** Renders Cuts with the record's callbacks; the start's result. */
		bool Render(const TArray<FOstraCutInfo>& Cuts, const FOstraVideoSettings& Settings,
		            const TMap<int32, int32>& Versions, FString& OutError,
		            TSharedPtr<FOstraVideoRenderStop> Stop = nullptr);
		/** Pumps until Count cuts have finished (or a minute passed). */
		bool WaitForFinished(int32 Count);
		/** Small, light settings: 64 × 36 H.264 at the sequence's own 24 fps. */
		static FOstraVideoSettings SmallSettings(EOstraVideoCodec Codec = EOstraVideoCodec::H264_MP4);

		FString Root;
		FString OutputFolder;
		ULevelSequence* Sequence = nullptr;
		/** The sample's cuts: Cam_Wide [0, 48), Cam_Close [48, 72), Cam_High [72, 108). */
		TArray<FOstraCutInfo> Cuts;
		FChainRecord Record;
		/** Status lines broadcast meanwhile. */
		TArray<FString> Statuses;
	};

	/** ffprobe's view of a clip's first video stream. */
	struct FClipFacts
	{
		FString Codec;
		int32 Width = 0;
		int32 Height = 0;
		FString FrameRate;
		int32 Frames = 0;
	};
	FClipFacts ProbeClip(const FString& Path);
} // namespace OstraVideoRenderTest
