/*
 * Records each started request and holds it in Pending, keyed by its recorded index, until the
 * script, Reply, Cancel or ExpireOverdue ends it. Start copies the outgoing request into Recorded
 * and may answer at once. Reply removes the entry before Deliver posts the hop statuses and the
 * completion through FHostHttpState, so each entry is answered at most once.
 */
#include "ScriptedHttpTransport.h"

#include "Host/HostClock.h"
#include "HostHttpState.h"
#include "Misc/FileHelper.h"

void FScriptedHttpTransport::Start(uint64 Id, FHostHttpOutgoing&& Outgoing)
{
	FHostHttpRecordedRequest Record;
	// Index equals the count before adding, so indices run 0, 1, 2 in start order and match
	// positions in Recorded.
	Record.Index = Recorded.Num();
	Record.Verb = MoveTemp(Outgoing.Verb);
	Record.URL = MoveTemp(Outgoing.URL);
	Record.Headers = MoveTemp(Outgoing.Headers);
	Record.StreamedFile = MoveTemp(Outgoing.StreamedFile);
	Record.ConnectionTimeout = Outgoing.ConnectionTimeout;
	Record.ActivityTimeout = Outgoing.ActivityTimeout;
	Record.TotalTimeout = Outgoing.TotalTimeout;
	if (Record.StreamedFile.IsEmpty())
	{
		Record.Body = MoveTemp(Outgoing.Body);
	}
	else if (!FFileHelper::LoadFileToArray(Record.Body, *Record.StreamedFile))
	{
		// The real transport cannot connect a body it cannot read either.
		Recorded.Add(Record);
		// The request is recorded before failing so indices stay contiguous; with no Pending
		// entry, Reply on this index returns false.
		FHostHttpState::PostCompletion(Id, nullptr, false);
		return;
	}
	Recorded.Add(Record);
	// Registered before the script runs, since a true result goes through Reply, which looks the
	// entry up here.
	Pending[Record.Index] =
	    FWaiting{Id, MoveTemp(Outgoing.ResponseStream), Outgoing.TotalTimeout, Outgoing.StartSeconds};

	FHostHttpScriptedReply Answer;
	if (Script && Script(Recorded.Last(), Answer))
	{
		Reply(Record.Index, Answer);
	}
}

void FScriptedHttpTransport::Cancel(uint64 Id)
{
	std::erase_if(Pending, [Id](const auto& Entry) { return Entry.second.Id == Id; });
}

void FScriptedHttpTransport::ExpireOverdue()
{
	const double Now = FHostClock::Seconds();
	for (auto It = Pending.begin(); It != Pending.end();)
	{
		const FWaiting& Waiting = It->second;
		// A TotalTimeout of 0 never expires; with 5 seconds and a start at 10.0, the entry expires
		// once the clock reads 15.0.
		if (IsPastTotalTimeout(Waiting.TotalTimeout, Waiting.StartSeconds, Now))
		{
			FHostHttpState::PostCompletion(Waiting.Id, nullptr, false, EHttpFailureReason::TimedOut);
			It = Pending.erase(It);
		}
		else
		{
			++It;
		}
	}
}

void FScriptedHttpTransport::Clear()
{
	Recorded.Empty();
	Pending.clear();
	Script = nullptr;
}

bool FScriptedHttpTransport::Reply(int32 Index, const FHostHttpScriptedReply& Answer)
{
	const auto Found = Pending.find(Index);
	if (Found == Pending.end())
	{
		return false;
	}
	// Copied out because erasing the entry would invalidate the reference.
	const FWaiting Waiting = Found->second;
	Pending.erase(Found);
	Deliver(Waiting, Recorded[Index].URL, Answer);
	return true;
}

void FScriptedHttpTransport::SetScript(
    TFunction<bool(const FHostHttpRecordedRequest&, FHostHttpScriptedReply&)> InScript)
{
	Script = MoveTemp(InScript);
}

TArray<int32> FScriptedHttpTransport::GetPending() const
{
	TArray<int32> Indices;
	for (const auto& Entry : Pending)
	{
		Indices.Add(Entry.first);
	}
	return Indices;
}

void FScriptedHttpTransport::Deliver(const FWaiting& Waiting, const FString& URL, const FHostHttpScriptedReply& Answer)
{
	const uint64 Id = Waiting.Id;
	if (!Answer.bConnected)
	{
		FHostHttpState::PostCompletion(Id, nullptr, false);
		return;
	}
	// Each scripted hop answers with a redirect; the last URL gives the final answer.
	FString HopURL = URL;
	// Redirects [B, C] on request URL A: A and B post RedirectCode, then C posts Code and becomes
	// the effective URL.
	for (const FString& Next : Answer.Redirects)
	{
		FHostHttpState::PostStatus(Id, HopURL, Answer.RedirectCode);
		HopURL = Next;
	}
	FHostHttpState::PostStatus(Id, HopURL, Answer.Code);
	TArray<uint8> Body = Answer.Body;
	if (Waiting.ResponseStream)
	{
		// The stream takes the body piece by piece, as from the network, and may refuse more at any point.
		constexpr int32 PieceBytes = 16 * 1024;
		// A 40000-byte body goes as 16384, 16384 and 7232 bytes.
		for (int32 Offset = 0; Offset < Body.Num(); Offset += PieceBytes)
		{
			Waiting.ResponseStream->Serialize(Body.GetData() + Offset, FMath::Min(PieceBytes, Body.Num() - Offset));
			if (Waiting.ResponseStream->IsError())
			{
				FHostHttpState::PostCompletion(Id, nullptr, false);
				return;
			}
		}
		Body.Empty();
	}
	FHttpResponsePtr Response =
	    MakeShared<FHostHttpResponse, ESPMode::ThreadSafe>(URL, HopURL, Answer.Code, Answer.Headers, MoveTemp(Body));
	FHostHttpState::PostCompletion(Id, Response, true);
}
