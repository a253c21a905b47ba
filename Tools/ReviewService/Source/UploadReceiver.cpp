#include "UploadReceiver.h"

namespace OstraReview
{
	namespace
	{
		/** Longer than any storage path a key may name. */
		constexpr size_t MaxKeyBytes = 4096;
	} // namespace

	UploadReceiver::UploadReceiver(std::filesystem::path InTemporary, uint64_t InMaxFileBytes)
	    : Temporary(std::move(InTemporary)), MaxFileBytes(InMaxFileBytes)
	{
	}

	UploadReceiver::EResult UploadReceiver::Receive(const httplib::ContentReader& Content)
	{
		const bool bRead = Content([this](const httplib::MultipartFormData& Part) { return BeginPart(Part); },
		                           [this](const char* Data, size_t Size) { return TakeBytes(Data, Size); });
		// A file cut short or over the limit is dropped unsynced; only a whole one is worth the disk's time.
		if (Temporary.IsOpen() && bRead && !bTooLarge && !WriteError)
		{
			WriteError = Temporary.Finish();
		}
		if (bTooLarge)
		{
			return EResult::TooLarge;
		}
		if (WriteError)
		{
			return EResult::StorageFailed;
		}
		return bRead ? EResult::Received : EResult::Malformed;
	}

	bool UploadReceiver::BeginPart(const httplib::MultipartFormData& Part)
	{
		if (Temporary.IsOpen() && !WriteError)
		{
			// The file part has ended: what follows is only ever another field.
			WriteError = Temporary.Finish();
		}
		Current = EPart::Other;
		if (Part.name == "file" && !bHasFile)
		{
			bHasFile = true;
			Name = Part.filename;
			WriteError = WriteError ? WriteError : Temporary.Open();
			Current = EPart::File;
		}
		else if (Part.name == "key" && !bHasKey)
		{
			bHasKey = true;
			Current = EPart::Key;
		}
		return !WriteError;
	}

	bool UploadReceiver::TakeBytes(const char* Data, size_t Size)
	{
		switch (Current)
		{
		case EPart::File:
			FileBytes += Size;
			if (FileBytes > MaxFileBytes)
			{
				// Stop reading: the rest of a file over the grant's size is never taken in.
				bTooLarge = true;
				return false;
			}
			WriteError = Temporary.Append(Data, Size);
			return !WriteError;
		case EPart::Key:
			bKeyTooLong = bKeyTooLong || KeyValue.size() + Size > MaxKeyBytes;
			if (!bKeyTooLong)
			{
				KeyValue.append(Data, Size);
			}
			else
			{
				KeyValue.clear();
			}
			return true;
		case EPart::Other:
			// Fields the grant does not hand out are passed over; the route's body limit bounds them.
			return true;
		}
		return true;
	}

	bool UploadReceiver::MoveTo(const std::filesystem::path& File)
	{
		if (!bHasFile || bTooLarge || WriteError)
		{
			return false;
		}
		WriteError = Temporary.MoveTo(File);
		return !WriteError;
	}
} // namespace OstraReview
