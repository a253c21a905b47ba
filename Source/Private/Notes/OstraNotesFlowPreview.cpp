// Previews of a note in the standalone viewer: the note's model, photo or panorama fetched into the
// preview folder, its data file beside it, and the viewer started on them.

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraNoteVersion.h"
#include "Core/OstraSafePaths.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Notes/OstraNotesFlow.h"
#include "Notes/OstraViewerLauncher.h"
#include "Notes/OstraViewerSidecar.h"

namespace
{
	/**
	 * The part of a preview's file names that tells its note: the id itself when it is a plain name,
	 * else a number made from it. Two previews in flight never share a picture or a data file.
	 */
	FString PreviewNoteKey(const FString& NoteId)
	{
		return FOstraSafePaths::IsPlainFolderName(NoteId) ? NoteId
		                                                  : FString::Printf(TEXT("note%08x"), GetTypeHash(NoteId));
	}

	/**
	 * The largest photo a preview opens, by the size its header declares. The viewer decodes it whole to 8-bit
	 * pixels: 8192 x 8192 is about 200 MiB, far more than a screen shows, and no side may pass 16384, the viewer's
	 * largest picture. A few hundred kilobytes from the service can declare gigabytes of pixels.
	 */
	constexpr int64 MaxPreviewSide = 16384;
	constexpr int64 MaxPreviewPixels = int64(8192) * 8192;

	bool IsPreviewable(int64 Width, int64 Height)
	{
		return Width <= MaxPreviewSide && Height <= MaxPreviewSide && Width * Height <= MaxPreviewPixels;
	}
} // namespace

void FOstraNotesFlow::OpenPreview(TSharedPtr<FOstraNote> Note)
{
	if (!Note.IsValid() || PreviewsInFlight.Contains(Note->Id))
	{
		return;
	}
	UOstraEditorSubsystem* Subsystem = GetSubsystem();
	if (!Subsystem)
	{
		return;
	}
	PreviewsInFlight.Add(Note->Id);
	Subsystem->BroadcastStatus(
	    FString::Printf(TEXT("Opening %s in the Ostra Viewer..."), *FOstraNoteVersion::GetShortVersionLabel(*Note)));
	if (Note->bIsModelNote)
	{
		OpenModelPreview(Note);
	}
	else if (Note->bIsImageNote)
	{
		OpenImagePreview(Note);
	}
	else
	{
		OpenPanoramaPreview(Note);
	}
}

void FOstraNotesFlow::OpenModelPreview(TSharedPtr<FOstraNote> Note)
{
	const TWeakPtr<FOstraNotesFlow> WeakFlow = AsShared();
	GetSubsystem()->FetchModelNoteGlbAsync(
	    *Note,
	    [WeakFlow, Note](bool bOk, TArray<uint8> Bytes)
	    {
		    const TSharedPtr<FOstraNotesFlow> Flow = WeakFlow.Pin();
		    if (!Flow.IsValid())
		    {
			    return;
		    }
		    if (!bOk || Bytes.Num() == 0)
		    {
			    Flow->FinishPreview(Note->Id, TEXT("Failed to fetch the model, please try again."));
			    return;
		    }
		    Flow->LaunchPreview(Note->Id, TEXT("model"), TEXT("glb"), Bytes,
		                        FOstraViewerSidecar::BuildModelSidecar(*Note), TArray<FString>());
	    });
}

void FOstraNotesFlow::OpenImagePreview(TSharedPtr<FOstraNote> Note)
{
	const TWeakPtr<FOstraNotesFlow> WeakFlow = AsShared();
	GetSubsystem()->FetchNoteImageAsync(
	    *Note,
	    [WeakFlow, Note](bool bOk, TArray<uint8> Bytes)
	    {
		    const TSharedPtr<FOstraNotesFlow> Flow = WeakFlow.Pin();
		    if (!Flow.IsValid())
		    {
			    return;
		    }
		    if (!bOk || Bytes.Num() == 0)
		    {
			    Flow->FinishPreview(Note->Id, TEXT("Failed to fetch the photo, please try again."));
			    return;
		    }
		    IImageWrapperModule& Module =
		        FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
		    const EImageFormat Format = Module.DetectImageFormat(Bytes.GetData(), Bytes.Num());
		    FIntPoint Size(0, 0);
		    const TSharedPtr<IImageWrapper> Wrapper =
		        Format == EImageFormat::Invalid ? nullptr : Module.CreateImageWrapper(Format);
		    // The wrapper reads the header only: the photo itself is decoded by the viewer.
		    if (Wrapper.IsValid() && Wrapper->SetCompressed(Bytes.GetData(), Bytes.Num()))
		    {
			    if (!IsPreviewable(Wrapper->GetWidth(), Wrapper->GetHeight()))
			    {
				    Flow->FinishPreview(Note->Id,
				                        FString::Printf(TEXT("The photo is too large to preview: %lld x %lld ")
				                                            TEXT("pixels, more than 8192 x 8192."),
				                                        Wrapper->GetWidth(), Wrapper->GetHeight()));
				    return;
			    }
			    Size = FIntPoint(int32(Wrapper->GetWidth()), int32(Wrapper->GetHeight()));
		    }
		    Flow->LaunchPreview(Note->Id, TEXT("image"), Format == EImageFormat::PNG ? TEXT("png") : TEXT("jpg"), Bytes,
		                        FOstraViewerSidecar::BuildImageSidecar(*Note, Size), TArray<FString>());
	    });
}

void FOstraNotesFlow::OpenPanoramaPreview(TSharedPtr<FOstraNote> Note)
{
	const TWeakPtr<FOstraNotesFlow> WeakFlow = AsShared();
	GetSubsystem()->FetchNotePanoramaAsync(
	    *Note,
	    [WeakFlow, Note](bool bOk, FOstraNotePanorama Panorama)
	    {
		    const TSharedPtr<FOstraNotesFlow> Flow = WeakFlow.Pin();
		    UOstraEditorSubsystem* Subsystem = GetSubsystem();
		    if (!Flow.IsValid())
		    {
			    return;
		    }
		    if (!bOk || !Subsystem)
		    {
			    Flow->FinishPreview(Note->Id, TEXT("Failed to fetch the panorama, please try again."));
			    return;
		    }
		    const FString Folder = GetPanoramaTileFolder(Panorama);
		    if (Panorama.TileSize < 1 || Panorama.TileFormat.IsEmpty() || Folder.IsEmpty())
		    {
			    Flow->FinishPanoramaPreview(Note, Panorama, false, FString());
			    return;
		    }
		    Subsystem->DownloadPanoramaTilesAsync(Panorama, Folder,
		                                          [WeakFlow, Note, Panorama, Folder](bool bTiles)
		                                          {
			                                          if (const TSharedPtr<FOstraNotesFlow> Flow = WeakFlow.Pin())
			                                          {
				                                          Flow->FinishPanoramaPreview(Note, Panorama, bTiles, Folder);
			                                          }
		                                          });
	    });
}

FString FOstraNotesFlow::GetPanoramaTileFolder(const FOstraNotePanorama& Panorama)
{
	// The hash names a folder only in its strict form, so that the service can never point the tile cache
	// outside "pano_tiles".
	if (!Panorama.TileHash.IsEmpty() && !FOstraSafePaths::IsPlainFolderName(Panorama.TileHash))
	{
		return FString();
	}
	return FPaths::Combine(FOstraViewerLauncher::GetPreviewDir(), TEXT("pano_tiles"),
	                       Panorama.TileHash.IsEmpty() ? FString(TEXT("no_hash")) : Panorama.TileHash);
}

void FOstraNotesFlow::FinishPanoramaPreview(TSharedPtr<FOstraNote> Note, const FOstraNotePanorama& Panorama,
                                            bool bTilesAvailable, const FString& TileFolder)
{
	TArray<FString> ExtraArgs;
	if (bTilesAvailable)
	{
		ExtraArgs.Add(TEXT("--tiles=") + TileFolder);
		ExtraArgs.Add(TEXT("--tile-format=") + Panorama.TileFormat);
		if (!Panorama.TileHash.IsEmpty())
		{
			ExtraArgs.Add(TEXT("--tile-hash=") + Panorama.TileHash);
		}
	}
	else
	{
		UE_LOG(LogTemp, Log, TEXT("Ostra Viewer: full-res tiles unavailable, showing the single panorama image"));
	}
	LaunchPreview(Note->Id, TEXT("panorama"), TEXT("jpg"), Panorama.ImageBytes,
	              FOstraViewerSidecar::BuildPanoramaSidecar(*Note), ExtraArgs);
}

void FOstraNotesFlow::LaunchPreview(const FString& NoteId, const FString& Mode, const FString& Extension,
                                    const TArray<uint8>& Bytes, const TSharedRef<FJsonObject>& Data,
                                    const TArray<FString>& ExtraArgs)
{
	const FString Path =
	    FPaths::Combine(FOstraViewerLauncher::GetPreviewDir(),
	                    FString::Printf(TEXT("preview_%s_%s.%s"), *Mode, *PreviewNoteKey(NoteId), *Extension));
	if (!FFileHelper::SaveArrayToFile(Bytes, *Path))
	{
		FinishPreview(NoteId, TEXT("Could not save the preview file."));
		return;
	}
	FString LaunchError;
	const bool bLaunched = FOstraViewerLauncher::Launch(Mode, Path, Data, ExtraArgs, LaunchError);
	FinishPreview(NoteId, bLaunched ? FString() : LaunchError);
}

void FOstraNotesFlow::FinishPreview(const FString& NoteId, const FString& Message)
{
	PreviewsInFlight.Remove(NoteId);
	UOstraEditorSubsystem* Subsystem = GetSubsystem();
	if (!Message.IsEmpty() && Subsystem)
	{
		Subsystem->BroadcastStatus(Message);
	}
}
