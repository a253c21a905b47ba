#include "Notes/OstraViewerSidecar.h"

#include "Core/OstraApiJson.h"
#include "Core/OstraConstants.h"

TSharedPtr<FJsonObject> FOstraViewerSidecar::ParseIssue(const FOstraNote& Note)
{
	return FOstraApiJson::ReadObject(Note.RawJson);
}

TSharedPtr<FJsonObject> FOstraViewerSidecar::GetDirection(const TSharedPtr<FJsonObject>& Issue)
{
	if (!Issue.IsValid())
	{
		return nullptr;
	}
	TSharedPtr<FJsonObject> MetaData;
	if (!Issue->TryGetObjectField(TEXT("meta_data"), MetaData) || !MetaData.IsValid())
	{
		MetaData = MakeShared<FJsonObject>();
	}
	TSharedPtr<FJsonObject> Direction;
	if (MetaData->TryGetObjectField(TEXT("direction"), Direction) && Direction.IsValid())
	{
		return Direction;
	}

	FString NoteType;
	Issue->TryGetStringField(TEXT("note_type"), NoteType);
	if (!NoteType.Equals(TEXT("annotation"), ESearchCase::IgnoreCase))
	{
		return nullptr;
	}
	// An annotation drawn without a recorded direction looks towards where its first stroke starts.
	const TArray<TSharedPtr<FJsonValue>>* Segments = nullptr;
	if (!MetaData->TryGetArrayField(TEXT("segments"), Segments) || Segments->Num() == 0)
	{
		return nullptr;
	}
	const TSharedPtr<FJsonObject>* First = nullptr;
	if (!(*Segments)[0].IsValid() || !(*Segments)[0]->TryGetObject(First) || !First->IsValid())
	{
		return nullptr;
	}
	const TArray<TSharedPtr<FJsonValue>>* Points = nullptr;
	if (!(*First)->TryGetArrayField(TEXT("points"), Points) || Points->Num() < 3)
	{
		return nullptr;
	}
	const TSharedRef<FJsonObject> FromPoint = MakeShared<FJsonObject>();
	FromPoint->SetField(TEXT("x"), (*Points)[0]);
	FromPoint->SetField(TEXT("y"), (*Points)[1]);
	FromPoint->SetField(TEXT("z"), (*Points)[2]);
	return FromPoint;
}

FString FOstraViewerSidecar::GetTileExtension(const FString& Format)
{
	return Format.Equals(TEXT("ktx"), ESearchCase::IgnoreCase) ? FString(TEXT("ktx2")) : Format;
}

TArray<FString> FOstraViewerSidecar::GetTileFileNames(const FString& TileHash, const FString& Format)
{
	const FString Prefix = TileHash.IsEmpty() ? FString() : TileHash + TEXT("_");
	const FString Extension = GetTileExtension(Format);
	TArray<FString> Names;
	Names.Reserve(OstraTileGrid::Columns * OstraTileGrid::Rows);
	for (int32 Row = 0; Row < OstraTileGrid::Rows; ++Row)
	{
		for (int32 Column = 0; Column < OstraTileGrid::Columns; ++Column)
		{
			Names.Add(FString::Printf(TEXT("%s%d_%d.%s"), *Prefix, Column, Row, *Extension));
		}
	}
	return Names;
}
