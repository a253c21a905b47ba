/*
 * Keeps the process-wide HTTP state: which transport serves new requests, the table of requests in
 * flight keyed by id, the origin mappings and the completion count. Requests register through
 * Start or StartFailed; transports and cancels post status and completion callbacks to the game
 * thread, where CompleteOnGameThread removes the entry and finishes the request. The FHostHttp
 * functions below let tests swap in the scripted transport, rewrite origins, reply to recorded
 * requests and pump the loop until enough requests are recorded or completed. Reset cancels
 * everything and returns to the real transport with no mappings.
 */
#include "Host/HostHttp.h"

#include "CurlHttpTransport.h"
#include "Host/HostLoop.h"
#include "HostHttpHeaders.h"
#include "HostHttpRequest.h"
#include "HostHttpState.h"
#include "ScriptedHttpTransport.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace
{
	struct FInFlight
	{
		TSharedRef<FHostHttpRequest, ESPMode::ThreadSafe> Request;
		// Null for a request that failed before reaching any transport, so cancel and reset skip
		// it.
		IHostHttpTransport* Transport = nullptr;
	};

	struct FState
	{
		FState()
		{
			// The loop's state must outlive the worker thread, which posts to it until it is joined.
			FHostLoop::GetFrameCount();
		}

		/** Guards the origin mappings, which the worker thread reads. */
		std::mutex MappingMutex;
		TArray<TPair<FString, FString>> Mappings;

		bool bScripted = false;
		FScriptedHttpTransport Scripted;
		std::unique_ptr<FCurlHttpTransport> Curl;

		// Game thread only.
		std::map<uint64, FInFlight> InFlight;
		uint64 NextId = 1;
		std::atomic<uint64> Completed{0};
		/** The per-frame check of the scripted requests' whole-request time-outs, and the frame it last ran. */
		FHostLoop::FTickHandle TimeoutWatch = 0;
		uint64 TimeoutWatchFrame = 0;

		// The curl transport is made on first real use and kept afterwards, even while the
		// scripted one is selected.
		IHostHttpTransport& Transport()
		{
			if (bScripted)
			{
				return Scripted;
			}
			if (!Curl)
			{
				Curl = std::make_unique<FCurlHttpTransport>();
			}
			return *Curl;
		}

		void DropInFlightOf(const IHostHttpTransport* Transport)
		{
			// Completions later posted for the dropped ids find no entry and are ignored by
			// CompleteOnGameThread.
			std::erase_if(InFlight, [Transport](const auto& Entry) { return Entry.second.Transport == Transport; });
		}

		/**
		 * The scripted transport has no thread of its own: its time-outs are checked once a frame, on the
		 * game thread, by the clock that tests control. FHostLoop::Reset drops per-frame callbacks, so a
		 * check that has not run in the current frame is registered again.
		 */
		void WatchScriptedTimeouts()
		{
			const uint64 Frame = FHostLoop::GetFrameCount();
			// Skips only when a check is registered and has been registered or has run in this
			// frame; otherwise the old handle is removed and a fresh callback added, so a reset of
			// the loop cannot leave timeouts unchecked.
			if (TimeoutWatch != 0 && TimeoutWatchFrame == Frame)
			{
				return;
			}
			StopWatchingTimeouts();
			TimeoutWatchFrame = Frame;
			TimeoutWatch = FHostLoop::AddTickCallback(
			    [this](float)
			    {
				    TimeoutWatchFrame = FHostLoop::GetFrameCount();
				    Scripted.ExpireOverdue();
			    });
		}

		void StopWatchingTimeouts()
		{
			if (TimeoutWatch != 0)
			{
				FHostLoop::RemoveTickCallback(TimeoutWatch);
				TimeoutWatch = 0;
			}
		}
	};

	FState& State()
	{
		static FState Instance;
		return Instance;
	}

	/** "scheme://authority" of a URL, lower case; empty when it has none. */
	FString OriginOf(const FString& Url, int32& OutEnd)
	{
		const int32 SchemeEnd = Url.Find(TEXT("://"));
		if (SchemeEnd <= 0)
		{
			return FString();
		}
		int32 End = SchemeEnd + 3;
		while (End < Url.Len() && Url[End] != TEXT('/') && Url[End] != TEXT('?') && Url[End] != TEXT('#'))
		{
			++End;
		}
		OutEnd = End;
		return Url.Left(End).ToLower();
	}

	FString NormalizeOrigin(const FString& Origin)
	{
		int32 End = 0;
		return OriginOf(Origin, End);
	}

	void CompleteOnGameThread(uint64 Id, FHttpResponsePtr Response, bool bConnected, EHttpFailureReason Reason)
	{
		FState& S = State();
		const auto Found = S.InFlight.find(Id);
		if (Found == S.InFlight.end())
		{
			return; // cancelled, or dropped by a reset
		}
		// Held locally because erasing the entry drops the table's reference, and the request must
		// outlive Finish.
		TSharedRef<FHostHttpRequest, ESPMode::ThreadSafe> Request = Found->second.Request;
		S.InFlight.erase(Found);
		// The entry is erased and the count raised before Finish, so the completion delegate
		// already sees the request as done.
		++S.Completed;
		Request->Finish(MoveTemp(Response), bConnected, Reason);
	}
} // namespace

uint64 FHostHttpState::Start(const TSharedRef<FHostHttpRequest, ESPMode::ThreadSafe>& Request,
                             FHostHttpOutgoing&& Outgoing)
{
	FState& S = State();
	IHostHttpTransport& Transport = S.Transport();
	// Ids start at 1 and only grow, so 0 can mean "not in flight" on the request.
	const uint64 Id = S.NextId++;
	S.InFlight.emplace(Id, FInFlight{Request, &Transport});
	// Read before Outgoing is moved into the transport, since it is unusable afterwards.
	const bool bBounded = Outgoing.TotalTimeout > 0.0f;
	Transport.Start(Id, MoveTemp(Outgoing));
	if (bBounded && &Transport == &S.Scripted)
	{
		S.WatchScriptedTimeouts();
	}
	return Id;
}

uint64 FHostHttpState::StartFailed(const TSharedRef<FHostHttpRequest, ESPMode::ThreadSafe>& Request)
{
	FState& S = State();
	const uint64 Id = S.NextId++;
	S.InFlight.emplace(Id, FInFlight{Request, nullptr});
	// No reason is passed; Finish reports a missing response with reason None as ConnectionError.
	PostCompletion(Id, nullptr, false);
	return Id;
}

void FHostHttpState::Cancel(uint64 Id)
{
	FState& S = State();
	const auto Found = S.InFlight.find(Id);
	if (Found == S.InFlight.end())
	{
		return;
	}
	if (Found->second.Transport)
	{
		Found->second.Transport->Cancel(Id);
	}
	// The entry stays until a completion reaches the game thread: whichever of this one and a
	// transport's own arrives first finishes the request, and the later one finds no entry.
	PostCompletion(Id, nullptr, false, EHttpFailureReason::Cancelled);
}

void FHostHttpState::PostStatus(uint64 Id, const FString& HopURL, int32 Code)
{
	FHostLoop::PostToGameThread(
	    [Id, HopURL, Code]()
	    {
		    FState& S = State();
		    const auto Found = S.InFlight.find(Id);
		    // A status for a request already completed, cancelled or reset is dropped.
		    if (Found != S.InFlight.end())
		    {
			    // The request stays registered while its delegate runs: hold it for the call only.
			    TSharedRef<FHostHttpRequest, ESPMode::ThreadSafe> Request = Found->second.Request;
			    Request->ReceiveStatus(HopURL, Code);
		    }
	    });
}

void FHostHttpState::PostCompletion(uint64 Id, FHttpResponsePtr Response, bool bConnected, EHttpFailureReason Reason)
{
	FHostLoop::PostToGameThread([Id, Response, bConnected, Reason]()
	                            { CompleteOnGameThread(Id, Response, bConnected, Reason); });
}

FString FHostHttpState::ResolveUrl(const FString& Url)
{
	int32 End = 0;
	const FString Origin = OriginOf(Url, End);
	if (Origin.IsEmpty())
	{
		return Url;
	}
	FState& S = State();
	std::lock_guard Lock(S.MappingMutex);
	for (const TPair<FString, FString>& Mapping : S.Mappings)
	{
		if (Mapping.Key == Origin)
		{
			return Mapping.Value + Url.Mid(End);
		}
	}
	return Url;
}

// ---- Host seam ----

void FHostHttp::MapOrigin(const FString& FromOrigin, const FString& ToOrigin)
{
	const FString From = NormalizeOrigin(FromOrigin);
	check(!From.IsEmpty());
	FString To = ToOrigin;
	// Trailing slashes are removed because ResolveUrl appends the remainder, which begins with "/"
	// when a path is present.
	while (To.EndsWith(TEXT("/")))
	{
		To.LeftChopInline(1);
	}
	FState& S = State();
	std::lock_guard Lock(S.MappingMutex);
	// Mapping the same origin again replaces its target, so each key appears at most once.
	for (TPair<FString, FString>& Mapping : S.Mappings)
	{
		if (Mapping.Key == From)
		{
			Mapping.Value = To;
			return;
		}
	}
	S.Mappings.Add(TPair<FString, FString>(From, To));
}

void FHostHttp::UnmapOrigin(const FString& FromOrigin)
{
	const FString From = NormalizeOrigin(FromOrigin);
	FState& S = State();
	std::lock_guard Lock(S.MappingMutex);
	S.Mappings.RemoveAll([&From](const TPair<FString, FString>& Mapping) { return Mapping.Key == From; });
}

void FHostHttp::ClearOriginMappings()
{
	FState& S = State();
	std::lock_guard Lock(S.MappingMutex);
	S.Mappings.Empty();
}

FString FHostHttp::ResolveUrl(const FString& Url)
{
	return FHostHttpState::ResolveUrl(Url);
}

void FHostHttp::UseScriptedTransport()
{
	FState& S = State();
	// Only scripted requests are dropped; requests already started on the curl transport stay
	// registered and still complete.
	S.DropInFlightOf(&S.Scripted);
	S.Scripted.Clear();
	S.bScripted = true;
}

void FHostHttp::UseRealTransport()
{
	// Requests already given to the scripted transport stay registered and are still answered by
	// it.
	State().bScripted = false;
}

bool FHostHttp::IsScripted()
{
	return State().bScripted;
}

TArray<FHostHttpRecordedRequest> FHostHttp::GetRecordedRequests()
{
	return State().Scripted.GetRecorded();
}

int32 FHostHttp::GetNumRecordedRequests()
{
	return State().Scripted.GetRecorded().Num();
}

TArray<int32> FHostHttp::GetPendingRequests()
{
	return State().Scripted.GetPending();
}

bool FHostHttp::Reply(int32 Index, const FHostHttpScriptedReply& Reply)
{
	return State().Scripted.Reply(Index, Reply);
}

void FHostHttp::SetScript(TFunction<bool(const FHostHttpRecordedRequest&, FHostHttpScriptedReply&)> Script)
{
	State().Scripted.SetScript(MoveTemp(Script));
}

uint64 FHostHttp::GetNumCompleted()
{
	return State().Completed.load();
}

int32 FHostHttp::GetNumInFlight()
{
	return (int32)State().InFlight.size();
}

bool FHostHttp::PumpUntilCompleted(uint64 Count, double TimeoutSeconds)
{
	return FHostLoop::PumpUntil([Count] { return GetNumCompleted() >= Count; }, TimeoutSeconds);
}

bool FHostHttp::PumpUntilRecorded(int32 Count, double TimeoutSeconds)
{
	return FHostLoop::PumpUntil([Count] { return GetNumRecordedRequests() >= Count; }, TimeoutSeconds);
}

void FHostHttp::Reset()
{
	FState& S = State();
	// Each transport is told to cancel, but the table is cleared at once, so any completion posted
	// afterwards is ignored and no delegate runs for these requests.
	for (const auto& Entry : S.InFlight)
	{
		if (Entry.second.Transport)
		{
			Entry.second.Transport->Cancel(Entry.first);
		}
	}
	S.InFlight.clear();
	S.Scripted.Clear();
	S.StopWatchingTimeouts();
	S.bScripted = false;
	S.Completed = 0;
	ClearOriginMappings();
}

// ---- Recorded requests and scripted replies ----

FString FHostHttpRecordedRequest::GetHeader(const FString& Name) const
{
	const int32 Index = HostHttpHeaders::Find(Headers, Name);
	// Returns the value of the first header of that name, ignoring case, or an empty string when
	// there is none.
	return Index == INDEX_NONE ? FString() : Headers[Index].Value;
}

bool FHostHttpRecordedRequest::HasHeader(const FString& Name) const
{
	return HostHttpHeaders::Find(Headers, Name) != INDEX_NONE;
}

FString FHostHttpRecordedRequest::GetBodyAsString() const
{
	return HostHttpHeaders::Utf8ToString(Body);
}

FHostHttpScriptedReply FHostHttpScriptedReply::Text(int32 Code, const FString& Body, const FString& ContentType)
{
	return Bytes(Code, HostHttpHeaders::StringToUtf8(Body), ContentType);
}

FHostHttpScriptedReply FHostHttpScriptedReply::Json(int32 Code, const FString& Body)
{
	return Text(Code, Body, TEXT("application/json"));
}

FHostHttpScriptedReply FHostHttpScriptedReply::Bytes(int32 Code, const TArray<uint8>& Body, const FString& ContentType)
{
	FHostHttpScriptedReply Reply;
	Reply.Code = Code;
	Reply.Body = Body;
	// An empty content type adds no Content-Type header at all.
	if (!ContentType.IsEmpty())
	{
		Reply.Headers.Add(TPair<FString, FString>(TEXT("Content-Type"), ContentType));
	}
	return Reply;
}

FHostHttpScriptedReply FHostHttpScriptedReply::NoReply()
{
	FHostHttpScriptedReply Reply;
	// With bConnected false the request finishes without a response and reports a connection
	// error.
	Reply.bConnected = false;
	Reply.Code = 0;
	return Reply;
}
