// The Video tab's cut thumbnails: one still per rendered cut after a run's clips, shown in the preview and
// stored as a JPEG in the clip's version folder before the uploads start; and the service's thumbnails of
// cuts published before.

#include "DashboardTestSupport.h"
#include "Host/HostSampleLevel.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include "Slate/DeferredCleanupSlateBrush.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Video/Widgets/SOstraVideoTab.h"

using namespace OstraDashboardTest;

/** Reaches the tab's run state, as a run leaves it when its clips have rendered. */
struct FOstraVideoTabTestAccess
{
	static TArray<FOstraVideoClipJob>& Jobs(SOstraVideoTab& Tab) { return Tab.GetFlow().ClipJobs; }
	static const TMap<int32, TSharedPtr<FDeferredCleanupSlateBrush>>& Brushes(SOstraVideoTab& Tab)
	{
		return Tab.CutThumbnailBrushes;
	}
	static void StartThumbnails(SOstraVideoTab& Tab, int32 SequenceIndex)
	{
		Tab.GetFlow().StartThumbnailRenders(SequenceIndex);
	}
	static void Stage(SOstraVideoTab& Tab, const FOstraVideoClipJob& Job, const FString& Png)
	{
		Tab.GetFlow().StageThumbnail(Job, Png);
	}
	static void FetchServiceThumbnails(SOstraVideoTab& Tab) { Tab.EnsureThumbnailsFetchedForSelectedSequence(); }
	static void Select(SOstraVideoTab& Tab, int32 Index) { Tab.OnSequenceRowClicked(Index); }
	static const FOstraSequenceInfo& Sequence(SOstraVideoTab& Tab, int32 Index)
	{
		return Tab.GetFlow().GetSequences()[Index];
	}
};

namespace
{
	const TCHAR* const NothingToSave = TEXT("No clips uploaded successfully \u2014 nothing to save.");

	class FVideoTabThumbnailTest : public DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			StartSignedIn();
			FString Error;
			ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << TCHAR_TO_UTF8(*Error);
			ASSERT_TRUE(FHostSampleLevel::SaveEditorLevel(&Error)) << TCHAR_TO_UTF8(*Error);
			Subsystem->OnStatus.AddLambda([this](FString Line) { Statuses.Add(Line); });
			Tab = SNew(SOstraVideoTab);
			Sequence = FOstraVideoTabTestAccess::Sequence(*Tab, 0);
			ASSERT_EQ(Sequence.DisplayName, TEXT("SEQ_Lobby"));
		}
		void TearDown() override
		{
			Tab.Reset();
			DashboardTest::TearDown();
		}

		/** A job of the sample's cut as the run leaves it: rendered or failed, staged when VersionDir is set. */
		FOstraVideoClipJob Job(int32 Cut, uint8 Status, const FString& VersionDir = FString(),
		                       const FString& Hash = FString()) const
		{
			FOstraVideoClipJob Result;
			Result.SequenceAssetPath = Sequence.AssetPath;
			Result.CutIndex = Cut;
			Result.CameraActorName = Sequence.Cuts[Cut].CameraActorName;
			Result.StartFrame = Sequence.Cuts[Cut].StartFrame;
			Result.EndFrame = Sequence.Cuts[Cut].EndFrame;
			Result.Status = Status;
			Result.VersionDir = VersionDir;
			Result.ContentHash = Hash;
			return Result;
		}

		FString MakeVersionDir(const FString& Name) const
		{
			const FString Dir = FPaths::Combine(Root, TEXT("Versions"), Name);
			IFileManager::Get().MakeDirectory(*Dir, true);
			return Dir;
		}

		static FIntPoint JpegSize(const FString& Path)
		{
			TArray<uint8> Bytes;
			FImage Image;
			IImageWrapperModule& Wrappers =
			    FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
			if (!FFileHelper::LoadFileToArray(Bytes, *Path) ||
			    Wrappers.DetectImageFormat(Bytes.GetData(), Bytes.Num()) != EImageFormat::JPEG ||
			    !Wrappers.DecompressImage(Bytes.GetData(), Bytes.Num(), Image))
			{
				return FIntPoint(0, 0);
			}
			return FIntPoint(Image.SizeX, Image.SizeY);
		}

		TSharedPtr<SOstraVideoTab> Tab;
		FOstraSequenceInfo Sequence;
		TArray<FString> Statuses;
	};
} // namespace

TEST_F(FVideoTabThumbnailTest, RenderedCutsGetAStillOneAfterAnotherAndOnlyStagedClipsStoreIt)
{
	const FString Hash = FString::ChrN(64, TEXT('a'));
	const FString VersionDir = MakeVersionDir(TEXT("v0"));
	FOstraVideoTabTestAccess::Jobs(*Tab) = {Job(0, 1, VersionDir, Hash), Job(1, 2), Job(2, 1)};
	FOstraVideoTabTestAccess::StartThumbnails(*Tab, 0);
	// The first still renders on the next tick, not during the call.
	EXPECT_TRUE(FOstraVideoTabTestAccess::Brushes(*Tab).IsEmpty());
	EXPECT_TRUE(Statuses.IsEmpty());
	ASSERT_TRUE(FHostLoop::PumpUntil([this] { return Statuses.Num() > 0; }, 120.0));

	// The failed cut is skipped; both rendered cuts are in the preview, and the uploads start after the last.
	TArray<int32> Shown;
	FOstraVideoTabTestAccess::Brushes(*Tab).GetKeys(Shown);
	Shown.Sort();
	EXPECT_EQ(Shown, (TArray<int32>{0, 2}));
	EXPECT_EQ(FOstraVideoTabTestAccess::Brushes(*Tab)[0]->GetSlateBrush()->ImageSize, FVector2D(280, 158));
	EXPECT_EQ(Statuses, (TArray<FString>{NothingToSave}));

	const TArray<FOstraVideoClipJob>& Jobs = FOstraVideoTabTestAccess::Jobs(*Tab);
	EXPECT_EQ(Jobs[0].ThumbnailFile, Hash + TEXT("_thumb.jpg"));
	EXPECT_EQ(JpegSize(FPaths::Combine(VersionDir, Jobs[0].ThumbnailFile)), FIntPoint(1920, 1080));
	// The unstaged clip has no version folder: its still is shown but stored nowhere.
	EXPECT_TRUE(Jobs[1].ThumbnailFile.IsEmpty());
	EXPECT_TRUE(Jobs[2].ThumbnailFile.IsEmpty());
	TArray<FString> Stored;
	IFileManager::Get().FindFilesRecursive(Stored, *FPaths::Combine(Root, TEXT("Versions")), TEXT("*"), true, false);
	EXPECT_EQ(Stored.Num(), 1);
}

TEST_F(FVideoTabThumbnailTest, WithoutARenderedCutTheUploadsStartAtOnce)
{
	FOstraVideoTabTestAccess::Jobs(*Tab) = {Job(0, 2), Job(1, 0)};
	FOstraVideoTabTestAccess::StartThumbnails(*Tab, 0);
	EXPECT_EQ(Statuses, (TArray<FString>{NothingToSave}));
	// A sequence index that is no longer listed does nothing.
	FOstraVideoTabTestAccess::StartThumbnails(*Tab, 5);
	EXPECT_EQ(Statuses.Num(), 1);
}

TEST_F(FVideoTabThumbnailTest, AClosedTabStopsThePassSilently)
{
	FOstraVideoTabTestAccess::Jobs(*Tab) = {Job(1, 1, MakeVersionDir(TEXT("v1")), FString::ChrN(64, TEXT('b')))};
	FOstraVideoTabTestAccess::StartThumbnails(*Tab, 0);
	FHostLoop::Pump();
	Tab.Reset();
	for (int32 Tick = 0; Tick < 100; ++Tick)
	{
		FHostLoop::Pump();
	}
	EXPECT_TRUE(Statuses.IsEmpty());
}

TEST_F(FVideoTabThumbnailTest, StagingStoresAJpegOnlyForAStagedJobWithAPlainHash)
{
	const FString Png = FPaths::Combine(Root, TEXT("still.png"));
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(MakePng(6, 4, FColor::Green), *Png));
	const FString NotPng = FPaths::Combine(Root, TEXT("still.txt"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not an image"), *NotPng));
	const FString Hash = FString::ChrN(64, TEXT('c'));
	const struct
	{
		const TCHAR* Name;
		FString Hash;
		bool bStaged;
		FString Source;
		bool bStored;
	} Cases[] = {
	    {TEXT("staged"), Hash, true, Png, true},
	    {TEXT("not staged"), Hash, false, Png, false},
	    {TEXT("no hash"), FString(), true, Png, false},
	    {TEXT("hash climbing out of the folder"), TEXT("../../escaped"), true, Png, false},
	    {TEXT("not a PNG"), Hash, true, NotPng, false},
	    {TEXT("PNG gone"), Hash, true, FPaths::Combine(Root, TEXT("gone.png")), false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		const FString VersionDir = MakeVersionDir(TEXT("stage"));
		const FOstraVideoClipJob Staged = Job(0, 1, Case.bStaged ? VersionDir : FString(), Case.Hash);
		FOstraVideoTabTestAccess::Jobs(*Tab) = {Staged};
		FOstraVideoTabTestAccess::Stage(*Tab, Staged, Case.Source);
		const FString Expected = Case.bStored ? Case.Hash + TEXT("_thumb.jpg") : FString();
		EXPECT_EQ(FOstraVideoTabTestAccess::Jobs(*Tab)[0].ThumbnailFile, Expected);
		TArray<FString> Files;
		IFileManager::Get().FindFilesRecursive(Files, *Root, TEXT("*.jpg"), true, false);
		EXPECT_EQ(Files.Num(), Case.bStored ? 1 : 0);
		if (Case.bStored)
		{
			EXPECT_EQ(JpegSize(FPaths::Combine(VersionDir, Expected)), FIntPoint(6, 4));
		}
		IFileManager::Get().DeleteDirectory(*FPaths::Combine(Root, TEXT("Versions")), false, true);
	}
}

TEST_F(FVideoTabThumbnailTest, ServiceThumbnailsOfTheSelectedSequencesCutAssetsAreFetchedOnce)
{
	// The construction's own fetch found no cut assets yet.
	const int32 Before = FHostHttp::GetNumRecordedRequests();
	Subsystem->Assets = {
	    MakeAsset(TEXT("v1"), TEXT("seq_lobby-cam_wide"), TEXT("video"), 2, FString(), TEXT("o/p/v1/t.png")),
	    MakeAsset(TEXT("v2"), TEXT("SEQ_Lobby-Cam_High"), TEXT("video"), 1, FString(), TEXT("o/p/v2/t.png")),
	    // Named like a cut but not a video: not a cut asset.
	    MakeAsset(TEXT("i1"), TEXT("SEQ_Lobby-Cam_Close"), TEXT("image"), 1, FString(), TEXT("o/p/i1/t.png")),
	    // Begins like the sequence's cuts but belongs to none.
	    MakeAsset(TEXT("v3"), TEXT("SEQ_Lobby-Cam_Wide_Old"), TEXT("video"), 1, FString(), TEXT("o/p/v3/t.png"))};
	// Selecting fetches; asking again finds every asset cached or on its way.
	FOstraVideoTabTestAccess::Select(*Tab, 0);
	FOstraVideoTabTestAccess::FetchServiceThumbnails(*Tab);
	const TArray<FHostHttpRecordedRequest> All = FHostHttp::GetRecordedRequests();
	TArray<FString> Urls;
	for (int32 Index = Before; Index < All.Num(); ++Index)
	{
		Urls.Add(All[Index].URL);
	}
	ASSERT_EQ(Urls.Num(), 2);
	EXPECT_TRUE(Urls[0].Contains(TEXT("o/p/v1/t.png"))) << TCHAR_TO_UTF8(*Urls[0]);
	EXPECT_TRUE(Urls[1].Contains(TEXT("o/p/v2/t.png"))) << TCHAR_TO_UTF8(*Urls[1]);
}
