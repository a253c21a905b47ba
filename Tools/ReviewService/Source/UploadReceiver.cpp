#include "UploadReceiver.h"

#include "StoragePaths.h"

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

	UploadReceiver::~UploadReceiver()
	{
		Stream.close();
		std::error_code Error;
		std::filesystem::remove(Temporary, Error);
	}

	UploadReceiver::EResult UploadReceiver::Receive(const httplib::ContentReader& Content)
	{
		const bool bRead = Content([this](const httplib::MultipartFormData& Part) { return BeginPart(Part); },
		                           [this](const char* Data, size_t Size) { return TakeBytes(Data, Size); });
		if (Stream.is_open())
		{
			Stream.close();
			bWriteFailed = bWriteFailed || Stream.fail();
		}
		if (bTooLarge)
		{
			return EResult::TooLarge;
		}
		if (bWriteFailed)
		{
			return EResult::StorageFailed;
		}
		return bRead ? EResult::Received : EResult::Malformed;
	}

	bool UploadReceiver::BeginPart(const httplib::MultipartFormData& Part)
	{
		if (Stream.is_open())
		{
			// The file part has ended: what follows is only ever another field.
			Stream.close();
			bWriteFailed = bWriteFailed || Stream.fail();
		}
		Current = EPart::Other;
		if (Part.name == "file" && !bHasFile)
		{
			bHasFile = true;
			Name = Part.filename;
			std::error_code Error;
			std::filesystem::create_directories(Temporary.parent_path(), Error);
			Stream.open(Temporary, std::ios::binary | std::ios::trunc);
			bWriteFailed = !Stream.is_open();
			Current = EPart::File;
		}
		else if (Part.name == "key" && !bHasKey)
		{
			bHasKey = true;
			Current = EPart::Key;
		}
		return !bWriteFailed;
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
			Stream.write(Data, std::streamsize(Size));
			bWriteFailed = !Stream;
			return !bWriteFailed;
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
		return bHasFile && !bTooLarge && !bWriteFailed && StoragePaths::MoveInto(Temporary, File);
	}
} // namespace OstraReview
