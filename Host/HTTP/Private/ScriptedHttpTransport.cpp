#include "ScriptedHttpTransport.h"

#include "HostHttpState.h"
#include "Misc/FileHelper.h"

void FScriptedHttpTransport::Start(uint64 Id, FHostHttpOutgoing&& Outgoing)
{
	FHostHttpRecordedRequest Record;
	Record.Index = Recorded.Num();
	Record.Verb = MoveTemp(Outgoing.Verb);
	Record.URL = MoveTemp(Outgoing.URL);
	Record.Headers = MoveTemp(Outgoing.Headers);
	Record.StreamedFile = MoveTemp(Outgoing.StreamedFile);
	if (Record.StreamedFile.IsEmpty())
	{
		Record.Body = MoveTemp(Outgoing.Body);
	}
	else if (!FFileHelper::LoadFileToArray(Record.Body, *Record.StreamedFile))
	{
		// The real transport cannot connect a body it cannot read either.
		Recorded.Add(Record);
		FHostHttpState::PostCompletion(Id, nullptr, false);
		return;
	}
	Recorded.Add(Record);
	Pending[Record.Index] = Id;

	FHostHttpScriptedReply Answer;
	if (Script && Script(Recorded.Last(), Answer))
	{
		Reply(Record.Index, Answer);
	}
}

void FScriptedHttpTransport::Cancel(uint64 Id)
{
	std::erase_if(Pending, [Id](const auto& Entry) { return Entry.second == Id; });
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
	const uint64 Id = Found->second;
	Pending.erase(Found);
	Deliver(Id, Recorded[Index].URL, Answer);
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

void FScriptedHttpTransport::Deliver(uint64 Id, const FString& URL, const FHostHttpScriptedReply& Answer)
{
	if (!Answer.bConnected)
	{
		FHostHttpState::PostCompletion(Id, nullptr, false);
		return;
	}
	FHttpResponsePtr Response =
	    MakeShared<FHostHttpResponse, ESPMode::ThreadSafe>(URL, Answer.Code, Answer.Headers, Answer.Body);
	FHostHttpState::PostCompletion(Id, Response, true);
}
