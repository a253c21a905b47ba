#include "Core/OstraDownloadSink.h"

#include "HAL/FileManager.h"

FOstraDownloadSink::FOstraDownloadSink(int64 InMaxBytes, const FString& InFile) : MaxBytes(InMaxBytes), File(InFile)
{
	SetIsSaving(true);
}

FOstraDownloadSink::~FOstraDownloadSink()
{
	Close();
}

void FOstraDownloadSink::Serialize(void* V, int64 Length)
{
	if (IsError() || Length <= 0)
	{
		return;
	}
	if (Received + Length > MaxBytes)
	{
		// Stop reading here: the rest of a reply that is too large is never fetched.
		bOverLimit = true;
		SetError();
		return;
	}
	if (File.IsEmpty())
	{
		Bytes.Append(static_cast<const uint8*>(V), int32(Length));
	}
	else
	{
		if (!Writer)
		{
			// Opened with the first byte, so a download that brings nothing leaves no file behind. What is
			// in the way goes first (a link as a link) and the file is then created anew, never opened
			// through a link someone left at its name.
			IFileManager::Get().Delete(*File, false, true, true);
			Writer.Reset(IFileManager::Get().CreateFileWriter(*File, FILEWRITE_NoReplaceExisting));
		}
		if (!Writer)
		{
			SetError();
			return;
		}
		Writer->Serialize(V, Length);
		if (Writer->IsError())
		{
			SetError();
			return;
		}
	}
	Received += Length;
}

bool FOstraDownloadSink::Close()
{
	if (Writer)
	{
		if (!Writer->Close())
		{
			SetError();
		}
		Writer.Reset();
	}
	return !IsError();
}

void FOstraDownloadSink::Discard()
{
	Close();
	Bytes.Empty();
	if (!File.IsEmpty())
	{
		IFileManager::Get().Delete(*File, false, true, true);
	}
}
