// Review notes of the active asset: the notes chain (own, embedded-model and image-asset notes),
// replies, and the status toggle with the refetch that brings a change back.

#include "Core/OstraApiJson.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraLib.h"
#include "Core/OstraNoteVersion.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	FString NotesEndpoint(const FString& AssetId)
	{
		return FString::Printf(TEXT("assets/%s/notes"), *FOstraApiJson::PathSegment(AssetId));
	}
} // namespace

bool UOstraEditorSubsystem::IsSelectionUnchanged(const FString& AssetId, const FString& ProjectId) const
{
	return ActiveAsset.Id.Equals(AssetId, ESearchCase::IgnoreCase) &&
	       ActiveProject.Id.Equals(ProjectId, ESearchCase::IgnoreCase);
}

void UOstraEditorSubsystem::FetchNotesAsync(const FString& AssetId, TFunction<void(bool, TArray<FOstraNote>)> OnDone)
{
	TArray<FOstraAsset> ImageAssets;
	for (const FOstraAsset& Asset : Assets)
	{
		if (Asset.AssetType.Equals(TEXT("image"), ESearchCase::IgnoreCase) &&
		    Asset.ProjectId.Equals(ActiveProject.Id, ESearchCase::IgnoreCase))
		{
			ImageAssets.Add(Asset);
		}
	}

	// A chain takes a while; if the user picks another asset or project meanwhile, its list belongs to
	// a selection that is gone and must not replace the notes now shown.
	FNotesDone Finish =
	    [this, AssetId, ProjectId = ActiveProject.Id, OnDone = MoveTemp(OnDone)](bool bOk, TArray<FOstraNote> List)
	{
		if (!bOk || !IsSelectionUnchanged(AssetId, ProjectId))
		{
			OnDone(false, TArray<FOstraNote>());
			return;
		}
		Notes = List;
		RebuildNoteMarkers();
		OnNotesChanged.Broadcast();
		OnDone(true, MoveTemp(List));
	};

	if (AssetId.IsEmpty())
	{
		FetchChildImageNotes(MoveTemp(ImageAssets), 0, TArray<FOstraNote>(), MoveTemp(Finish));
		return;
	}
	FetchAllPagesAsync(
	    NotesEndpoint(AssetId),
	    [this, AssetId, ImageAssets = MoveTemp(ImageAssets),
	     Finish = MoveTemp(Finish)](bool bOk, TArray<TSharedPtr<FJsonObject>> Items) mutable
	    {
		    if (!bOk)
		    {
			    Finish(false, TArray<FOstraNote>());
			    return;
		    }
		    int32 Latest = 0;
		    if (const FOstraAsset* Listed = Assets.FindByPredicate(
		            [&AssetId](const FOstraAsset& Asset) { return Asset.Id.Equals(AssetId, ESearchCase::IgnoreCase); }))
		    {
			    Latest = Listed->LatestVersion;
		    }
		    else if (ActiveAsset.Id.Equals(AssetId, ESearchCase::IgnoreCase))
		    {
			    Latest = ActiveAsset.LatestVersion;
		    }
		    TArray<FOstraNote> Own;
		    ParseAssetNotes(Items, Own, [Latest](FOstraNote& Note) { Note.AssetLatestVersion = Latest; });
		    // ISO dates compare as text; the greater one is the newer note.
		    Own.Sort([](const FOstraNote& A, const FOstraNote& B)
		             { return A.DateCreated.Compare(B.DateCreated, ESearchCase::IgnoreCase) > 0; });
		    FetchEmbeddedModelsAsync(
		        AssetId, [this, ImageAssets = MoveTemp(ImageAssets), Own = MoveTemp(Own),
		                  Finish = MoveTemp(Finish)](TArray<FOstraAsset> Models) mutable
		        { FetchChildModelNotes(MoveTemp(Models), MoveTemp(ImageAssets), 0, MoveTemp(Own), MoveTemp(Finish)); });
	    });
}

void UOstraEditorSubsystem::FetchEmbeddedModelsAsync(const FString& AssetId,
                                                     TFunction<void(TArray<FOstraAsset>)> OnDone)
{
	const FString ProjectId = ActiveProject.Id;
	const FString SelectedAssetId = ActiveAsset.Id;
	FetchVersionsAsync(AssetId,
	                   [this, AssetId, ProjectId, SelectedAssetId,
	                    OnDone = MoveTemp(OnDone)](bool bOk, TArray<FOstraVersion> Versions) mutable
	                   {
		                   const FOstraVersion* Latest = bOk ? FOstraNoteVersion::FindVersion(Versions, 0) : nullptr;
		                   if (!Latest)
		                   {
			                   OnDone(TArray<FOstraAsset>());
			                   return;
		                   }
		                   const FString Endpoint = FString::Printf(TEXT("assets/%s/versions/%s/embeds"),
		                                                            *FOstraApiJson::PathSegment(AssetId),
		                                                            *FOstraApiJson::PathSegment(Latest->Id));
		                   MakeRequest(TEXT("GET"), Endpoint, FString(), true,
		                               [this, ProjectId, SelectedAssetId,
		                                OnDone = MoveTemp(OnDone)](bool bEmbedsOk, int32, FString Text)
		                               {
			                               TArray<FOstraAsset> Models;
			                               if (!bEmbedsOk || !FOstraApiJson::ParseEmbeddedModels(Text, Models))
			                               {
				                               Models.Reset();
			                               }
			                               // Models of an asset that is no longer selected must not stand for the new
			                               // one's.
			                               if (IsSelectionUnchanged(SelectedAssetId, ProjectId))
			                               {
				                               EmbeddedModelAssets = Models;
			                               }
			                               OnDone(MoveTemp(Models));
		                               });
	                   });
}

void UOstraEditorSubsystem::FetchChildModelNotes(TArray<FOstraAsset> Models, TArray<FOstraAsset> ImageAssets,
                                                 int32 Index, TArray<FOstraNote> SoFar, FNotesDone OnDone)
{
	if (Index >= Models.Num())
	{
		FetchChildImageNotes(MoveTemp(ImageAssets), 0, MoveTemp(SoFar), MoveTemp(OnDone));
		return;
	}
	const FOstraAsset Model = Models[Index];
	FetchAllPagesAsync(
	    NotesEndpoint(Model.Id),
	    [this, Model, Models = MoveTemp(Models), ImageAssets = MoveTemp(ImageAssets), Index, SoFar = MoveTemp(SoFar),
	     OnDone = MoveTemp(OnDone)](bool bOk, TArray<TSharedPtr<FJsonObject>> Items) mutable
	    {
		    if (bOk)
		    {
			    ParseAssetNotes(Items, SoFar,
			                    [&Model](FOstraNote& Note)
			                    {
				                    Note.bIsModelNote = true;
				                    Note.AssetLatestVersion = Model.LatestVersion;
				                    if (Note.SceneObjectName.IsEmpty())
				                    {
					                    Note.SceneObjectName = Model.Name;
				                    }
			                    });
		    }
		    FetchChildModelNotes(MoveTemp(Models), MoveTemp(ImageAssets), Index + 1, MoveTemp(SoFar), MoveTemp(OnDone));
	    });
}

void UOstraEditorSubsystem::FetchChildImageNotes(TArray<FOstraAsset> ImageAssets, int32 Index, TArray<FOstraNote> SoFar,
                                                 FNotesDone OnDone)
{
	if (Index >= ImageAssets.Num())
	{
		OnDone(true, MoveTemp(SoFar));
		return;
	}
	const FOstraAsset Image = ImageAssets[Index];
	FetchAllPagesAsync(NotesEndpoint(Image.Id),
	                   [this, Image, ImageAssets = MoveTemp(ImageAssets), Index, SoFar = MoveTemp(SoFar),
	                    OnDone = MoveTemp(OnDone)](bool bOk, TArray<TSharedPtr<FJsonObject>> Items) mutable
	                   {
		                   if (bOk)
		                   {
			                   ParseAssetNotes(Items, SoFar,
			                                   [&Image](FOstraNote& Note)
			                                   {
				                                   Note.bIsImageNote = true;
				                                   Note.AssetLatestVersion = Image.LatestVersion;
			                                   });
		                   }
		                   FetchChildImageNotes(MoveTemp(ImageAssets), Index + 1, MoveTemp(SoFar), MoveTemp(OnDone));
	                   });
}

void UOstraEditorSubsystem::ParseAssetNotes(const TArray<TSharedPtr<FJsonObject>>& Items, TArray<FOstraNote>& OutNotes,
                                            TFunctionRef<void(FOstraNote&)> Adjust)
{
	for (const TSharedPtr<FJsonObject>& Item : Items)
	{
		FString NoteType;
		if (Item.IsValid())
		{
			Item->TryGetStringField(TEXT("note_type"), NoteType);
		}
		if (!NoteType.Equals(TEXT("comment"), ESearchCase::IgnoreCase) &&
		    !NoteType.Equals(TEXT("annotation"), ESearchCase::IgnoreCase))
		{
			continue;
		}
		FOstraNote Note = JsonToNote(Item);
		Adjust(Note);
		OutNotes.Add(MoveTemp(Note));
	}
}

void UOstraEditorSubsystem::FetchRepliesAsync(const FString& NoteId,
                                              TFunction<void(bool, TArray<FOstraComment>)> OnDone)
{
	FetchAllPagesAsync(FString::Printf(TEXT("notes/%s/replies"), *FOstraApiJson::PathSegment(NoteId)),
	                   [OnDone = MoveTemp(OnDone)](bool bOk, TArray<TSharedPtr<FJsonObject>> Items)
	                   {
		                   TArray<FOstraComment> Replies;
		                   for (const TSharedPtr<FJsonObject>& Item : Items)
		                   {
			                   FOstraComment Reply;
			                   if (FOstraApiJson::ParseReply(Item, Reply))
			                   {
				                   Replies.Add(MoveTemp(Reply));
			                   }
		                   }
		                   OnDone(bOk, MoveTemp(Replies));
	                   });
}

void UOstraEditorSubsystem::AddReplyAsync(const FOstraNote& Note, const FString& Text, TFunction<void(bool)> OnDone)
{
	const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("id"), FOstraLib::NewUuid());
	Body->SetStringField(TEXT("body"), Text);
	SendNoteChange(TEXT("POST"), FString::Printf(TEXT("notes/%s/replies"), *FOstraApiJson::PathSegment(Note.Id)),
	               FOstraApiJson::WriteBody(Body), MoveTemp(OnDone));
}

void UOstraEditorSubsystem::ToggleNoteStatusAsync(const FOstraNote& Note, TFunction<void(bool)> OnDone)
{
	const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("status"),
	                     Note.Status.Equals(TEXT("open"), ESearchCase::IgnoreCase) ? TEXT("resolved") : TEXT("open"));
	SendNoteChange(TEXT("PATCH"), FString::Printf(TEXT("notes/%s"), *FOstraApiJson::PathSegment(Note.Id)),
	               FOstraApiJson::WriteBody(Body), MoveTemp(OnDone));
}

void UOstraEditorSubsystem::SendNoteChange(const FString& Verb, const FString& Endpoint, const FString& Body,
                                           TFunction<void(bool)> OnDone)
{
	const FString AssetId = ActiveAsset.Id;
	MakeRequest(Verb, Endpoint, Body, true,
	            [this, AssetId, OnDone = MoveTemp(OnDone)](bool bOk, int32, FString)
	            {
		            // The change shows only through a fresh list; the operation changes nothing here itself.
		            if (bOk && !AssetId.IsEmpty())
		            {
			            FetchNotesAsync(AssetId, [](bool, TArray<FOstraNote>) {});
		            }
		            OnDone(bOk);
	            });
}
