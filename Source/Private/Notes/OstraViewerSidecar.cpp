#include "Notes/OstraViewerSidecar.h"

#include "Core/OstraApiJson.h"
#include "Core/OstraConstants.h"
#include "Core/OstraRecordReaders.h"

TSharedPtr<FJsonObject> FOstraViewerSidecar::ParseIssue(const FOstraNote& Note)
{
	return FOstraApiJson::ReadObject(Note.RawJson);
}

TSharedPtr<FJsonObject> FOstraViewerSidecar::GetDirection(const TSharedPtr<FJsonObject>& Issue)
{
	return FOstraRecordReaders::ReadNoteDirection(Issue);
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
