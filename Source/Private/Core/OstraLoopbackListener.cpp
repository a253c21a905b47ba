#include "Core/OstraLoopbackListener.h"

#include "Common/TcpSocketBuilder.h"
#include "HAL/PlatformTime.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

namespace
{
	// The most bytes kept per connection; a request line that has not ended within them is parsed
	// as it stands.
	constexpr int32 ReceiveBufferBytes = 8192;

	/** The request line: everything before the first CR, else the first LF, else the whole text. */
	FString RequestLineOf(const FString& Text)
	{
		// CR is searched first, so a CRLF line ends before its CR; e.g. "GET /x HTTP/1.1\r\n"
		// gives "GET /x HTTP/1.1".
		int32 End = INDEX_NONE;
		if (!Text.FindChar(TEXT('\r'), End))
		{
			Text.FindChar(TEXT('\n'), End);
		}
		return End == INDEX_NONE ? Text : Text.Left(End);
	}
} // namespace

TSharedPtr<FOstraLoopbackListener> FOstraLoopbackListener::Start(const FString& ExpectedState,
                                                                 TFunction<void(FOstraLoopbackRequest)> OnComplete,
                                                                 double TimeoutSeconds)
{
	TSharedPtr<FOstraLoopbackListener> Listener = MakeShared<FOstraLoopbackListener>();

	// No address reuse: another program must never be able to bind the same port beside us and
	// take the browser's redirect with its sign-in code.
	FSocket* NewSocket = FTcpSocketBuilder(TEXT("OstraLoopbackListener"))
	                         .BoundToAddress(FIPv4Address(127, 0, 0, 1))
	                         .BoundToPort(0)
	                         .Listening(8)
	                         .Build();
	if (!NewSocket)
	{
		UE_LOG(LogTemp, Error, TEXT("Ostra: could not bind a loopback listener for sign-in."));
		return nullptr;
	}

	Listener->Socket = NewSocket;
	Listener->ExpectedState = ExpectedState;
	Listener->OnComplete = MoveTemp(OnComplete);
	// An absolute time in platform seconds, compared with Now in each Tick.
	Listener->Deadline = FPlatformTime::Seconds() + TimeoutSeconds;

	TSharedRef<FInternetAddr> Address = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	// Port 0 asks the OS for a free port; reading the bound address back is how the chosen port is
	// learned.
	NewSocket->GetAddress(*Address);
	Listener->Port = Address->GetPort();

	// CreateSP holds the listener weakly, so the ticker does not keep it alive; the shared pointer
	// returned to the caller does.
	Listener->TickerHandle = FTSTicker::GetCoreTicker().AddTicker(
	    FTickerDelegate::CreateSP(Listener.ToSharedRef(), &FOstraLoopbackListener::Tick), 0.1f);
	return Listener;
}

FOstraLoopbackListener::~FOstraLoopbackListener()
{
	Stop();
}

void FOstraLoopbackListener::Stop()
{
	if (TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
	// The ticker is removed first, so no Tick runs while the sockets are being closed.
	for (FConnection& Connection : Connections)
	{
		CloseConnection(Connection);
	}
	Connections.Empty();
	if (Socket)
	{
		Socket->Close();
		ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->DestroySocket(Socket);
		Socket = nullptr;
	}
}

void FOstraLoopbackListener::CloseConnection(FConnection& Connection)
{
	if (Connection.Socket)
	{
		Connection.Socket->Close();
		ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->DestroySocket(Connection.Socket);
		Connection.Socket = nullptr;
	}
}

bool FOstraLoopbackListener::Tick(float DeltaTime)
{
	if (bFinished || !Socket)
	{
		return false;
	}
	const double Now = FPlatformTime::Seconds();

	// A handful of new connections per tick: a flood waits in the backlog instead of holding the editor.
	bool bPending = false;
	// Accepting stops for this tick when the call fails or reports nothing pending; leftovers wait
	// in the backlog.
	for (int32 Accepted = 0; Accepted < MaxAcceptsPerTick && Socket->HasPendingConnection(bPending) && bPending;
	     ++Accepted)
	{
		FSocket* NewConnection = Socket->Accept(TEXT("OstraLoopbackConnection"));
		if (!NewConnection)
		{
			break;
		}
		NewConnection->SetNonBlocking(true);
		// New connections are appended, so index 0 is the oldest; e.g. the 17th open connection
		// drops the first.
		if (Connections.Num() >= MaxOpenConnections)
		{
			CloseConnection(Connections[0]);
			Connections.RemoveAt(0);
		}
		FConnection& Added = Connections.AddDefaulted_GetRef();
		Added.Socket = NewConnection;
		Added.AcceptedAt = Now;
	}

	// Index advances only when the connection stays open; removing one shifts the next into Index.
	for (int32 Index = 0; Index < Connections.Num();)
	{
		FOstraLoopbackRequest Result;
		if (!ServeOne(Connections[Index], Now, Result))
		{
			++Index;
			continue;
		}
		CloseConnection(Connections[Index]);
		Connections.RemoveAt(Index);
		// A connection that ended with None, silent or not accepted by the parser, is closed, and
		// the loop goes on.
		if (Result.Result != uint8(EOstraLoopbackResult::None))
		{
			Finish(Result);
			return false;
		}
	}

	// Checked after serving, so a redirect that arrives in the tick that reaches the deadline
	// still wins.
	if (Now >= Deadline)
	{
		Finish(FOstraLoopbackRequest());
		return false;
	}
	return true;
}

bool FOstraLoopbackListener::ServeOne(FConnection& Connection, double Now, FOstraLoopbackRequest& OutResult) const
{
	// Reset first so that every early return reports None.
	OutResult = FOstraLoopbackRequest();
	bool bOpen = true;
	// Room caps each read so Received never grows past ReceiveBufferBytes.
	const int32 Room = ReceiveBufferBytes - Connection.Received.Num();
	if (Room > 0)
	{
		uint8 Chunk[ReceiveBufferBytes];
		int32 BytesRead = 0;
		// False means the peer closed or the read failed; bytes already received are still served.
		bOpen = Connection.Socket->Recv(Chunk, Room, BytesRead);
		if (BytesRead > 0)
		{
			Connection.Received.Append(Chunk, BytesRead);
		}
	}
	const bool bLineEnded = Connection.Received.Contains(uint8('\r')) || Connection.Received.Contains(uint8('\n'));
	const bool bFull = Connection.Received.Num() >= ReceiveBufferBytes;
	const bool bLate = Now - Connection.AcceptedAt >= ConnectionGraceSeconds;
	// Waits only while the socket is open, no line end has come, the buffer has room, and the
	// grace period has not passed.
	if (bOpen && !bLineEnded && !bFull && !bLate)
	{
		return false; // more may come in a later tick
	}
	// An empty buffer after the wait gets no response at all.
	if (Connection.Received.IsEmpty())
	{
		return true; // silent, or gone: closed unanswered
	}

	// One character per byte: the request line of a redirect is ASCII, anything else fails to parse.
	FString Text;
	Text.Reserve(Connection.Received.Num());
	for (const uint8 Byte : Connection.Received)
	{
		Text.AppendChar(TCHAR(Byte));
	}

	OutResult = FOstraAuthFlow::ParseLoopbackRequest(RequestLineOf(Text), ExpectedState);

	// 400 with the failure page, unless the parse gave Code (200 with the success page) or Error
	// (200 with the failure page).
	int32 Status = 400;
	FString Page = FOstraAuthFlow::FailurePageHtml();
	if (OutResult.Result == uint8(EOstraLoopbackResult::Code))
	{
		Status = 200;
		Page = FOstraAuthFlow::SuccessPageHtml();
	}
	else if (OutResult.Result == uint8(EOstraLoopbackResult::Error))
	{
		Status = 200;
	}

	// The page is small: one non-blocking send fits in the socket's buffer.
	const FTCHARToUTF8 Response(*FOstraAuthFlow::BuildHttpResponse(Status, Page));
	int32 BytesSent = 0;
	// The count of bytes sent is not checked; the caller closes the connection right after.
	Connection.Socket->Send(reinterpret_cast<const uint8*>(Response.Get()), Response.Length(), BytesSent);
	return true;
}

void FOstraLoopbackListener::Finish(const FOstraLoopbackRequest& Result)
{
	if (bFinished)
	{
		return;
	}
	bFinished = true;
	// bFinished is set and the completion taken out before Stop, so any later Finish, including
	// one reached from inside the callback, returns at once.
	TFunction<void(FOstraLoopbackRequest)> Completion = MoveTemp(OnComplete);
	OnComplete = nullptr;
	Stop();
	// Called last, after every socket is closed.
	if (Completion)
	{
		Completion(Result);
	}
}
