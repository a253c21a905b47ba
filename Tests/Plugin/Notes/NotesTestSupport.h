// Shared pieces of the review-notes tests: a signed-in subsystem on the scripted transport, the result
// of a byte download, and JSON records of versions as the service lists them.

#pragma once

#include "Host/HostLogCapture.h"
#include "SubsystemTestSupport.h"

namespace OstraNotesTest
{
	/** What a download's callback handed back, and how often it was called. */
	struct FBytesResult
	{
		int32 Calls = 0;
		bool bOk = false;
		TArray<uint8> Bytes;

		TFunction<void(bool, TArray<uint8>)> Callback()
		{
			return [this](bool bInOk, TArray<uint8> InBytes)
			{
				++Calls;
				bOk = bInOk;
				Bytes = MoveTemp(InBytes);
			};
		}
	};

	/** Raw bytes of an ASCII text. */
	inline TArray<uint8> Bytes(const char* Text)
	{
		TArray<uint8> Out;
		for (const char* At = Text; *At; ++At)
		{
			Out.Add(uint8(*At));
		}
		return Out;
	}

	/** One complete version of asset A in organisation O as the versions list carries it. */
	inline FString VersionJson(const FString& Id, int32 Number, const FString& File,
	                           const FString& Manifest = FString())
	{
		return FString::Printf(TEXT("{\"id\": \"%s\", \"state\": \"complete\", \"organisation_id\": \"O\", ")
		                           TEXT("\"asset_id\": \"A\", \"number\": %d, \"files\": {\"kind\": \"image\", ")
		                               TEXT("\"file\": \"%s\", \"manifest\": \"%s\"}}"),
		                       *Id, Number, *File, *Manifest);
	}

	/** A one-page list reply. */
	inline FString Page(const TArray<FString>& Items)
	{
		return FString::Printf(TEXT("{\"items\": [%s], \"next\": null}"), *FString::Join(Items, TEXT(", ")));
	}

	class NotesTest : public OstraSubsystemTest::SubsystemTest
	{
	protected:
		/** An asset of project P with the given id and type. */
		static FOstraAsset MakeAsset(const FString& Id, const FString& Type = TEXT("image"), int32 Latest = 1)
		{
			FOstraAsset Asset;
			Asset.Id = Id;
			Asset.Name = Id + TEXT(" name");
			Asset.ProjectId = TEXT("P");
			Asset.AssetType = Type;
			Asset.LatestVersion = Latest;
			return Asset;
		}

		/** Answers the request with raw bytes and a content type, and pumps until it completed. */
		static void AnswerBytes(int32 Index, int32 Code, const TArray<uint8>& Body, const FString& ContentType)
		{
			const uint64 Before = FHostHttp::GetNumCompleted();
			ASSERT_TRUE(FHostHttp::Reply(Index, FHostHttpScriptedReply::Bytes(Code, Body, ContentType)));
			ASSERT_TRUE(FHostHttp::PumpUntilCompleted(Before + 1));
		}

		/** Answers with no connection at all. */
		static void AnswerNothing(int32 Index)
		{
			const uint64 Before = FHostHttp::GetNumCompleted();
			ASSERT_TRUE(FHostHttp::Reply(Index, FHostHttpScriptedReply::NoReply()));
			ASSERT_TRUE(FHostHttp::PumpUntilCompleted(Before + 1));
		}
	};
} // namespace OstraNotesTest
