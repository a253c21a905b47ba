// The video resume file: one per sequence asset path, and only rendered, unuploaded clips of the
// sequence's own output folder read back.

#include "HAL/FileManager.h"
#include "Host/HostProject.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Utf8FileExpectations.h"
#include "Video/Types/OstraVideoResumeFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
	class FResumeFileTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// A folder per test: ctest runs the cases side by side, and each removes its folder at the end.
			Project = FPaths::Combine(FString(TEXT(OSTRA_BINARY_DIR)), TEXT("Testing"), TEXT("ResumeFileTest"),
			                          FString(testing::UnitTest::GetInstance()->current_test_info()->name()));
			IFileManager::Get().DeleteDirectory(*Project, false, true);
			FHostProject::SetProjectDir(Project);
			OutputDir = FOstraVideoResumeFile::GetSequenceOutputDir(TEXT("Lobby"));
			IFileManager::Get().MakeDirectory(*OutputDir, true);
		}
		void TearDown() override { IFileManager::Get().DeleteDirectory(*Project, false, true); }

		FOstraVideoClipJob Job(int32 Cut, uint8 Status, const FString& File) const
		{
			FOstraVideoClipJob Result;
			Result.SequenceAssetPath = TEXT("/Game/A/Lobby.Lobby");
			Result.CutIndex = Cut;
			Result.CameraActorName = FString::Printf(TEXT("Cam%d"), Cut);
			Result.Status = Status;
			Result.OutputFilePath = File;
			return Result;
		}

		FString Project;
		FString OutputDir;
	};
} // namespace

TEST_F(FResumeFileTest, SequencesOfOneNameKeepTheirOwnFiles)
{
	const FString A = FOstraVideoResumeFile::GetPath(TEXT("/Game/A/Lobby.Lobby"));
	const FString B = FOstraVideoResumeFile::GetPath(TEXT("/Game/B/Lobby.Lobby"));
	EXPECT_NE(A, B);
	EXPECT_EQ(A, FOstraVideoResumeFile::GetPath(TEXT("/game/a/lobby.lobby")));
	EXPECT_TRUE(FPaths::GetCleanFilename(A).StartsWith(TEXT("ostra_video_export_Lobby_")));
	EXPECT_EQ(FPaths::GetPath(A), FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()).LeftChop(1));

	ASSERT_TRUE(FOstraVideoResumeFile::Save(TEXT("/Game/A/Lobby.Lobby"), EOstraVideoCodec::H264_MP4,
	                                        {Job(0, 1, OutputDir / TEXT("a.mp4"))}, {}));
	TArray<FOstraVideoClipJob> Jobs;
	EXPECT_FALSE(FOstraVideoResumeFile::LoadPending(TEXT("/Game/B/Lobby.Lobby"), OutputDir, Jobs));
	ASSERT_TRUE(FOstraVideoResumeFile::LoadPending(TEXT("/Game/A/Lobby.Lobby"), OutputDir, Jobs));
	ASSERT_EQ(Jobs.Num(), 1);
	EXPECT_EQ(Jobs[0].CameraActorName, TEXT("Cam0"));
	EXPECT_EQ(Jobs[0].Status, 1);

	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *A));
	EXPECT_TRUE(Text.StartsWith(TEXT("{\r\n\t\"sequence_asset_path\": \"/Game/A/Lobby.Lobby\"")));
	FOstraVideoResumeFile::Delete(TEXT("/Game/A/Lobby.Lobby"));
	EXPECT_FALSE(FPaths::FileExists(A));
}

TEST_F(FResumeFileTest, OnlyRenderedUnuploadedClipsOfTheSequencesFolderResume)
{
	const FString Outside = FPaths::Combine(Project, TEXT("Elsewhere"));
	IFileManager::Get().MakeDirectory(*Outside, true);
	const TArray<FOstraVideoClipJob> Jobs = {
	    Job(0, 1, OutputDir / TEXT("Lobby_Cut1_v1.mp4")),
	    Job(1, 2, OutputDir / TEXT("Lobby_Cut2_v1.mp4")),
	    Job(2, 1, OutputDir / TEXT("Lobby_Cut3_v1.mp4")),
	    Job(3, 1, OutputDir / TEXT("Lobby_Cut4_v1.mov")),
	    Job(4, 1, Outside / TEXT("Lobby_Cut5_v1.mp4")),
	    Job(5, 1, OutputDir / TEXT("../Elsewhere/Lobby_Cut6_v1.mp4")),
	    Job(6, 1, OutputDir),
	    Job(7, 1, TEXT("/etc/passwd.mp4")),
	    Job(8, 0, OutputDir / TEXT("Lobby_Cut9_v1.mp4")),
	};
	// Cut 3 was uploaded already; the others failed, are of another codec, or lie outside the folder.
	ASSERT_TRUE(FOstraVideoResumeFile::Save(TEXT("/Game/A/Lobby.Lobby"), EOstraVideoCodec::H264_MP4, Jobs, {2}));
	TArray<FOstraVideoClipJob> Pending;
	ASSERT_TRUE(FOstraVideoResumeFile::LoadPending(TEXT("/Game/A/Lobby.Lobby"), OutputDir, Pending));
	ASSERT_EQ(Pending.Num(), 1);
	EXPECT_EQ(Pending[0].CutIndex, 0);
	EXPECT_EQ(Pending[0].SequenceAssetPath, TEXT("/Game/A/Lobby.Lobby"));

	// A file that is not JSON, or too big to be a resume file, resumes nothing.
	const FString Path = FOstraVideoResumeFile::GetPath(TEXT("/Game/A/Lobby.Lobby"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not json"), *Path));
	EXPECT_FALSE(FOstraVideoResumeFile::LoadPending(TEXT("/Game/A/Lobby.Lobby"), OutputDir, Pending));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString::ChrN(5 * 1024 * 1024, TEXT(' ')) + TEXT("{}"), *Path));
	EXPECT_FALSE(FOstraVideoResumeFile::LoadPending(TEXT("/Game/A/Lobby.Lobby"), OutputDir, Pending));
	EXPECT_EQ(Pending.Num(), 1);
}

TEST_F(FResumeFileTest, ClipsMarkedUploadedNeverResumeAgain)
{
	const TArray<FOstraVideoClipJob> Jobs = {Job(0, 1, OutputDir / TEXT("Lobby_Cut1_v1.mp4")),
	                                         Job(1, 1, OutputDir / TEXT("Lobby_Cut2_v1.mp4")),
	                                         Job(2, 1, OutputDir / TEXT("Lobby_Cut3_v1.mp4"))};
	ASSERT_TRUE(FOstraVideoResumeFile::Save(TEXT("/Game/A/Lobby.Lobby"), EOstraVideoCodec::H264_MP4, Jobs, {}));
	// A batch in which cuts 0 and 2 were published and cut 1 failed.
	ASSERT_TRUE(FOstraVideoResumeFile::MarkUploaded(TEXT("/Game/A/Lobby.Lobby"), {0, 2}));
	TArray<FOstraVideoClipJob> Pending;
	ASSERT_TRUE(FOstraVideoResumeFile::LoadPending(TEXT("/Game/A/Lobby.Lobby"), OutputDir, Pending));
	ASSERT_EQ(Pending.Num(), 1);
	EXPECT_EQ(Pending[0].CutIndex, 1);
	EXPECT_EQ(Pending[0].OutputFilePath, OutputDir / TEXT("Lobby_Cut2_v1.mp4"));

	// Another sequence's file, or none, is left as it is.
	EXPECT_FALSE(FOstraVideoResumeFile::MarkUploaded(TEXT("/Game/B/Lobby.Lobby"), {1}));
	const FString Path = FOstraVideoResumeFile::GetPath(TEXT("/Game/A/Lobby.Lobby"));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
	ASSERT_TRUE(
	    FFileHelper::SaveStringToFile(Text.Replace(TEXT("/Game/A/Lobby.Lobby"), TEXT("/Game/B/Lobby.Lobby")), *Path));
	EXPECT_FALSE(FOstraVideoResumeFile::MarkUploaded(TEXT("/Game/A/Lobby.Lobby"), {1}));
	FString After;
	ASSERT_TRUE(FFileHelper::LoadFileToString(After, *Path));
	EXPECT_FALSE(After.Contains(TEXT("/Game/A/")));
}

TEST_F(FResumeFileTest, EveryWriteIsUtf8WithoutAByteOrderMarkWhateverTheNames)
{
	// A project whose Saved folder and camera names are not ASCII: the engine's default encoding would
	// write such text as UTF-16.
	const FString Accented = FPaths::Combine(Project, TEXT("S\x00E4v\x00E9d"));
	FHostProject::SetProjectDir(Accented);
	const FString Folder = FOstraVideoResumeFile::GetSequenceOutputDir(TEXT("Lobby"));
	IFileManager::Get().MakeDirectory(*Folder, true);
	FOstraVideoClipJob Clip = Job(0, 1, Folder / TEXT("Lobby_Cut1_v1.mp4"));
	Clip.CameraActorName = TEXT("C\x00E1mara");
	FOstraVideoClipJob Other = Job(1, 1, Folder / TEXT("Lobby_Cut2_v1.mp4"));
	const FString Path = FOstraVideoResumeFile::GetPath(TEXT("/Game/A/Lobby.Lobby"));
	struct FCase
	{
		const char* Writer;
		TFunction<bool()> Write;
	};
	const FCase Cases[] = {
	    {"Save",
	     [&] {
		     return FOstraVideoResumeFile::Save(TEXT("/Game/A/Lobby.Lobby"), EOstraVideoCodec::H264_MP4, {Clip, Other},
		                                        {});
	     }},
	    {"MarkUploaded", [&] { return FOstraVideoResumeFile::MarkUploaded(TEXT("/Game/A/Lobby.Lobby"), {1}); }},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(Case.Write()) << Case.Writer;
		EXPECT_TRUE(OstraTest::IsUtf8WithoutBom(Path, {Clip.CameraActorName, Accented})) << Case.Writer;
		TArray<FOstraVideoClipJob> Pending;
		ASSERT_TRUE(FOstraVideoResumeFile::LoadPending(TEXT("/Game/A/Lobby.Lobby"), Folder, Pending)) << Case.Writer;
		ASSERT_GE(Pending.Num(), 1) << Case.Writer;
		EXPECT_EQ(Pending[0].CameraActorName, Clip.CameraActorName) << Case.Writer;
		EXPECT_EQ(Pending[0].OutputFilePath, Clip.OutputFilePath) << Case.Writer;
	}
}

TEST_F(FResumeFileTest, ASequenceFolderThatIsALinkOutOfTheVideoFolderResumesNothing)
{
	// The file names a clip in the sequence's own folder, but that folder was replaced by a link elsewhere.
	const FString Outside = FPaths::Combine(Project, TEXT("Elsewhere"));
	IFileManager::Get().MakeDirectory(*Outside, true);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("secret"), *(Outside / TEXT("Lobby_Cut1_v1.mp4"))));
	IFileManager::Get().DeleteDirectory(*OutputDir, false, true);
	std::filesystem::create_directory_symlink(TCHAR_TO_UTF8(*Outside), TCHAR_TO_UTF8(*OutputDir));
	ASSERT_TRUE(FOstraVideoResumeFile::Save(TEXT("/Game/A/Lobby.Lobby"), EOstraVideoCodec::H264_MP4,
	                                        {Job(0, 1, OutputDir / TEXT("Lobby_Cut1_v1.mp4"))}, {}));
	TArray<FOstraVideoClipJob> Pending;
	EXPECT_TRUE(FOstraVideoResumeFile::LoadPending(TEXT("/Game/A/Lobby.Lobby"), OutputDir, Pending));
	EXPECT_EQ(Pending.Num(), 0);
}
