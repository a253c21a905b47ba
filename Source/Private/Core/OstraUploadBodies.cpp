#include "Core/OstraUploadBodies.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Core/OstraLib.h"
#include "Core/OstraVersionFiles.h"
#include "Core/OstraVersionUpload.h"

FOstraUploadBodies FOstraUploadBodies::FromOstraLib(const FString& ScratchDir)
{
	FOstraUploadBodies Bodies;
	Bodies.BuildPlan = [ScratchDir](const FString& FilesDir, TArray<FString>& OutNames, FString& OutError)
	{
		const FString PlanPath = FPaths::CreateTempFilename(*ScratchDir, TEXT("plan_"), TEXT(".json"));
		FString Text;
		const bool bRead = FOstraLib::UploadPlanBuildFile(FilesDir, PlanPath, OutError) &&
		                   FFileHelper::LoadFileToString(Text, *PlanPath);
		IFileManager::Get().Delete(*PlanPath, false, true, true);
		if (!bRead)
		{
			return false;
		}
		if (!FOstraVersionUpload::ParsePlan(Text, OutNames))
		{
			OutError = TEXT("ostra-lib's upload plan could not be read");
			return false;
		}
		return true;
	};
	Bodies.BuildForm = [](const FString& Grant, const FString& Name, const FString& SourcePath, const FString& BodyPath,
	                      FString& OutContentType, FString& OutError)
	{ return FOstraLib::UploadFormBuildFile(Grant, Name, SourcePath, BodyPath, OutContentType, OutError); };
	Bodies.BuildVersionFiles = [ScratchDir](const FOstraVersionFiles& Files, FString& OutBody, FString& OutError)
	{
		const FString Path = FPaths::CreateTempFilename(*ScratchDir, TEXT("files_"), TEXT(".json"));
		const bool bRead =
		    FOstraLib::VersionFilesBuildFile(Files.Kind, Files.File, Files.Thumbnail, Files.Hash, Path, OutError) &&
		    FFileHelper::LoadFileToString(OutBody, *Path);
		IFileManager::Get().Delete(*Path, false, true, true);
		return bRead;
	};
	return Bodies;
}
