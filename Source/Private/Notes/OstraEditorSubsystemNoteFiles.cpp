// The image or GLB file of the version a note was left on, fetched from the service's storage.

#include "Core/OstraDownloadSink.h"
#include "Core/OstraEditorSubsystem.h"
#include "Notes/OstraImageAssetFetcher.h"
#include "Notes/OstraModelAssetFetcher.h"

namespace
{
	const FOstraAsset* FindAssetById(const TArray<FOstraAsset>& Assets, const FString& AssetId)
	{
		return Assets.FindByPredicate([&AssetId](const FOstraAsset& Asset)
		                              { return Asset.Id.Equals(AssetId, ESearchCase::IgnoreCase); });
	}
} // namespace

void UOstraEditorSubsystem::FetchNoteImageAsync(const FOstraNote& Note, FBytesDone OnDone)
{
	const FOstraAsset* Found = FindAssetById(Assets, Note.AssetId);
	if (!Found)
	{
		UE_LOG(LogTemp, Warning, TEXT("OstraImageNote: note '%s' is on an asset not in this project (asset='%s')."),
		       *Note.Id, *Note.AssetId);
		OnDone(false, TArray<uint8>());
		return;
	}
	FetchNoteVersionFileAsync(*Found, Note, &FOstraImageAssetFetcher::ResolveImageStoragePath, TEXT("OstraImageNote"),
	                          TEXT("image"), OstraDownloadLimits::NoteImage, MoveTemp(OnDone));
}

void UOstraEditorSubsystem::FetchModelNoteGlbAsync(const FOstraNote& Note, FBytesDone OnDone)
{
	// A model note may belong to a model that the active asset embeds rather than to an asset of the project.
	const FOstraAsset* Found = FindAssetById(Assets, Note.AssetId);
	if (!Found)
	{
		Found = FindAssetById(EmbeddedModelAssets, Note.AssetId);
	}
	if (!Found)
	{
		UE_LOG(LogTemp, Warning, TEXT("OstraModelGlb: note '%s' is on an asset not in this project (asset='%s')."),
		       *Note.Id, *Note.AssetId);
		OnDone(false, TArray<uint8>());
		return;
	}
	FetchNoteVersionFileAsync(*Found, Note, &FOstraModelAssetFetcher::ResolveGlbStoragePath, TEXT("OstraModelGlb"),
	                          TEXT("GLB"), OstraDownloadLimits::ModelGlb, MoveTemp(OnDone));
}

void UOstraEditorSubsystem::FetchNoteVersionFileAsync(const FOstraAsset& Asset, const FOstraNote& Note,
                                                      FString (*Resolve)(const FOstraAsset&,
                                                                         const TArray<FOstraVersion>&, int32),
                                                      const TCHAR* LogPrefix, const TCHAR* FileKind, int64 MaxBytes,
                                                      FBytesDone OnDone)
{
	FetchVersionsAsync(Asset.Id,
	                   [this, Asset, NoteId = Note.Id, Version = Note.AssetVersion, Resolve, LogPrefix, FileKind,
	                    MaxBytes, OnDone = MoveTemp(OnDone)](bool bOk, TArray<FOstraVersion> Versions) mutable
	                   {
		                   const FString Path = bOk ? Resolve(Asset, Versions, Version) : FString();
		                   if (Path.IsEmpty())
		                   {
			                   UE_LOG(LogTemp, Warning, TEXT("%s: no resolvable %s path for note '%s' (asset='%s')."),
			                          LogPrefix, FileKind, *NoteId, *Asset.Id);
			                   OnDone(false, TArray<uint8>());
			                   return;
		                   }
		                   FetchStorageBytesAsync(Path, MaxBytes, MoveTemp(OnDone));
	                   });
}
