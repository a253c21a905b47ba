#include "Video/Types/OstraVideoResumeFile.h"

#include "Core/OstraApiJson.h"
#include "Core/OstraLocalFiles.h"
#include "Core/OstraSafePaths.h"
#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "Video/Types/OstraVideoOutputNaming.h"

namespace
{
	const TCHAR* CodecName(EOstraVideoCodec Codec)
	{
		switch (Codec)
		{
		case EOstraVideoCodec::H265_MP4:
			return TEXT("H265_MP4");
		case EOstraVideoCodec::ProRes_MOV:
			return TEXT("ProRes_MOV");
		case EOstraVideoCodec::PNG_Sequence:
			return TEXT("PNG_Sequence");
		default:
			return TEXT("H264_MP4");
		}
	}

	bool CodecFromName(const FString& Name, EOstraVideoCodec& Out)
	{
		for (const EOstraVideoCodec Codec : {EOstraVideoCodec::H264_MP4, EOstraVideoCodec::H265_MP4,
		                                     EOstraVideoCodec::ProRes_MOV, EOstraVideoCodec::PNG_Sequence})
		{
			if (Name.Equals(CodecName(Codec), ESearchCase::IgnoreCase))
			{
				Out = Codec;
				return true;
			}
		}
		return false;
	}

	/** The file's JSON object, when the file is small enough to be a resume file (a short list) and parses. */
	TSharedPtr<FJsonObject> ReadRoot(const FString& Path)
	{
		FString Text;
		if (FOstraLocalFiles::LoadText(Path, OstraLocalFileLimits::StateFile, Text) != FOstraLocalFiles::EResult::Read)
		{
			return nullptr;
		}
		return FOstraApiJson::ReadObject(Text);
	}

	bool WriteRoot(const TSharedRef<FJsonObject>& Root, const FString& Path)
	{
		FString Text;
		return FJsonSerializer::Serialize(Root, TJsonWriterFactory<>::Create(&Text)) &&
		       FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	}
} // namespace

FString FOstraVideoResumeFile::GetPath(const FString& SequenceAssetPath)
{
	const FString Saved = FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir());
	const FString Name = FOstraVideoOutputNaming::MakeSafeFileName(FPaths::GetBaseFilename(SequenceAssetPath));
	// The asset path in the name keeps sequences of one name in different folders apart.
	const FString Key = FMD5::HashAnsiString(*SequenceAssetPath.ToLower()).Left(8);
	return Saved / FString::Printf(TEXT("ostra_video_export_%s_%s.json"), *Name, *Key);
}

FString FOstraVideoResumeFile::GetSequenceOutputDir(const FString& DisplayName)
{
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()) / TEXT("OstraVideo") /
	       FOstraVideoOutputNaming::MakeSafeFileName(DisplayName);
}

FString FOstraVideoResumeFile::GetCodecExtension(EOstraVideoCodec Codec)
{
	switch (Codec)
	{
	case EOstraVideoCodec::ProRes_MOV:
		return TEXT("mov");
	case EOstraVideoCodec::PNG_Sequence:
		return TEXT("png");
	default:
		return TEXT("mp4");
	}
}

bool FOstraVideoResumeFile::Save(const FString& SequenceAssetPath, EOstraVideoCodec Codec,
                                 const TArray<FOstraVideoClipJob>& Jobs, const TSet<int32>& Uploaded)
{
	TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetStringField(TEXT("sequence_asset_path"), SequenceAssetPath);
	Root->SetStringField(TEXT("codec"), CodecName(Codec));
	TArray<TSharedPtr<FJsonValue>> Clips;
	for (const FOstraVideoClipJob& Job : Jobs)
	{
		TSharedRef<FJsonObject> Clip = MakeShared<FJsonObject>();
		Clip->SetNumberField(TEXT("cut_index"), Job.CutIndex);
		Clip->SetStringField(TEXT("camera_actor_name"), Job.CameraActorName);
		Clip->SetStringField(TEXT("output_file_path"), Job.OutputFilePath);
		Clip->SetNumberField(TEXT("status"), Job.Status);
		Clip->SetBoolField(TEXT("uploaded"), Uploaded.Contains(Job.CutIndex));
		Clips.Add(MakeShared<FJsonValueObject>(Clip));
	}
	Root->SetArrayField(TEXT("pending_clips"), Clips);
	return WriteRoot(Root, GetPath(SequenceAssetPath));
}

bool FOstraVideoResumeFile::LoadPending(const FString& SequenceAssetPath, const FString& OutputDir,
                                        TArray<FOstraVideoClipJob>& OutJobs)
{
	const TSharedPtr<FJsonObject> Root = ReadRoot(GetPath(SequenceAssetPath));
	if (!Root.IsValid())
	{
		return false;
	}
	FString Owner, Codec;
	EOstraVideoCodec FileCodec = EOstraVideoCodec::H264_MP4;
	if (!Root->TryGetStringField(TEXT("sequence_asset_path"), Owner) ||
	    !Owner.Equals(SequenceAssetPath, ESearchCase::IgnoreCase) || !Root->TryGetStringField(TEXT("codec"), Codec) ||
	    !CodecFromName(Codec, FileCodec))
	{
		return false;
	}
	const FString Extension = GetCodecExtension(FileCodec);
	// The sequence's folder must itself stay in the project's video folder: a link in its place would carry the
	// clips' paths anywhere.
	const FString VideoRoot = FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()) / TEXT("OstraVideo");
	const TArray<TSharedPtr<FJsonValue>>* Clips = nullptr;
	if (!Root->TryGetArrayField(TEXT("pending_clips"), Clips))
	{
		return true;
	}
	for (const TSharedPtr<FJsonValue>& Value : *Clips)
	{
		const TSharedPtr<FJsonObject> Clip = Value->Type == EJson::Object ? Value->AsObject() : nullptr;
		if (!Clip.IsValid())
		{
			continue;
		}
		double CutIndex = 0, Status = 0;
		bool bUploaded = false;
		FOstraVideoClipJob Job;
		Clip->TryGetNumberField(TEXT("cut_index"), CutIndex);
		Clip->TryGetNumberField(TEXT("status"), Status);
		Clip->TryGetBoolField(TEXT("uploaded"), bUploaded);
		Clip->TryGetStringField(TEXT("camera_actor_name"), Job.CameraActorName);
		Clip->TryGetStringField(TEXT("output_file_path"), Job.OutputFilePath);
		// Only clips that rendered and are not yet a version; a path from the file must stay a clip of this sequence.
		if (int32(Status) != 1 || bUploaded || CutIndex < 0 || CutIndex > 100000 ||
		    !FPaths::GetExtension(Job.OutputFilePath).Equals(Extension, ESearchCase::IgnoreCase) ||
		    !FOstraSafePaths::IsStrictlyBelow(OutputDir, Job.OutputFilePath) ||
		    !FOstraSafePaths::IsStrictlyBelow(VideoRoot, Job.OutputFilePath))
		{
			continue;
		}
		Job.SequenceAssetPath = SequenceAssetPath;
		Job.CutIndex = int32(CutIndex);
		Job.Status = 1;
		OutJobs.Add(Job);
	}
	return true;
}

bool FOstraVideoResumeFile::MarkUploaded(const FString& SequenceAssetPath, const TSet<int32>& CutIndices)
{
	const FString Path = GetPath(SequenceAssetPath);
	const TSharedPtr<FJsonObject> Root = ReadRoot(Path);
	FString Owner;
	const TArray<TSharedPtr<FJsonValue>>* Clips = nullptr;
	if (!Root.IsValid() || !Root->TryGetStringField(TEXT("sequence_asset_path"), Owner) ||
	    !Owner.Equals(SequenceAssetPath, ESearchCase::IgnoreCase) ||
	    !Root->TryGetArrayField(TEXT("pending_clips"), Clips))
	{
		return false;
	}
	for (const TSharedPtr<FJsonValue>& Value : *Clips)
	{
		double CutIndex = -1;
		const TSharedPtr<FJsonObject> Clip = Value->Type == EJson::Object ? Value->AsObject() : nullptr;
		if (Clip.IsValid() && Clip->TryGetNumberField(TEXT("cut_index"), CutIndex) &&
		    CutIndices.Contains(int32(CutIndex)))
		{
			Clip->SetBoolField(TEXT("uploaded"), true);
		}
	}
	return WriteRoot(Root.ToSharedRef(), Path);
}

void FOstraVideoResumeFile::Delete(const FString& SequenceAssetPath)
{
	IFileManager::Get().Delete(*GetPath(SequenceAssetPath));
}
