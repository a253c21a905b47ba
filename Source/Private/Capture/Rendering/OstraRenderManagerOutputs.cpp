// The output pass: after the queue has rendered a marker, its beauty image's content hash names the
// beauty EXR, the depth JPEG and the cryptomatte EXR of the marker's folder.

#include "Capture/Rendering/OstraRenderManager.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Core/OstraLib.h"
#include "Core/OstraLog.h"
#include "Core/OstraSafePaths.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"

namespace
{
	/** "<64 hex digits>_...": a file the output pass has already named. */
	bool HasHashName(const FString& FileName)
	{
		if (FileName.Len() < 65 || FileName[64] != TEXT('_'))
		{
			return false;
		}
		for (int32 Index = 0; Index < 64; ++Index)
		{
			if (!FChar::IsHexDigit(FileName[Index]))
			{
				return false;
			}
		}
		return true;
	}

	/** Files matching Pattern directly in Folder, else anywhere below it, as full paths. */
	TArray<FString> FindRenderOutputs(const FString& Folder, const TCHAR* Pattern)
	{
		IFileManager& FileManager = IFileManager::Get();
		TArray<FString> Names;
		FileManager.FindFiles(Names, *FPaths::Combine(Folder, Pattern), true, false);
		TArray<FString> Paths;
		for (const FString& Name : Names)
		{
			Paths.Add(FPaths::Combine(Folder, Name));
		}
		if (Paths.Num() == 0)
		{
			FileManager.FindFilesRecursive(Paths, *Folder, Pattern, true, false);
		}
		return Paths;
	}

	/** The newest EXR that is neither a cryptomatte nor already hash-named; empty when there is none. */
	FString FindBeautyExr(const FString& Folder)
	{
		IFileManager& FileManager = IFileManager::Get();
		FString Best;
		FDateTime BestTime;
		for (const FString& Path : FindRenderOutputs(Folder, TEXT("*.exr")))
		{
			const FString Name = FPaths::GetCleanFilename(Path);
			if (Name.Contains(TEXT("cryptomatte"), ESearchCase::IgnoreCase) || HasHashName(Name))
			{
				continue;
			}
			const FDateTime Time = FileManager.GetTimeStamp(*Path);
			if (Best.IsEmpty() || Time > BestTime)
			{
				Best = Path;
				BestTime = Time;
			}
		}
		return Best;
	}

	FString FindBeautyPng(const FString& Folder)
	{
		const TArray<FString> Candidates = FindRenderOutputs(Folder, TEXT("*.png"));
		for (const FString& Path : Candidates)
		{
			if (FPaths::GetCleanFilename(Path).Contains(TEXT("FinalImage"), ESearchCase::IgnoreCase))
			{
				return Path;
			}
		}
		return Candidates.Num() > 0 ? Candidates[0] : FString();
	}

	/** Moves a file of the folder to its hash name; both ends must stay inside the folder. */
	void MoveInFolder(const FString& Folder, const FString& From, const FString& To, const TCHAR* Kind)
	{
		if (From.Equals(To, ESearchCase::IgnoreCase))
		{
			return;
		}
		if (FOstraSafePaths::MoveFileUnder(Folder, To, From))
		{
			UE_LOG(LogOstraRender, Log, TEXT("Ostra %s: '%s'"), Kind, *To);
		}
		else
		{
			UE_LOG(LogOstraRender, Warning, TEXT("Ostra %s: rename failed '%s' -> '%s'"), Kind, *From, *To);
		}
	}
} // namespace

void FOstraRenderManager::RenameRenderOutputs(const FString& OutputFolder, const FString& MarkerName,
                                              EOstraExportFormat ExportFormat)
{
	const FString BeautyExr = FindBeautyExr(OutputFolder);
	FString Hash;
	FString Error;
	if (!BeautyExr.IsEmpty())
	{
		if (!FOstraLib::ContentHashFile(BeautyExr, Hash, Error))
		{
			UE_LOG(LogOstraRender, Warning, TEXT("Ostra: could not hash '%s': %s"), *BeautyExr, *Error);
			UE_LOG(LogOstraRender, Warning, TEXT("Ostra: could not read beauty EXR '%s' for hashing"), *BeautyExr);
			return;
		}
	}
	else if (ExportFormat != EOstraExportFormat::Jpg)
	{
		UE_LOG(LogOstraRender, Warning, TEXT("Ostra: no beauty EXR in '%s' — cannot hash/rename outputs"),
		       *OutputFolder);
		return;
	}
	else
	{
		const FString BeautyPng = FindBeautyPng(OutputFolder);
		if (BeautyPng.IsEmpty())
		{
			UE_LOG(LogOstraRender, Warning, TEXT("Ostra: no beauty PNG in '%s' — depth/objectid not renamed"),
			       *OutputFolder);
			return;
		}
		if (!FOstraLib::ContentHashFile(BeautyPng, Hash, Error))
		{
			UE_LOG(LogOstraRender, Warning, TEXT("Ostra: could not hash '%s': %s"), *BeautyPng, *Error);
			UE_LOG(LogOstraRender, Warning, TEXT("Ostra: could not read beauty '%s' for hashing"), *BeautyPng);
			return;
		}
	}

	UE_LOG(LogOstraRender, Log, TEXT("Ostra tileHash=%s  marker='%s'"), *Hash, *MarkerName);
	if (!BeautyExr.IsEmpty())
	{
		MoveInFolder(OutputFolder, BeautyExr, FPaths::Combine(OutputFolder, Hash + TEXT("_equirect.exr")),
		             TEXT("equirect EXR"));
	}
	else
	{
		UE_LOG(LogOstraRender, Warning,
		       TEXT("Ostra: no beauty EXR found in '%s' — Jpg tiling will fall back to the PNG"), *OutputFolder);
	}
	const FString Depth = FPaths::Combine(OutputFolder, TEXT("depth_tmp.jpg"));
	if (FPaths::FileExists(Depth))
	{
		MoveInFolder(OutputFolder, Depth, FPaths::Combine(OutputFolder, Hash + TEXT("_depth.jpg")), TEXT("depth"));
	}
	const FString Cryptomatte = FPaths::Combine(OutputFolder, TEXT("cryptomatte_tmp.exr"));
	if (FPaths::FileExists(Cryptomatte))
	{
		MoveInFolder(OutputFolder, Cryptomatte, FPaths::Combine(OutputFolder, Hash + TEXT("_cryptomatte.exr")),
		             TEXT("cryptomatte"));
	}
}
