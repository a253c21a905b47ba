#include "Core/OstraApiJson.h"

#include "Containers/Set.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <cmath>
#include <limits>

namespace
{
	/** Truncates toward zero, clamped to int32 so an absurd number from the service cannot overflow. */
	int32 TruncToInt32(double Value)
	{
		const double Truncated = std::trunc(Value);
		if (Truncated >= double(std::numeric_limits<int32>::max()))
		{
			return std::numeric_limits<int32>::max();
		}
		if (Truncated <= double(std::numeric_limits<int32>::min()))
		{
			return std::numeric_limits<int32>::min();
		}
		return int32(Truncated);
	}

	bool IsLive(const TSharedPtr<FJsonObject>& Object)
	{
		FString State;
		return Object->TryGetStringField(TEXT("state"), State) && State.Equals(TEXT("live"), ESearchCase::IgnoreCase);
	}
} // namespace

FString FOstraApiJson::WriteBody(const TSharedRef<FJsonObject>& Object)
{
	FString Text;
	const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer =
	    TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text, 0);
	FJsonSerializer::Serialize(Object, Writer);
	return Text;
}

FString FOstraApiJson::CreateProjectBody(const FString& ProjectId, const FString& Name)
{
	const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("id"), ProjectId);
	Body->SetStringField(TEXT("name"), Name);
	return WriteBody(Body);
}

FString FOstraApiJson::CreateAssetBody(const FString& AssetId, const FString& Name, const FString& AssetType)
{
	const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("id"), AssetId);
	Body->SetStringField(TEXT("name"), Name);
	Body->SetStringField(TEXT("type"), AssetType);
	return WriteBody(Body);
}

FString FOstraApiJson::CreateVersionBody(const FString& VersionId)
{
	const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("id"), VersionId);
	return WriteBody(Body);
}

FString FOstraApiJson::PathSegment(const FString& Id)
{
	// "." and ".." survive percent-encoding but would be folded away as dot segments by URL handling.
	if (Id == TEXT(".") || Id == TEXT(".."))
	{
		return Id.Replace(TEXT("."), TEXT("%2E"), ESearchCase::CaseSensitive);
	}
	return FGenericPlatformHttp::UrlEncode(Id);
}

FString FOstraApiJson::PageEndpoint(const FString& Endpoint, const FString& Cursor)
{
	int32 QueryStart = INDEX_NONE;
	const TCHAR* Separator = Endpoint.FindChar(TEXT('?'), QueryStart) ? TEXT("&") : TEXT("?");
	FString Result = FString::Printf(TEXT("%s%slimit=%d"), *Endpoint, Separator, PageLimit);
	if (!Cursor.IsEmpty())
	{
		Result += TEXT("&after=");
		Result += FGenericPlatformHttp::UrlEncode(Cursor);
	}
	return Result;
}

TSharedPtr<FJsonObject> FOstraApiJson::ObjectMember(const TSharedPtr<FJsonObject>& Object, const FString& MemberName)
{
	const TSharedPtr<FJsonObject>* Member = nullptr;
	if (!Object.IsValid() || !Object->TryGetObjectField(MemberName, Member))
	{
		return nullptr;
	}
	return *Member;
}

TSharedPtr<FJsonObject> FOstraApiJson::ReadObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object) || !Object.IsValid())
	{
		return nullptr;
	}
	return Object;
}

bool FOstraApiJson::ParsePage(const FString& Text, TArray<TSharedPtr<FJsonObject>>& OutItems, FString& OutNext)
{
	OutItems.Reset();
	OutNext.Reset();
	const TSharedPtr<FJsonObject> Page = ReadObject(Text);
	const TArray<TSharedPtr<FJsonValue>>* Items = nullptr;
	if (!Page.IsValid() || !Page->TryGetArrayField(TEXT("items"), Items))
	{
		return false;
	}
	for (const TSharedPtr<FJsonValue>& Item : *Items)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (Item.IsValid() && Item->TryGetObject(Object) && Object->IsValid())
		{
			OutItems.Add(*Object);
		}
	}
	Page->TryGetStringField(TEXT("next"), OutNext);
	return true;
}

bool FOstraApiJson::ParseMe(const FString& Text, TSharedPtr<FJsonObject>& OutUser,
                            TArray<FOstraOrganisation>& OutOrganisations)
{
	OutOrganisations.Reset();
	const TSharedPtr<FJsonObject> Me = ReadObject(Text);
	const TSharedPtr<FJsonObject> User = ObjectMember(Me, TEXT("user"));
	if (!User.IsValid())
	{
		return false;
	}
	OutUser = User;

	FString HomeId;
	User->TryGetStringField(TEXT("organisation_id"), HomeId);

	const TArray<TSharedPtr<FJsonValue>>* Organisations = nullptr;
	if (!Me->TryGetArrayField(TEXT("organisations"), Organisations))
	{
		return true;
	}
	TSet<FString> Seen;
	for (const TSharedPtr<FJsonValue>& Value : *Organisations)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (!Value.IsValid() || !Value->TryGetObject(Object) || !Object->IsValid())
		{
			continue;
		}
		FOstraOrganisation Organisation;
		if (!(*Object)->TryGetStringField(TEXT("id"), Organisation.Id) || Organisation.Id.IsEmpty())
		{
			continue;
		}
		(*Object)->TryGetStringField(TEXT("name"), Organisation.Name);
		if (Seen.Contains(Organisation.Id))
		{
			continue;
		}
		Seen.Add(Organisation.Id);
		if (Organisation.Id.Equals(HomeId, ESearchCase::IgnoreCase))
		{
			OutOrganisations.Insert(Organisation, 0);
		}
		else
		{
			OutOrganisations.Add(Organisation);
		}
	}
	return true;
}

bool FOstraApiJson::ReadUserRef(const TSharedPtr<FJsonObject>& Object, const TCHAR* MemberName, FString& OutId,
                                FString& OutName)
{
	OutId.Reset();
	OutName.Reset();
	const TSharedPtr<FJsonObject> Ref = ObjectMember(Object, MemberName);
	if (!Ref.IsValid() || !IsLive(Ref))
	{
		return false;
	}
	Ref->TryGetStringField(TEXT("id"), OutId);
	Ref->TryGetStringField(TEXT("name"), OutName);
	return !OutId.IsEmpty();
}

bool FOstraApiJson::ParseReply(const TSharedPtr<FJsonObject>& Object, FOstraComment& OutReply)
{
	FOstraComment Reply;
	if (!Object.IsValid() || !Object->TryGetStringField(TEXT("id"), Reply.Id) || Reply.Id.IsEmpty())
	{
		return false;
	}
	Object->TryGetStringField(TEXT("body"), Reply.Body);
	Object->TryGetStringField(TEXT("date_created"), Reply.DateCreated);
	ReadUserRef(Object, TEXT("author"), Reply.UserId, Reply.AuthorName);
	OutReply = Reply;
	return true;
}

bool FOstraApiJson::ParseVersion(const TSharedPtr<FJsonObject>& Object, FOstraVersion& OutVersion)
{
	if (!Object.IsValid())
	{
		return false;
	}
	FString State;
	if (Object->TryGetStringField(TEXT("state"), State) && !State.Equals(TEXT("complete"), ESearchCase::IgnoreCase))
	{
		return false;
	}
	FOstraVersion Version;
	double Number = 0.0;
	const bool bHasMembers = Object->TryGetStringField(TEXT("id"), Version.Id) &&
	                         Object->TryGetStringField(TEXT("organisation_id"), Version.OrganisationId) &&
	                         Object->TryGetStringField(TEXT("asset_id"), Version.AssetId) &&
	                         Object->TryGetNumberField(TEXT("number"), Number);
	// A number past the int32 range is not a version number the plug-in could use.
	if (!bHasMembers || Version.Id.IsEmpty() || Version.OrganisationId.IsEmpty() || Version.AssetId.IsEmpty() ||
	    !(Number >= 1.0) || Number >= double(std::numeric_limits<int32>::max()) + 1.0)
	{
		return false;
	}
	Version.Number = TruncToInt32(Number);
	Object->TryGetStringField(TEXT("date_completed"), Version.DateCompleted);
	const TSharedPtr<FJsonObject> Files = ObjectMember(Object, TEXT("files"));
	if (Files.IsValid())
	{
		Files->TryGetStringField(TEXT("kind"), Version.Kind);
		Files->TryGetStringField(TEXT("file"), Version.File);
		Files->TryGetStringField(TEXT("manifest"), Version.Manifest);
		Files->TryGetStringField(TEXT("thumbnail"), Version.Thumbnail);
		Files->TryGetStringField(TEXT("hash"), Version.Hash);
	}
	OutVersion = Version;
	return true;
}

void FOstraApiJson::ReadAssetSummary(const TSharedPtr<FJsonObject>& Object, FOstraAsset& InOutAsset)
{
	if (!Object.IsValid())
	{
		return;
	}
	TSharedPtr<FJsonObject> Summary = ObjectMember(Object, TEXT("summary"));
	if (!Summary.IsValid())
	{
		if (!ObjectMember(Object, TEXT("project")).IsValid())
		{
			return;
		}
		Summary = Object;
	}

	double Version = 0.0;
	InOutAsset.LatestVersion = Summary->TryGetNumberField(TEXT("version"), Version) ? TruncToInt32(Version) : 0;
	InOutAsset.ThumbnailPath.Reset();
	Summary->TryGetStringField(TEXT("thumbnail"), InOutAsset.ThumbnailPath);
	if (InOutAsset.ProjectId.IsEmpty())
	{
		const TSharedPtr<FJsonObject> Project = ObjectMember(Summary, TEXT("project"));
		if (Project.IsValid())
		{
			Project->TryGetStringField(TEXT("id"), InOutAsset.ProjectId);
		}
	}
	Summary->TryGetStringField(TEXT("date_modified"), InOutAsset.DateModified);
}

bool FOstraApiJson::ParseEmbeddedModels(const FString& Text, TArray<FOstraAsset>& OutAssets)
{
	OutAssets.Reset();
	TArray<TSharedPtr<FJsonValue>> Embeds;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Embeds))
	{
		return false;
	}
	TSet<FString> Seen;
	for (const TSharedPtr<FJsonValue>& Embed : Embeds)
	{
		const TSharedPtr<FJsonObject>* EmbedObject = nullptr;
		if (!Embed.IsValid() || !Embed->TryGetObject(EmbedObject) || !EmbedObject->IsValid())
		{
			continue;
		}
		const TSharedPtr<FJsonObject> Model = ObjectMember(*EmbedObject, TEXT("model"));
		if (!Model.IsValid() || !IsLive(Model))
		{
			continue;
		}
		FOstraAsset Asset;
		if (!Model->TryGetStringField(TEXT("id"), Asset.Id) || Asset.Id.IsEmpty() || Seen.Contains(Asset.Id))
		{
			continue;
		}
		Seen.Add(Asset.Id);
		Model->TryGetStringField(TEXT("name"), Asset.Name);
		Model->TryGetStringField(TEXT("asset_type"), Asset.AssetType);
		Model->TryGetStringField(TEXT("status"), Asset.Status);
		Model->TryGetStringField(TEXT("organisation_id"), Asset.OrganisationId);
		ReadAssetSummary(Model, Asset);
		OutAssets.Add(Asset);
	}
	return true;
}

FString FOstraApiJson::VersionStoragePath(const FString& ProjectId, const FOstraVersion& Version,
                                          const FString& FileName)
{
	if (Version.OrganisationId.IsEmpty() || ProjectId.IsEmpty() || Version.AssetId.IsEmpty() || Version.Id.IsEmpty() ||
	    FileName.IsEmpty())
	{
		return FString();
	}
	// The file name may itself be a relative path (a panorama node's folder); each of its parts, like each
	// id, stays one segment so that a value from the service cannot climb out of the version's folder.
	TArray<FString> FileParts;
	FileName.ParseIntoArray(FileParts, TEXT("/"), false);
	for (FString& Part : FileParts)
	{
		Part = PathSegment(Part);
	}
	return FString::Printf(TEXT("%s/%s/%s/%s/%s"), *PathSegment(Version.OrganisationId), *PathSegment(ProjectId),
	                       *PathSegment(Version.AssetId), *PathSegment(Version.Id),
	                       *FString::Join(FileParts, TEXT("/")));
}
