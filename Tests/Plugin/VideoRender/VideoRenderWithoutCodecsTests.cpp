// An editor without the codec outputs' plug-ins: a clip that cannot be encoded fails with the reason
// instead of being reported as rendered.

#include "VideoRenderTestSupport.h"

#include "HAL/FileManager.h"

using namespace OstraVideoRenderTest;

TEST_F(VideoRenderTest, ACodecWhoseOutputDoesNotLoadFailsEachCutWithTheReason)
{
	const struct
	{
		EOstraVideoCodec Codec;
		const TCHAR* Reason;
	} Cases[] = {
	    {EOstraVideoCodec::H264_MP4, TEXT("Cannot render 'Cam_Close' (cut 1): The H.264 (MP4) output could not be "
	                                      "loaded: enable its plug-in in the editor, or choose another codec.")},
	    {EOstraVideoCodec::ProRes_MOV, TEXT("Cannot render 'Cam_Close' (cut 1): The ProRes (MOV) output could not be "
	                                        "loaded: enable its plug-in in the editor, or choose another codec.")},
	};
	for (const auto& Case : Cases)
	{
		Record = FChainRecord();
		Statuses.Empty();
		FString Error;
		ASSERT_TRUE(Render({Cuts[1]}, SmallSettings(Case.Codec), {}, Error));
		ASSERT_EQ(Record.Finished.Num(), 1);
		EXPECT_EQ(Record.Events, (TArray<FString>{TEXT("finish 1 2")}));
		EXPECT_FALSE(IFileManager::Get().FileExists(*Record.Finished[0].OutputFilePath));
		EXPECT_EQ(Statuses, (TArray<FString>{Case.Reason}));
	}
}
