#include "CurlHttpTransport.h"

#include "Containers/StringConv.h"
#include "Host/HostClock.h"
#include "HostHttpHeaders.h"
#include "HostHttpState.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <string>

namespace
{
	/** Redirect hops followed before the last 3xx answer is handed back as it is. */
	constexpr int32 MaxRedirects = 5;
	/** Connections open to one server at once; further transfers wait for one (the engine's default). */
	constexpr long MaxConnectionsPerServer = 16;
	/** Idle connections kept for reuse, over all servers. */
	constexpr long MaxIdleConnections = 16;
	/** An idle connection older than this is not reused but closed. */
	constexpr long MaxIdleConnectionSeconds = 30;
	/** With nothing in flight for this long, every idle connection is closed. */
	constexpr std::chrono::seconds QuietSpell(5);
	/** The longest the worker sleeps between checks of its transfers' time-outs, in milliseconds. */
	constexpr int MaxPollMillis = 1000;

	/** Seconds as libcurl's milliseconds, kept within its long however large the setting. */
	long ToMillis(float Seconds)
	{
		return (long)std::min<double>((double)Seconds * 1000.0, (double)LONG_MAX);
	}

	/** Headers that carry the caller's identity: they go only to the origin the request was made for. */
	constexpr const TCHAR* CredentialHeaders[] = {TEXT("Authorization"), TEXT("Cookie"), TEXT("Proxy-Authorization")};

	std::string ToUtf8(const FString& Text)
	{
		FTCHARToUTF8 Converted(*Text, Text.Len());
		return std::string(Converted.Get(), Converted.Length());
	}

	FString FromUtf8(const char* Text, size_t Size)
	{
		FUTF8ToTCHAR Converted(Text, (int32)Size);
		return FString(Converted.Length(), Converted.Get());
	}

	bool IsRedirect(long Code)
	{
		return Code == 301 || Code == 302 || Code == 303 || Code == 307 || Code == 308;
	}

	/** "scheme://host[:port]" of an absolute URL, lower case; empty when it has none. */
	FString OriginOf(const FString& Url)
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
		return Url.Left(End).ToLower();
	}

	bool IsHttps(const FString& Url)
	{
		return Url.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase);
	}

	bool IsHttpOrHttps(const FString& Url)
	{
		return IsHttps(Url) || Url.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase);
	}
} // namespace

struct FCurlHttpTransport::FTransfer
{
	uint64 Id = 0;
	FHostHttpOutgoing Out;
	/** The URL of the current hop, before mapping. */
	FString CurrentURL;
	/** The origin the request was made for: credential headers go nowhere else. */
	FString FirstOrigin;
	/** Whether the current hop's body is a redirect's, to be dropped rather than kept or streamed. */
	bool bDropBody = false;
	bool bCheckedBody = false;
	bool bSendBody = true;
	int32 Hops = 0;

	CURL* Easy = nullptr;
	curl_slist* HeaderList = nullptr;
	FILE* BodyFile = nullptr;
	size_t BodyOffset = 0;

	TArray<TPair<FString, FString>> ResponseHeaders;
	TArray<uint8> ResponseBody;

	/** Bytes sent and received so far in this hop (headers included), and when that last changed. */
	curl_off_t LastMoved = -1;
	std::chrono::steady_clock::time_point LastActivity;

	/** Whether the hop is connected and has moved nothing for the activity time-out. */
	bool IsSilent(std::chrono::steady_clock::time_point Now)
	{
		curl_off_t Connected = 0;
		curl_off_t Sent = 0;
		curl_off_t Received = 0;
		long Headers = 0;
		curl_easy_getinfo(Easy, CURLINFO_PRETRANSFER_TIME_T, &Connected);
		curl_easy_getinfo(Easy, CURLINFO_SIZE_UPLOAD_T, &Sent);
		curl_easy_getinfo(Easy, CURLINFO_SIZE_DOWNLOAD_T, &Received);
		curl_easy_getinfo(Easy, CURLINFO_HEADER_SIZE, &Headers);
		const curl_off_t Moved = Sent + Received + Headers;
		if (Connected <= 0 || Moved != LastMoved)
		{
			// Until the connection stands, the connection time-out is the one that counts.
			LastMoved = Moved;
			LastActivity = Now;
			return false;
		}
		const std::chrono::duration<double> Quiet = Now - LastActivity;
		return Out.ActivityTimeout > 0.0f && Quiet.count() >= Out.ActivityTimeout;
	}

	~FTransfer()
	{
		if (HeaderList)
		{
			curl_slist_free_all(HeaderList);
		}
		if (BodyFile)
		{
			std::fclose(BodyFile);
		}
		if (Easy)
		{
			curl_easy_cleanup(Easy);
		}
	}

	static size_t Write(char* Data, size_t Size, size_t Count, void* User)
	{
		FTransfer* Self = static_cast<FTransfer*>(User);
		const size_t Length = Size * Count;
		if (!Self->bCheckedBody)
		{
			// The status is known once the body starts: a redirect's body is never the caller's.
			long Code = 0;
			curl_easy_getinfo(Self->Easy, CURLINFO_RESPONSE_CODE, &Code);
			Self->bDropBody = IsRedirect(Code);
			Self->bCheckedBody = true;
		}
		if (Self->bDropBody)
		{
			return Length;
		}
		if (Self->Out.ResponseStream)
		{
			// A stream that refuses more (full, or past the caller's limit) ends the transfer here.
			Self->Out.ResponseStream->Serialize(Data, (int64)Length);
			return Self->Out.ResponseStream->IsError() ? 0 : Length;
		}
		Self->ResponseBody.Append(reinterpret_cast<const uint8*>(Data), (int32)Length);
		return Length;
	}

	static size_t Header(char* Data, size_t Size, size_t Count, void* User)
	{
		FTransfer* Self = static_cast<FTransfer*>(User);
		const size_t Length = Size * Count;
		std::string Line(Data, Length);
		while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n'))
		{
			Line.pop_back();
		}
		if (Line.rfind("HTTP/", 0) == 0)
		{
			// A new status line starts a new header block (after "100 Continue", for example).
			Self->ResponseHeaders.Empty();
			return Length;
		}
		const size_t Colon = Line.find(':');
		if (Colon != std::string::npos && Colon > 0)
		{
			size_t ValueStart = Colon + 1;
			while (ValueStart < Line.size() && (Line[ValueStart] == ' ' || Line[ValueStart] == '\t'))
			{
				++ValueStart;
			}
			Self->ResponseHeaders.Add(TPair<FString, FString>(
			    FromUtf8(Line.data(), Colon), FromUtf8(Line.data() + ValueStart, Line.size() - ValueStart)));
		}
		return Length;
	}

	static size_t Read(char* Buffer, size_t Size, size_t Count, void* User)
	{
		FTransfer* Self = static_cast<FTransfer*>(User);
		const size_t Wanted = Size * Count;
		if (Self->BodyFile)
		{
			const size_t Got = std::fread(Buffer, 1, Wanted, Self->BodyFile);
			return (Got == 0 && std::ferror(Self->BodyFile)) ? CURL_READFUNC_ABORT : Got;
		}
		const size_t Total = (size_t)Self->Out.Body.Num();
		const size_t Left = Total - std::min(Self->BodyOffset, Total);
		const size_t Take = std::min(Left, Wanted);
		if (Take > 0)
		{
			std::memcpy(Buffer, Self->Out.Body.GetData() + Self->BodyOffset, Take);
		}
		Self->BodyOffset += Take;
		return Take;
	}

	static int Seek(void* User, curl_off_t Offset, int Origin)
	{
		FTransfer* Self = static_cast<FTransfer*>(User);
		if (Origin != SEEK_SET || Offset < 0)
		{
			return CURL_SEEKFUNC_CANTSEEK;
		}
		if (Self->BodyFile)
		{
			return std::fseek(Self->BodyFile, (long)Offset, SEEK_SET) == 0 ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
		}
		Self->BodyOffset = (size_t)Offset;
		return CURL_SEEKFUNC_OK;
	}
};

FCurlHttpTransport::FCurlHttpTransport()
{
	curl_global_init(CURL_GLOBAL_DEFAULT);
	CreateMulti();
	Worker = std::thread([this] { Run(); });
}

void FCurlHttpTransport::CreateMulti()
{
	Multi = curl_multi_init();
	curl_multi_setopt(Multi, CURLMOPT_MAX_HOST_CONNECTIONS, MaxConnectionsPerServer);
	curl_multi_setopt(Multi, CURLMOPT_MAXCONNECTS, MaxIdleConnections);
}

FCurlHttpTransport::~FCurlHttpTransport()
{
	{
		std::lock_guard Lock(Mutex);
		bStopping = true;
		curl_multi_wakeup(Multi);
	}
	if (Worker.joinable())
	{
		Worker.join();
	}
	curl_multi_cleanup(Multi);
}

void FCurlHttpTransport::Start(uint64 Id, FHostHttpOutgoing&& Outgoing)
{
	std::lock_guard Lock(Mutex);
	Incoming.emplace_back(Id, MoveTemp(Outgoing));
	curl_multi_wakeup(Multi);
}

void FCurlHttpTransport::Cancel(uint64 Id)
{
	std::lock_guard Lock(Mutex);
	Cancelled.push_back(Id);
	curl_multi_wakeup(Multi);
}

void FCurlHttpTransport::Configure(FTransfer& Transfer)
{
	if (Transfer.Easy)
	{
		curl_easy_reset(Transfer.Easy);
	}
	else
	{
		Transfer.Easy = curl_easy_init();
	}
	if (Transfer.HeaderList)
	{
		curl_slist_free_all(Transfer.HeaderList);
		Transfer.HeaderList = nullptr;
	}
	if (Transfer.BodyFile)
	{
		std::fclose(Transfer.BodyFile);
		Transfer.BodyFile = nullptr;
	}
	Transfer.BodyOffset = 0;
	Transfer.bDropBody = false;
	Transfer.bCheckedBody = false;
	Transfer.ResponseHeaders.Empty();
	Transfer.ResponseBody.Empty();

	CURL* Easy = Transfer.Easy;
	const std::string Url = ToUtf8(FHostHttpState::ResolveUrl(Transfer.CurrentURL));
	curl_easy_setopt(Easy, CURLOPT_URL, Url.c_str());
	curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
	curl_easy_setopt(Easy, CURLOPT_FOLLOWLOCATION, 0L);
	curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https");
	curl_easy_setopt(Easy, CURLOPT_MAXAGE_CONN, MaxIdleConnectionSeconds);
	curl_easy_setopt(Easy, CURLOPT_PRIVATE, &Transfer);
	curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &FTransfer::Write);
	curl_easy_setopt(Easy, CURLOPT_WRITEDATA, &Transfer);
	curl_easy_setopt(Easy, CURLOPT_HEADERFUNCTION, &FTransfer::Header);
	curl_easy_setopt(Easy, CURLOPT_HEADERDATA, &Transfer);
	// The module's time-outs, as the engine applies them: a silent server ends the request, failed.
	if (Transfer.Out.ConnectionTimeout > 0.0f)
	{
		curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, ToMillis(Transfer.Out.ConnectionTimeout)));
	}
	Transfer.LastMoved = -1;
	Transfer.LastActivity = std::chrono::steady_clock::now();

	const std::string Verb = ToUtf8(Transfer.Out.Verb);
	const bool bFromFile = Transfer.bSendBody && !Transfer.Out.StreamedFile.IsEmpty();
	const bool bHasBody = Transfer.bSendBody && (bFromFile || Transfer.Out.Body.Num() > 0);
	if (bFromFile)
	{
		// The file is read piece by piece while sending, never loaded whole.
		Transfer.BodyFile = std::fopen(ToUtf8(Transfer.Out.StreamedFile).c_str(), "rb");
	}
	if (Verb == "HEAD")
	{
		curl_easy_setopt(Easy, CURLOPT_NOBODY, 1L);
	}
	else if (bHasBody || Verb == "POST")
	{
		curl_off_t Size = 0;
		if (bFromFile && Transfer.BodyFile)
		{
			std::fseek(Transfer.BodyFile, 0, SEEK_END);
			Size = (curl_off_t)std::ftell(Transfer.BodyFile);
			std::fseek(Transfer.BodyFile, 0, SEEK_SET);
		}
		else if (!bFromFile)
		{
			Size = (curl_off_t)(Transfer.bSendBody ? Transfer.Out.Body.Num() : 0);
		}
		curl_easy_setopt(Easy, CURLOPT_POST, 1L);
		curl_easy_setopt(Easy, CURLOPT_READFUNCTION, &FTransfer::Read);
		curl_easy_setopt(Easy, CURLOPT_READDATA, &Transfer);
		curl_easy_setopt(Easy, CURLOPT_SEEKFUNCTION, &FTransfer::Seek);
		curl_easy_setopt(Easy, CURLOPT_SEEKDATA, &Transfer);
		curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE, Size);
		if (Verb != "POST")
		{
			curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, Verb.c_str());
		}
	}
	else if (Verb != "GET")
	{
		curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, Verb.c_str());
	}

	// The caller's headers in the caller's order; libcurl's own defaults that the caller did not ask for
	// (Accept, Expect, a form Content-Type) are suppressed so the server sees what was set.
	for (const TPair<FString, FString>& HeaderPair : Transfer.Out.Headers)
	{
		const std::string Name = ToUtf8(HeaderPair.Key);
		const std::string Value = ToUtf8(HeaderPair.Value);
		const std::string Line = Value.empty() ? Name + ";" : Name + ": " + Value;
		Transfer.HeaderList = curl_slist_append(Transfer.HeaderList, Line.c_str());
	}
	for (const TCHAR* Default : {TEXT("Accept"), TEXT("Expect"), TEXT("Content-Type")})
	{
		if (HostHttpHeaders::Find(Transfer.Out.Headers, Default) == INDEX_NONE)
		{
			Transfer.HeaderList = curl_slist_append(Transfer.HeaderList, (ToUtf8(Default) + ":").c_str());
		}
	}
	curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, Transfer.HeaderList);
}

void FCurlHttpTransport::Run()
{
	auto LastBusy = std::chrono::steady_clock::now();
	bool bIdleConnections = false;
	for (;;)
	{
		std::deque<std::pair<uint64, FHostHttpOutgoing>> NewTransfers;
		std::vector<uint64> Drops;
		{
			std::lock_guard Lock(Mutex);
			if (bStopping)
			{
				break;
			}
			NewTransfers.swap(Incoming);
			Drops.swap(Cancelled);
			const auto Now = std::chrono::steady_clock::now();
			if (!Transfers.empty() || !NewTransfers.empty())
			{
				LastBusy = Now;
				bIdleConnections = true;
			}
			else if (bIdleConnections && Now - LastBusy >= QuietSpell)
			{
				// libcurl closes a cached connection only when another transfer starts; after a quiet
				// spell a fresh multi handle closes them all instead of leaving them open for good.
				curl_multi_cleanup(Multi);
				CreateMulti();
				bIdleConnections = false;
			}
		}
		for (auto& [Id, Outgoing] : NewTransfers)
		{
			auto Transfer = std::make_unique<FTransfer>();
			Transfer->Id = Id;
			Transfer->Out = MoveTemp(Outgoing);
			Transfer->CurrentURL = Transfer->Out.URL;
			Transfer->FirstOrigin = OriginOf(Transfer->Out.URL);
			Configure(*Transfer);
			if (!Transfer->Out.StreamedFile.IsEmpty() && !Transfer->BodyFile)
			{
				// The file went away after the request was set up: nothing can be sent.
				FHostHttpState::PostCompletion(Id, nullptr, false);
				continue;
			}
			CURL* Easy = Transfer->Easy;
			Transfers[Easy] = std::move(Transfer);
			curl_multi_add_handle(Multi, Easy);
		}
		for (uint64 Id : Drops)
		{
			for (auto It = Transfers.begin(); It != Transfers.end(); ++It)
			{
				if (It->second->Id == Id)
				{
					Release(It->first);
					break;
				}
			}
		}

		int Running = 0;
		curl_multi_perform(Multi, &Running);
		int Queued = 0;
		while (CURLMsg* Message = curl_multi_info_read(Multi, &Queued))
		{
			if (Message->msg == CURLMSG_DONE)
			{
				OnDone(Message->easy_handle, Message->data.result);
			}
		}
		const auto Now = std::chrono::steady_clock::now();
		const double ClockNow = FHostClock::Seconds();
		std::vector<std::pair<CURL*, EHttpFailureReason>> Ended;
		int PollMillis = bIdleConnections ? 250 : MaxPollMillis;
		for (const auto& [Easy, Transfer] : Transfers)
		{
			if (Transfer->Out.IsPastTotalTimeout(ClockNow))
			{
				// A peer that trickles keeps the activity time-out from ever firing: only the whole
				// request's bound ends it.
				Ended.emplace_back(Easy, EHttpFailureReason::TimedOut);
			}
			else if (Transfer->IsSilent(Now))
			{
				// Nothing sent or received for the activity time-out: the request fails as one that lost
				// its connection does.
				Ended.emplace_back(Easy, EHttpFailureReason::ConnectionError);
			}
			else if (Transfer->Out.TotalTimeout > 0.0f)
			{
				// Wake up in time for the bound rather than up to a whole poll late.
				const double Left = Transfer->Out.StartSeconds + Transfer->Out.TotalTimeout - ClockNow;
				PollMillis = (int)std::clamp(std::ceil(Left * 1000.0), 1.0, (double)PollMillis);
			}
		}
		for (const auto& [Easy, Reason] : Ended)
		{
			FHostHttpState::PostCompletion(Transfers[Easy]->Id, nullptr, false, Reason);
			Release(Easy);
		}
		curl_multi_poll(Multi, nullptr, 0, PollMillis, nullptr);
	}
	while (!Transfers.empty())
	{
		Release(Transfers.begin()->first);
	}
}

void FCurlHttpTransport::OnDone(CURL* Easy, int Result)
{
	const auto Found = Transfers.find(Easy);
	if (Found == Transfers.end())
	{
		return;
	}
	FTransfer& Transfer = *Found->second;
	if (Result != CURLE_OK)
	{
		FHostHttpState::PostCompletion(Transfer.Id, nullptr, false);
		Release(Easy);
		return;
	}
	long Code = 0;
	curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &Code);
	FHostHttpState::PostStatus(Transfer.Id, Transfer.CurrentURL, (int32)Code);
	const char* Location = nullptr;
	curl_easy_getinfo(Easy, CURLINFO_REDIRECT_URL, &Location);
	FString Next = (IsRedirect(Code) && Location && *Location) ? NextHopUrl(Transfer, Location) : FString();
	const bool bRepeatsBody = (Code == 307 || Code == 308) && Transfer.bSendBody &&
	                          (!Transfer.Out.StreamedFile.IsEmpty() || Transfer.Out.Body.Num() > 0);
	if (bRepeatsBody && OriginOf(Next) != OriginOf(Transfer.CurrentURL))
	{
		// A 307 or 308 would send the body again: never to another origin than the one it was meant for.
		Next.Reset();
	}
	if (!Next.IsEmpty())
	{
		// A redirect is followed the way browsers do: 303, and 301/302 after anything but GET or HEAD,
		// continue as a GET without the body; 307 and 308 repeat the request as it was.
		++Transfer.Hops;
		Transfer.CurrentURL = Next;
		if (OriginOf(Next) != Transfer.FirstOrigin)
		{
			// Once the exchange has left its origin, the caller's credentials stay behind for good.
			for (const TCHAR* Name : CredentialHeaders)
			{
				Transfer.Out.Headers.RemoveAll([Name](const TPair<FString, FString>& Header)
				                               { return Header.Key.Equals(Name, ESearchCase::IgnoreCase); });
			}
		}
		const bool bToGet = Code == 303 || ((Code == 301 || Code == 302) && Transfer.Out.Verb != TEXT("GET") &&
		                                    Transfer.Out.Verb != TEXT("HEAD"));
		if (bToGet)
		{
			Transfer.Out.Verb = TEXT("GET");
			Transfer.bSendBody = false;
		}
		curl_multi_remove_handle(Multi, Easy);
		Configure(Transfer);
		curl_multi_add_handle(Multi, Easy);
		return;
	}
	FHttpResponsePtr Response = MakeShared<FHostHttpResponse, ESPMode::ThreadSafe>(
	    Transfer.Out.URL, Transfer.CurrentURL, (int32)Code, MoveTemp(Transfer.ResponseHeaders),
	    MoveTemp(Transfer.ResponseBody));
	FHostHttpState::PostCompletion(Transfer.Id, Response, true);
	Release(Easy);
}

FString FCurlHttpTransport::NextHopUrl(const FTransfer& Transfer, const char* Location) const
{
	if (Transfer.Hops >= MaxRedirects)
	{
		return FString();
	}
	// libcurl resolves a relative Location against the address it really called; a hop back to that
	// mapped address is a hop back to the caller's own origin.
	FString Next = FromUtf8(Location, std::strlen(Location));
	const FString CurrentOrigin = OriginOf(Transfer.CurrentURL);
	const FString MappedOrigin = OriginOf(FHostHttpState::ResolveUrl(Transfer.CurrentURL));
	const FString NextOrigin = OriginOf(Next);
	if (!NextOrigin.IsEmpty() && NextOrigin == MappedOrigin && MappedOrigin != CurrentOrigin)
	{
		Next = CurrentOrigin + Next.Mid(NextOrigin.Len());
	}
	if (!IsHttpOrHttps(Next) || (IsHttps(Transfer.CurrentURL) && !IsHttps(Next)))
	{
		// Never to another scheme, and never from an encrypted hop down to plain http.
		return FString();
	}
	return Next;
}

void FCurlHttpTransport::Release(CURL* Easy)
{
	curl_multi_remove_handle(Multi, Easy);
	Transfers.erase(Easy);
}
