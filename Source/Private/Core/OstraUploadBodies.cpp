#include "Core/OstraUploadBodies.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Core/OstraLib.h"
#include "Core/OstraLocalFiles.h"
#include "Core/OstraVersionFiles.h"
#include "Core/OstraApiJson.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

namespace
{
	// Only a refusal for size adds a reason: a document the library reported written that then cannot be
	// read has no better one to give.
	bool ReadDocument(const FString& Path, const TCHAR* What, FString& OutText, FString& OutError)
	{
		const FOstraLocalFiles::EResult Read =
		    FOstraLocalFiles::LoadText(Path, OstraLocalFileLimits::LibraryDocument, OutText);
		if (Read == FOstraLocalFiles::EResult::TooLarge)
		{
			OutError = FString::Printf(TEXT("ostra-lib's %s %s"), What,
			                           *FOstraLocalFiles::Describe(Read, Path, OstraLocalFileLimits::LibraryDocument));
		}
		return Read == FOstraLocalFiles::EResult::Read;
	}
} // namespace

FOstraUploadBodies FOstraUploadBodies::FromOstraLib(const FString& ScratchDir)
{
	FOstraUploadBodies Bodies;
	Bodies.BuildPlan = [ScratchDir](const FString& FilesDir, TArray<FString>& OutNames, FString& OutError)
	{
		const FString PlanPath = FPaths::CreateTempFilename(*ScratchDir, TEXT("plan_"), TEXT(".json"));
		FString Text;
		const bool bRead = FOstraLib::UploadPlanBuildFile(FilesDir, PlanPath, OutError) &&
		                   ReadDocument(PlanPath, TEXT("upload plan"), Text, OutError);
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
		    ReadDocument(Path, TEXT("version files document"), OutBody, OutError);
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
