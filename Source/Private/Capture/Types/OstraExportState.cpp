#include "Capture/Types/OstraExportState.h"

#include "Core/OstraApiJson.h"
#include "Core/OstraLocalFiles.h"
#include "Core/OstraSafePaths.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	// The file is outside input: a number that does not fit (or is not a number) must not be undefined behaviour.
	int32 TruncateToInt32(double Value)
	{
		if (!(Value == Value))
		{
			return 0;
		}
		return static_cast<int32>(FMath::Clamp(Value, -2147483648.0, 2147483647.0));
	}

	void ReadInt(const FJsonObject& Object, const TCHAR* Key, int32& Out)
	{
		double Number = 0.0;
		if (Object.HasField(Key) && Object.TryGetNumberField(Key, Number))
		{
			Out = TruncateToInt32(Number);
		}
	}

	FString ReadString(const FJsonObject& Object, const TCHAR* Key)
	{
		FString Value;
		Object.TryGetStringField(Key, Value);
		return Value;
	}

	void ReadOptionalString(const FJsonObject& Object, const TCHAR* Key, FString& Out)
	{
		if (Object.HasField(Key))
		{
			Out = ReadString(Object, Key);
		}
	}

	double ReadNumber(const FJsonObject& Object, const TCHAR* Key)
	{
		double Number = 0.0;
		Object.TryGetNumberField(Key, Number);
		return Number;
	}

	double ReadSingle(const FJsonObject& Object, const TCHAR* Key)
	{
		const double Number = ReadNumber(Object, Key);
		if (!(Number == Number))
		{
			return 0.0;
		}
		return static_cast<double>(
		    static_cast<float>(FMath::Clamp(Number, -3.4028234663852886e38, 3.4028234663852886e38)));
	}
} // namespace

FString GetExportStatePath(const FString& AssetId)
{
	if (!FOstraSafePaths::IsStrictId(AssetId))
	{
		return FString();
	}
	return FPaths::ConvertRelativePathToFull(
	    FPaths::Combine(FPaths::ProjectSavedDir(), FString::Printf(TEXT("ostra_export_%s.json"), *AssetId)));
}

void FOstraExportState::Save(const FString& Stage) const
{
	const FString Path = GetExportStatePath(AssetId);
	if (Path.IsEmpty())
	{
		return;
	}
	TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetStringField(TEXT("version_id"), VersionId);
	Root->SetStringField(TEXT("asset_id"), AssetId);
	Root->SetStringField(TEXT("organisation_id"), OrganisationId);
	Root->SetStringField(TEXT("project_id"), ProjectId);
	Root->SetStringField(TEXT("project_name"), ProjectName);
	Root->SetStringField(TEXT("asset_name"), AssetName);
	Root->SetNumberField(TEXT("resolution_x"), ResolutionX);
	Root->SetNumberField(TEXT("resolution_y"), ResolutionY);
	Root->SetStringField(TEXT("stage"), Stage);
	Root->SetNumberField(TEXT("export_format"), static_cast<uint8>(ExportFormat));
	TArray<TSharedPtr<FJsonValue>> MarkerValues;
	for (const FOstraExportMarker& Marker : Markers)
	{
		TSharedRef<FJsonObject> Item = MakeShared<FJsonObject>();
		Item->SetStringField(TEXT("name"), Marker.Name);
		Item->SetStringField(TEXT("output_dir"), Marker.OutputDir.Replace(TEXT("\\"), TEXT("/")));
		Item->SetNumberField(TEXT("pos_x"), Marker.Position.X);
		Item->SetNumberField(TEXT("pos_y"), Marker.Position.Y);
		Item->SetNumberField(TEXT("pos_z"), Marker.Position.Z);
		Item->SetNumberField(TEXT("grid_ix"), Marker.GridIndex.X);
		Item->SetNumberField(TEXT("grid_iy"), Marker.GridIndex.Y);
		Item->SetNumberField(TEXT("grid_iz"), Marker.GridIndex.Z);
		Item->SetNumberField(TEXT("dim_x"), Marker.Dims.X);
		Item->SetNumberField(TEXT("dim_y"), Marker.Dims.Y);
		Item->SetNumberField(TEXT("dim_z"), Marker.Dims.Z);
		Item->SetNumberField(TEXT("group_type"), Marker.GroupType);
		Item->SetStringField(TEXT("group_path"), Marker.GroupPath);
		Item->SetStringField(TEXT("group_name"), Marker.GroupName);
		Item->SetNumberField(TEXT("node_index"), Marker.NodeIndex);
		MarkerValues.Add(MakeShared<FJsonValueObject>(Item));
	}
	Root->SetArrayField(TEXT("markers"), MarkerValues);

	FString Text;
	FJsonSerializer::Serialize(Root, TJsonWriterFactory<TCHAR>::Create(&Text));
	FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

bool LoadExportState(const FString& AssetId, FOstraExportState& OutState, FString& OutStage)
{
	const FString Path = GetExportStatePath(AssetId);
	if (Path.IsEmpty())
	{
		return false;
	}
	// A state file lists the markers of one render batch: only a regular file of a state's size is read.
	FString Text;
	const FOstraLocalFiles::EResult Read = FOstraLocalFiles::LoadText(Path, OstraLocalFileLimits::StateFile, Text);
	if (Read == FOstraLocalFiles::EResult::TooLarge)
	{
		UE_LOG(LogTemp, Warning,
		       TEXT("Ostra: the export state file '%s' is larger than %d MiB, so it is not an export state of "
		            "this plug-in; it was not read."),
		       *Path, int32(OstraLocalFileLimits::StateFile / (1024 * 1024)));
		return false;
	}
	if (Read != FOstraLocalFiles::EResult::Read)
	{
		return false;
	}
	const TSharedPtr<FJsonObject> Root = FOstraApiJson::ReadObject(Text);
	if (!Root.IsValid())
	{
		return false;
	}
	OutState.VersionId = ReadString(*Root, TEXT("version_id"));
	OutState.AssetId = ReadString(*Root, TEXT("asset_id"));
	OutState.ProjectName = ReadString(*Root, TEXT("project_name"));
	OutState.AssetName = ReadString(*Root, TEXT("asset_name"));
	OutStage = ReadString(*Root, TEXT("stage"));
	ReadOptionalString(*Root, TEXT("organisation_id"), OutState.OrganisationId);
	ReadOptionalString(*Root, TEXT("project_id"), OutState.ProjectId);
	OutState.ResolutionX = TruncateToInt32(ReadNumber(*Root, TEXT("resolution_x")));
	OutState.ResolutionY = TruncateToInt32(ReadNumber(*Root, TEXT("resolution_y")));
	if (Root->HasField(TEXT("export_format")))
	{
		OutState.ExportFormat = static_cast<EOstraExportFormat>(
		    static_cast<uint8>(TruncateToInt32(ReadNumber(*Root, TEXT("export_format")))));
	}

	const TArray<TSharedPtr<FJsonValue>>* MarkerValues = nullptr;
	if (Root->TryGetArrayField(TEXT("markers"), MarkerValues))
	{
		OutState.Markers.Empty();
		for (const TSharedPtr<FJsonValue>& Value : *MarkerValues)
		{
			const TSharedPtr<FJsonObject>* Item = nullptr;
			if (!Value.IsValid() || !Value->TryGetObject(Item) || !Item || !Item->IsValid())
			{
				continue;
			}
			const FJsonObject& Object = **Item;
			FOstraExportMarker Marker;
			Marker.Name = ReadString(Object, TEXT("name"));
			Marker.OutputDir = ReadString(Object, TEXT("output_dir"));
			Marker.Position = FVector(ReadSingle(Object, TEXT("pos_x")), ReadSingle(Object, TEXT("pos_y")),
			                          ReadSingle(Object, TEXT("pos_z")));
			ReadInt(Object, TEXT("grid_ix"), Marker.GridIndex.X);
			ReadInt(Object, TEXT("grid_iy"), Marker.GridIndex.Y);
			ReadInt(Object, TEXT("grid_iz"), Marker.GridIndex.Z);
			ReadInt(Object, TEXT("dim_x"), Marker.Dims.X);
			ReadInt(Object, TEXT("dim_y"), Marker.Dims.Y);
			ReadInt(Object, TEXT("dim_z"), Marker.Dims.Z);
			int32 GroupType = Marker.GroupType;
			ReadInt(Object, TEXT("group_type"), GroupType);
			Marker.GroupType = static_cast<uint8>(GroupType);
			ReadInt(Object, TEXT("node_index"), Marker.NodeIndex);
			ReadOptionalString(Object, TEXT("group_path"), Marker.GroupPath);
			ReadOptionalString(Object, TEXT("group_name"), Marker.GroupName);
			OutState.Markers.Add(MoveTemp(Marker));
		}
	}
	return true;
}

bool DeleteExportStateFile(const FString& AssetId)
{
	const FString Path = GetExportStatePath(AssetId);
	return !Path.IsEmpty() && IFileManager::Get().Delete(*Path, false, false, false);
}

TArray<FString> GetExportMarkerFolders(const TArray<FOstraExportMarker>& Markers)
{
	TArray<FString> Dirs;
	for (const FOstraExportMarker& Marker : Markers)
	{
		Dirs.Add(Marker.OutputDir);
	}
	return Dirs;
}
