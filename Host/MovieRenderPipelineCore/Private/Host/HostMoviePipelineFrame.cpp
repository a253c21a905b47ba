// File names of a job's outputs.

#include "Host/HostMoviePipelineFrame.h"

#include "HAL/FileManager.h"

FString HostMoviePipelineExpandTokens(const FString& Format, const TMap<FString, FString>& Values)
{
	FString Result;
	int32 Index = 0;
	while (Index < Format.Len())
	{
		const int32 Close = Format[Index] == TEXT('{')
		                        ? Format.Find(TEXT("}"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Index + 1)
		                        : INDEX_NONE;
		if (Close != INDEX_NONE)
		{
			const FString Name = Format.Mid(Index + 1, Close - Index - 1);
			if (const FString* Value = Values.Find(Name))
			{
				Result += *Value;
				Index = Close + 1;
				continue;
			}
		}
		Result.AppendChar(Format[Index]);
		++Index;
	}
	return Result;
}

FString HostMoviePipelineSafeToken(const FString& Value)
{
	FString Result;
	for (const TCHAR Char : Value)
	{
		const bool bUnsafe = Char < 32 || Char == TEXT('/') || Char == TEXT('\\') || Char == TEXT(':') ||
		                     Char == TEXT('*') || Char == TEXT('?') || Char == TEXT('"') || Char == TEXT('<') ||
		                     Char == TEXT('>') || Char == TEXT('|');
		Result.AppendChar(bUnsafe ? TEXT('_') : Char);
	}
	// A value that is only dots would climb out of the folder.
	if (!Result.IsEmpty() && Result.Replace(TEXT("."), TEXT("")).IsEmpty())
	{
		Result = Result.Replace(TEXT("."), TEXT("_"));
	}
	return Result;
}

FString FHostMoviePipelineJobContext::ResolveFilePath(const FString& FileNameFormat,
                                                      const FHostMoviePipelineFrame* Frame, const FString& LayerName,
                                                      const FString& PassName, const FString& Extension) const
{
	TMap<FString, FString> Values;
	for (const TPair<FString, FString>& Token : Tokens)
	{
		Values.Add(Token.Key, HostMoviePipelineSafeToken(Token.Value));
	}
	Values.Add(TEXT("layer_name"), HostMoviePipelineSafeToken(LayerName));
	Values.Add(TEXT("render_layer"), HostMoviePipelineSafeToken(LayerName));
	Values.Add(TEXT("render_pass"), HostMoviePipelineSafeToken(PassName));
	Values.Add(TEXT("ext"), Extension);
	if (Frame)
	{
		FString Number = FString::FromInt(FMath::Abs(Frame->OutputFrameNumber));
		while (Number.Len() < ZeroPadFrameNumbers)
		{
			Number = TEXT("0") + Number;
		}
		Number = (Frame->OutputFrameNumber < 0 ? TEXT("-") : TEXT("")) + Number;
		Values.Add(TEXT("frame_number"), Number);
		Values.Add(TEXT("frame_number_shot"), Number);
		Values.Add(TEXT("camera_name"), HostMoviePipelineSafeToken(Frame->CameraName));
	}
	else
	{
		// A file of the whole job (a video) has no frame number.
		Values.Add(TEXT("frame_number"), FString());
		Values.Add(TEXT("frame_number_shot"), FString());
	}
	FString Name = HostMoviePipelineExpandTokens(FileNameFormat, Values);
	// The format may name sub-folders, but never climb out of the output folder.
	Name.ReplaceInline(TEXT("\\"), TEXT("/"));
	TArray<FString> Parts;
	Name.ParseIntoArray(Parts, TEXT("/"), true);
	Parts.RemoveAll([](const FString& Part) { return Part == TEXT(".") || Part == TEXT(".."); });
	Name = FString::Join(Parts, TEXT("/"));
	if (Name.IsEmpty())
	{
		Name = TEXT("output");
	}
	FString Path = OutputDirectory + Name + TEXT(".") + Extension;
	if (!bOverwriteExistingOutput)
	{
		for (int32 Copy = 2; IFileManager::Get().FileExists(*Path); ++Copy)
		{
			Path = OutputDirectory + Name + FString::Printf(TEXT(" (%d)."), Copy) + Extension;
		}
	}
	return Path;
}

void FHostMoviePipelineJobContext::AddWrittenFile(const FString& Path) const
{
	if (WrittenFiles)
	{
		WrittenFiles->Add(Path);
	}
}
