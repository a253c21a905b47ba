#include "Core/OstraRecordReaders.h"

#include "Core/OstraApiJson.h"
#include "Core/OstraNoteVersion.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <cmath>
#include <limits>

namespace
{
	/** Truncated toward zero; a value outside int32 counts as the most negative int32, which every clamp lifts to 0. */
	int32 IndexValue(const TSharedPtr<FJsonValue>& Value)
	{
		double Number = 0.0;
		if (!Value.IsValid() || !Value->TryGetNumber(Number))
		{
			return 0;
		}
		const double Truncated = std::trunc(Number);
		if (!(Truncated >= double(std::numeric_limits<int32>::min()) &&
		      Truncated <= double(std::numeric_limits<int32>::max())))
		{
			return std::numeric_limits<int32>::min();
		}
		return int32(Truncated);
	}

	/** Truncated toward zero and clamped to int64: the service keeps scene object hashes as signed 64-bit. */
	int64 TruncToInt64(double Value)
	{
		const double Truncated = std::trunc(Value);
		if (Truncated >= 9223372036854775807.0)
		{
			return std::numeric_limits<int64>::max();
		}
		if (Truncated <= -9223372036854775808.0)
		{
			return std::numeric_limits<int64>::min();
		}
		return int64(Truncated);
	}

	/** A point's "x", "y" and "z"; a coordinate that is missing or not a number reads 0. */
	FVector CoordinatesOf(const TSharedPtr<FJsonObject>& Point)
	{
		// Optional members: the plain getters would log an error for every 2D point or partial object.
		FVector Out = FVector::ZeroVector;
		Point->TryGetNumberField(TEXT("x"), Out.X);
		Point->TryGetNumberField(TEXT("y"), Out.Y);
		Point->TryGetNumberField(TEXT("z"), Out.Z);
		return Out;
	}

	FString WritePretty(const TSharedPtr<FJsonObject>& Object)
	{
		FString Text;
		if (Object.IsValid())
		{
			FJsonSerializer::Serialize(Object.ToSharedRef(),
			                           TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text, 0));
		}
		return Text;
	}
} // namespace

FOstraProject FOstraRecordReaders::JsonToProject(const TSharedPtr<FJsonObject>& Object)
{
	FOstraProject Project;
	Project.Id = Object->GetStringField(TEXT("id"));
	Project.Name = Object->GetStringField(TEXT("name"));
	Project.OrganisationId = Object->GetStringField(TEXT("organisation_id"));
	return Project;
}

FOstraAsset FOstraRecordReaders::JsonToAsset(const TSharedPtr<FJsonObject>& Object)
{
	FOstraAsset Asset;
	Asset.Id = Object->GetStringField(TEXT("id"));
	Asset.Name = Object->GetStringField(TEXT("name"));
	Asset.OrganisationId = Object->GetStringField(TEXT("organisation_id"));
	Object->TryGetStringField(TEXT("project_id"), Asset.ProjectId);
	Asset.AssetType = Object->GetStringField(TEXT("asset_type"));
	Asset.Status = Object->GetStringField(TEXT("status"));
	Object->TryGetStringField(TEXT("date_created"), Asset.DateCreated);
	Object->TryGetStringField(TEXT("date_modified"), Asset.DateModified);
	const TSharedPtr<FJsonObject> MetaData = FOstraApiJson::ObjectMember(Object, TEXT("meta_data"));
	if (MetaData.IsValid())
	{
		MetaData->TryGetStringField(TEXT("url"), Asset.MetaDataUrl);
	}
	FOstraApiJson::ReadAssetSummary(Object, Asset);
	return Asset;
}

int32 FOstraRecordReaders::CountStrokes(const TSharedPtr<FJsonObject>& MetaData)
{
	const TArray<TSharedPtr<FJsonValue>>* Segments = nullptr;
	if (!MetaData.IsValid() || !MetaData->TryGetArrayField(TEXT("segments"), Segments))
	{
		return 0;
	}
	int32 Count = 0;
	for (const TSharedPtr<FJsonValue>& SegmentValue : *Segments)
	{
		const TSharedPtr<FJsonObject>* Segment = nullptr;
		if (!SegmentValue.IsValid() || !SegmentValue->TryGetObject(Segment) || !Segment->IsValid())
		{
			continue;
		}
		const TArray<TSharedPtr<FJsonValue>>* Points = nullptr;
		if (!(*Segment)->TryGetArrayField(TEXT("points"), Points) || Points->Num() < 6)
		{
			continue;
		}
		const TArray<TSharedPtr<FJsonValue>>* Indices = nullptr;
		if (!(*Segment)->TryGetArrayField(TEXT("indices"), Indices) || Indices->Num() < 2)
		{
			++Count;
			continue;
		}
		const int32 LastPoint = Points->Num() / 3 - 1;
		for (int32 Pair = 0; Pair + 1 < Indices->Num(); Pair += 2)
		{
			const int32 First = FMath::Clamp(IndexValue((*Indices)[Pair]), 0, LastPoint);
			const int32 Last = FMath::Clamp(IndexValue((*Indices)[Pair + 1]), 0, LastPoint);
			if (Last > First)
			{
				++Count;
			}
		}
	}
	return Count;
}

FOstraNote FOstraRecordReaders::JsonToNote(const TSharedPtr<FJsonObject>& Object)
{
	FOstraNote Note;
	Note.Id = Object->GetStringField(TEXT("id"));
	Object->TryGetStringField(TEXT("name"), Note.Name);
	Note.NoteType = Object->GetStringField(TEXT("note_type"));
	Note.Status = Object->GetStringField(TEXT("status"));
	Note.DateCreated = Object->GetStringField(TEXT("date_created"));
	Note.DateModified = Object->GetStringField(TEXT("date_modified"));
	Object->TryGetStringField(TEXT("node_id"), Note.NodeId);

	FOstraApiJson::ReadUserRef(Object, TEXT("author"), Note.UserId, Note.AuthorName);
	FString AssigneeName;
	FOstraApiJson::ReadUserRef(Object, TEXT("assignee"), Note.AssigneeId, AssigneeName);

	const TSharedPtr<FJsonObject> Asset = FOstraApiJson::ObjectMember(Object, TEXT("asset"));
	if (Asset.IsValid())
	{
		Asset->TryGetStringField(TEXT("id"), Note.AssetId);
	}

	const TSharedPtr<FJsonObject> MetaData = FOstraApiJson::ObjectMember(Object, TEXT("meta_data"));
	if (MetaData.IsValid())
	{
		const TSharedPtr<FJsonObject> Position = FOstraApiJson::ObjectMember(MetaData, TEXT("position"));
		if (Position.IsValid())
		{
			Note.bHasPosition = true;
			const FVector Point = CoordinatesOf(Position);
			Note.PosX = float(Point.X);
			Note.PosY = float(Point.Y);
			Note.PosZ = float(Point.Z);
		}
		const TSharedPtr<FJsonObject> Direction = FOstraApiJson::ObjectMember(MetaData, TEXT("direction"));
		if (Direction.IsValid())
		{
			Note.bHasDirection = true;
			const FVector Point = CoordinatesOf(Direction);
			Note.DirX = float(Point.X);
			Note.DirY = float(Point.Y);
			Note.DirZ = float(Point.Z);
		}
		const TSharedPtr<FJsonObject> SceneObject = FOstraApiJson::ObjectMember(MetaData, TEXT("sceneObject"));
		if (SceneObject.IsValid())
		{
			SceneObject->TryGetStringField(TEXT("name"), Note.SceneObjectName);
			double Hash = 0.0;
			if (SceneObject->TryGetNumberField(TEXT("hash"), Hash))
			{
				Note.SceneObjectHash = TruncToInt64(Hash);
			}
		}
		bool bLegacy = false;
		if (MetaData->TryGetBoolField(TEXT("legacy"), bLegacy))
		{
			Note.bIsLegacy = bLegacy;
		}
		Note.AssetVersion = FOstraNoteVersion::ParseAssetVersion(MetaData);

		if (Note.NoteType.Equals(TEXT("annotation"), ESearchCase::IgnoreCase))
		{
			Note.StrokeCount = CountStrokes(MetaData);
			// Annotations drawn on a capture node store their point relative to the node; the first
			// stroke point gives the direction to look along.
			const TSharedPtr<FJsonObject> StrokeDirection = ReadNoteDirection(Object);
			const TSharedPtr<FJsonObject> NodePosition = FOstraApiJson::ObjectMember(MetaData, TEXT("nodePosition"));
			if (Note.bHasPosition && !Note.bHasDirection && StrokeDirection.IsValid() && NodePosition.IsValid())
			{
				const FVector Node = CoordinatesOf(NodePosition);
				Note.PosX += float(Node.X);
				Note.PosY += float(Node.Y);
				Note.PosZ += float(Node.Z);
				Note.bHasDirection = true;
				const FVector Along = CoordinatesOf(StrokeDirection);
				Note.DirX = float(Along.X);
				Note.DirY = float(Along.Y);
				Note.DirZ = float(Along.Z);
			}
		}
	}

	Note.RawJson = WritePretty(Object);
	return Note;
}

TSharedPtr<FJsonObject> FOstraRecordReaders::ReadNoteDirection(const TSharedPtr<FJsonObject>& Issue)
{
	if (!Issue.IsValid())
	{
		return nullptr;
	}
	TSharedPtr<FJsonObject> MetaData = FOstraApiJson::ObjectMember(Issue, TEXT("meta_data"));
	if (!MetaData.IsValid())
	{
		MetaData = MakeShared<FJsonObject>();
	}
	const TSharedPtr<FJsonObject> Direction = FOstraApiJson::ObjectMember(MetaData, TEXT("direction"));
	if (Direction.IsValid())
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
