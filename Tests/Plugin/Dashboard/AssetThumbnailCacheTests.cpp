// The asset thumbnail cache: one download per asset id, brushes by id, failures retried, resets.

#include "DashboardTestSupport.h"
#include "Projects/OstraAssetThumbnailCache.h"
#include "Slate/DeferredCleanupSlateBrush.h"

using namespace OstraDashboardTest;

namespace
{
	class FThumbnailCacheTest : public DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			StartSignedIn();
			First = FHostHttp::GetNumRecordedRequests();
		}

		/** The thumbnail downloads sent since the test began. */
		TArray<FHostHttpRecordedRequest> Downloads() const
		{
			TArray<FHostHttpRecordedRequest> All = FHostHttp::GetRecordedRequests();
			TArray<FHostHttpRecordedRequest> Result;
			for (int32 Index = First; Index < All.Num(); ++Index)
			{
				Result.Add(All[Index]);
			}
			return Result;
		}

		/** Answers the download with this index (counted from the test's first) and pumps its completion. */
		static void AnswerDownload(int32 Index, const FHostHttpScriptedReply& Reply)
		{
			const uint64 Before = FHostHttp::GetNumCompleted();
			ASSERT_TRUE(FHostHttp::Reply(Index, Reply));
			ASSERT_TRUE(FHostHttp::PumpUntilCompleted(Before + 1));
		}

		static FHostHttpScriptedReply Png(const FColor& Colour)
		{
			return FHostHttpScriptedReply::Bytes(200, MakePng(4, 2, Colour), TEXT("image/png"));
		}

		int32 First = 0;
	};

	TEST_F(FThumbnailCacheTest, OneDownloadPerIdIgnoringCase)
	{
		FOstraAssetThumbnailCache Cache(Subsystem);
		const TArray<FOstraAsset> Assets = {
		    MakeAsset(TEXT("a1"), TEXT("A"), TEXT("environment"), 1, FString(), TEXT("o/p/a1/t.png")),
		    MakeAsset(TEXT("A1"), TEXT("A again"), TEXT("environment"), 1, FString(), TEXT("o/p/a1/t.png")),
		    MakeAsset(TEXT("a2"), TEXT("B"), TEXT("environment"), 1, FString(), TEXT("o/p/a2/t.png"))};
		Cache.EnsureFetched(Assets);
		Cache.EnsureFetched(Assets);
		ASSERT_EQ(Downloads().Num(), 2);
		EXPECT_FALSE(Cache.GetBrush(TEXT("a1")).IsValid());

		AnswerDownload(First, Png(FColor::Red));
		AnswerDownload(First + 1, Png(FColor::Blue));
		const TSharedPtr<FDeferredCleanupSlateBrush> Brush = Cache.GetBrush(TEXT("a1"));
		ASSERT_TRUE(Brush.IsValid());
		EXPECT_EQ(Cache.GetBrush(TEXT("A1")), Brush);
		EXPECT_EQ(Brush->GetSlateBrush()->ImageSize, FVector2D(320, 180));
		EXPECT_TRUE(Cache.GetBrush(TEXT("a2")).IsValid());
		Cache.EnsureFetched(Assets);
		EXPECT_EQ(Downloads().Num(), 2) << "cached ids are not downloaded again";
	}

	TEST_F(FThumbnailCacheTest, NothingIsRequestedWithoutAssetsOrSubsystem)
	{
		FOstraAssetThumbnailCache Cache(Subsystem);
		Cache.EnsureFetched({});
		FOstraAssetThumbnailCache Orphan(nullptr);
		Orphan.EnsureFetched(
		    {MakeAsset(TEXT("a1"), TEXT("A"), TEXT("environment"), 1, FString(), TEXT("o/p/a1/t.png"))});
		EXPECT_EQ(Downloads().Num(), 0);
	}

	TEST_F(FThumbnailCacheTest, FailuresLeaveNoBrushAndAreTriedAgain)
	{
		struct FCase
		{
			const TCHAR* Name;
			FHostHttpScriptedReply Reply;
		};
		const FCase Cases[] = {
		    {TEXT("not found"), FHostHttpScriptedReply::Text(404, TEXT("missing"))},
		    {TEXT("not an image"), FHostHttpScriptedReply::Bytes(200, {1, 2, 3, 4}, TEXT("image/png"))},
		    {TEXT("empty"), FHostHttpScriptedReply::Bytes(200, {}, TEXT("image/png"))},
		    {TEXT("no connection"), FHostHttpScriptedReply::NoReply()},
		};
		FOstraAssetThumbnailCache Cache(Subsystem);
		const TArray<FOstraAsset> Assets = {
		    MakeAsset(TEXT("a1"), TEXT("A"), TEXT("environment"), 1, FString(), TEXT("o/p/a1/t.png"))};
		for (const FCase& Case : Cases)
		{
			const int32 Sent = Downloads().Num();
			Cache.EnsureFetched(Assets);
			ASSERT_EQ(Downloads().Num(), Sent + 1) << Case.Name;
			AnswerDownload(First + Sent, Case.Reply);
			EXPECT_FALSE(Cache.GetBrush(TEXT("a1")).IsValid()) << Case.Name;
		}
	}

	TEST_F(FThumbnailCacheTest, AssetWithoutThumbnailIsAnsweredAtOnce)
	{
		FOstraAssetThumbnailCache Cache(Subsystem);
		const TArray<FOstraAsset> Assets = {MakeAsset(TEXT("a1"), TEXT("A"))};
		Cache.EnsureFetched(Assets);
		Cache.EnsureFetched(Assets);
		EXPECT_EQ(Downloads().Num(), 0);
		EXPECT_FALSE(Cache.GetBrush(TEXT("a1")).IsValid());
	}

	TEST_F(FThumbnailCacheTest, ResetWhileDownloadingRequestsAgainAndTheLastReplyStays)
	{
		FOstraAssetThumbnailCache Cache(Subsystem);
		const TArray<FOstraAsset> Assets = {
		    MakeAsset(TEXT("a1"), TEXT("A"), TEXT("environment"), 1, FString(), TEXT("o/p/a1/t.png"))};
		Cache.EnsureFetched(Assets);
		Cache.Reset();
		Cache.EnsureFetched(Assets);
		ASSERT_EQ(Downloads().Num(), 2);
		AnswerDownload(First + 1, Png(FColor::Red));
		const TSharedPtr<FDeferredCleanupSlateBrush> Newer = Cache.GetBrush(TEXT("a1"));
		ASSERT_TRUE(Newer.IsValid());
		AnswerDownload(First, Png(FColor::Blue));
		ASSERT_TRUE(Cache.GetBrush(TEXT("a1")).IsValid());
		EXPECT_NE(Cache.GetBrush(TEXT("a1")), Newer) << "the reply that completes last replaces the brush";
	}

	TEST_F(FThumbnailCacheTest, CopiesShareBrushesAndResets)
	{
		FOstraAssetThumbnailCache Cache(Subsystem);
		Cache.EnsureFetched(
		    {MakeAsset(TEXT("a1"), TEXT("A"), TEXT("environment"), 1, FString(), TEXT("o/p/a1/t.png"))});
		FOstraAssetThumbnailCache Copy(Cache);
		AnswerDownload(First, Png(FColor::Green));
		EXPECT_TRUE(Copy.GetBrush(TEXT("a1")).IsValid());
		Copy.Reset();
		EXPECT_FALSE(Cache.GetBrush(TEXT("a1")).IsValid());
	}

	TEST_F(FThumbnailCacheTest, ADownloadOutlivingItsCacheCompletesHarmlessly)
	{
		{
			FOstraAssetThumbnailCache Cache(Subsystem);
			Cache.EnsureFetched(
			    {MakeAsset(TEXT("a1"), TEXT("A"), TEXT("environment"), 1, FString(), TEXT("o/p/a1/t.png"))});
		}
		AnswerDownload(First, Png(FColor::Green));
	}
} // namespace
