#include "Core/OstraUploadBodies.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Core/OstraLib.h"
#include "Core/OstraVersionFiles.h"
#include "Core/OstraApiJson.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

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
		if (!FOstraUploadBodies::ParsePlan(Text, OutNames))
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

bool FOstraUploadBodies::ParsePlan(const FString& Json, TArray<FString>& OutNames)
{
	OutNames.Empty();
	const TSharedPtr<FJsonObject> Plan = FOstraApiJson::ReadObject(Json);
	const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
	if (!Plan.IsValid() || !Plan->TryGetArrayField(TEXT("files"), Files) || Files == nullptr)
	{
		return false;
	}
	for (const TSharedPtr<FJsonValue>& Item : *Files)
	{
		const TSharedPtr<FJsonObject>* Entry = nullptr;
		FString Name;
		if (Item.IsValid() && Item->TryGetObject(Entry) && Entry != nullptr &&
		    (*Entry)->TryGetStringField(TEXT("name"), Name) && !Name.IsEmpty())
		{
			OutNames.Add(Name);
		}
	}
	return true;
}
