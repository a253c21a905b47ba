#include "Core/OstraTypes.h"
#include "Capture/Types/OstraRenderTypes.h"
#include "Video/Types/OstraVideoTypes.h"
#include "Core/OstraUploadGrant.h"
#include "Core/OstraVersionUpload.h"
#include "Video/Types/OstraVideoClipJob.h"

#include <gtest/gtest.h>

namespace
{
	TEST(OstraRecords, DefaultNoteIsEmptyOnVersionOne)
	{
		const FOstraNote Note;
		for (const FString* Text : {&Note.Id, &Note.Name, &Note.NoteType, &Note.Status, &Note.UserId, &Note.AssigneeId,
		                            &Note.AssetId, &Note.DateCreated, &Note.DateModified, &Note.AuthorName,
		                            &Note.RawJson, &Note.NodeId, &Note.SceneObjectName})
		{
			EXPECT_TRUE(Text->IsEmpty());
		}
		EXPECT_FALSE(Note.bHasPosition || Note.bHasDirection || Note.bIsModelNote || Note.bIsImageNote ||
		             Note.bIsLegacy);
		for (float Value : {Note.PosX, Note.PosY, Note.PosZ, Note.DirX, Note.DirY, Note.DirZ})
		{
			EXPECT_EQ(Value, 0.0f);
		}
		EXPECT_EQ(Note.SceneObjectHash, 0);
		EXPECT_EQ(Note.Replies.Num(), 0);
		EXPECT_EQ(Note.AssetVersion, 1);
		EXPECT_EQ(Note.AssetLatestVersion, 0);
		EXPECT_EQ(Note.StrokeCount, 0);
	}

	TEST(OstraRecords, AssetVersionNumbersFollowLatestVersion)
	{
		FOstraAsset Asset;
		EXPECT_TRUE(Asset.IsFirstExport());
		EXPECT_EQ(Asset.GetNextVersion(), 1);
		EXPECT_EQ(Asset.GetNextVideoVersion(), 1);

		Asset.LatestVersion = 4;
		EXPECT_FALSE(Asset.IsFirstExport());
		EXPECT_EQ(Asset.GetCurrentVersion(), 4);
		EXPECT_EQ(Asset.GetVersionCount(), 4);
		EXPECT_EQ(Asset.GetNextVersion(), 5);
		EXPECT_EQ(Asset.GetNextVideoVersion(), 5);
	}

	TEST(OstraRecords, CredentialsNeedServerAndSession)
	{
		struct FCase
		{
			const TCHAR* Server;
			const TCHAR* Session;
			bool bValid;
		};
		const FCase Cases[] = {
		    {TEXT(""), TEXT(""), false},
		    {TEXT("https://review.ostra.example"), TEXT(""), false},
		    {TEXT(""), TEXT("s-1"), false},
		    {TEXT("https://review.ostra.example"), TEXT("s-1"), true},
		};
		for (const FCase& Case : Cases)
		{
			FOstraCredentials Credentials;
			Credentials.ServerUrl = Case.Server;
			Credentials.SessionId = Case.Session;
			EXPECT_EQ(Credentials.IsValid(), Case.bValid)
			    << TCHAR_TO_UTF8(Case.Server) << " / " << TCHAR_TO_UTF8(Case.Session);
		}
	}

	TEST(OstraRecords, CopiedNoteOwnsItsReplies)
	{
		FOstraNote First;
		FOstraComment Reply;
		Reply.Body = TEXT("first");
		First.Replies.Add(Reply);

		FOstraNote Second = First;
		Second.Replies[0].Body = TEXT("changed");
		EXPECT_EQ(First.Replies[0].Body, FString(TEXT("first")));
	}

	TEST(OstraRecords, StyleAndCaptureAndVideoDefaults)
	{
		const FOstraNoteMarkerStyle Style;
		EXPECT_EQ(Style.IconScale, 1.0f);
		EXPECT_EQ(Style.TextScale, 1.2f);
		EXPECT_EQ(Style.TextOffsetCm, 19.0f);
		EXPECT_EQ(Style.TextSideOffsetCm, 15.0f);

		const FOstraRenderSettings Render;
		EXPECT_EQ(Render.Resolution, EOstraRenderResolution::Res_4K);
		EXPECT_EQ(Render.ExposureBias, 0.0f);

		const FOstraVideoSettings Video;
		EXPECT_EQ(Video.Resolution, FIntPoint(1920, 1080));
		EXPECT_EQ(Video.FrameRate, 30);
		EXPECT_EQ(Video.Codec, EOstraVideoCodec::H264_MP4);
		EXPECT_EQ(Video.QualityBitrateMbps, 20);
		EXPECT_EQ(Video.OutputNameTemplate, FString(TEXT("{seq}_{cut}_v{version}")));
		EXPECT_EQ(Video.SplitMode, EOstraVideoSplitMode::OneFilePerCut);
		EXPECT_TRUE(Video.bUploadOnFinish);

		EXPECT_TRUE(FOstraCutInfo().bSelected);
		const FOstraSequenceInfo Sequence;
		EXPECT_EQ(Sequence.Fps, 30.0f);
		EXPECT_EQ(Sequence.Cuts.Num(), 0);
		EXPECT_EQ(FOstraVideoClipJob().Status, 0);
	}

	TEST(OstraRecords, EnumeratorValuesAreFixed)
	{
		EXPECT_EQ(static_cast<int>(EOstraRenderResolution::Res_2K), 0);
		EXPECT_EQ(static_cast<int>(EOstraRenderResolution::Res_4K), 1);
		EXPECT_EQ(static_cast<int>(EOstraRenderResolution::Res_8K), 2);
		EXPECT_EQ(static_cast<int>(EOstraExportFormat::Jpg), 0);
		EXPECT_EQ(static_cast<int>(EOstraExportFormat::Exr), 1);
		EXPECT_EQ(static_cast<int>(EOstraExportFormat::Ktx2), 2);
		EXPECT_EQ(static_cast<int>(EOstraVideoCodec::H264_MP4), 0);
		EXPECT_EQ(static_cast<int>(EOstraVideoCodec::PNG_Sequence), 3);
		EXPECT_EQ(static_cast<int>(EOstraVideoSplitMode::OneFilePerCut), 0);
		EXPECT_EQ(static_cast<int>(EOstraVideoSplitMode::SingleFileAllCuts), 1);
	}

	TEST(OstraRecords, DefaultGrantHasAlwaysExpired)
	{
		FOstraUploadGrant Grant;
		EXPECT_TRUE(Grant.HasExpired(FDateTime::UtcNow()));
		EXPECT_TRUE(Grant.HasExpired(FDateTime()));

		Grant.ExpiresAt = FDateTime(2030, 1, 1);
		EXPECT_FALSE(Grant.HasExpired(FDateTime(2029, 12, 31)));
		EXPECT_TRUE(Grant.HasExpired(FDateTime(2030, 1, 1)));
	}

	TEST(OstraRecords, RetryDelayGrowsTwoSecondsPerAttempt)
	{
		EXPECT_EQ(FOstraVersionUpload::RetryDelaySeconds(0), 0.0f);
		EXPECT_EQ(FOstraVersionUpload::RetryDelaySeconds(1), 2.0f);
		EXPECT_EQ(FOstraVersionUpload::RetryDelaySeconds(2), 4.0f);
	}
} // namespace
