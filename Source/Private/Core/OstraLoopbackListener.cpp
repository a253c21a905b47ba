#include "Core/OstraLoopbackListener.h"

#include "Common/TcpSocketBuilder.h"
#include "HAL/PlatformTime.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

namespace
{
	constexpr int32 ReceiveBufferBytes = 8192;

	/** The request line: everything before the first CR, else the first LF, else the whole text. */
	FString RequestLineOf(const FString& Text)
	{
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
	Listener->Deadline = FPlatformTime::Seconds() + TimeoutSeconds;

	TSharedRef<FInternetAddr> Address = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	NewSocket->GetAddress(*Address);
	Listener->Port = Address->GetPort();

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
	if (Socket)
	{
		Socket->Close();
		ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->DestroySocket(Socket);
		Socket = nullptr;
	}
}

bool FOstraLoopbackListener::Tick(float DeltaTime)
{
	if (bFinished || !Socket)
	{
		return false;
	}

	bool bPending = false;
	while (Socket && Socket->HasPendingConnection(bPending) && bPending)
	{
		FSocket* Connection = Socket->Accept(TEXT("OstraLoopbackConnection"));
		if (!Connection)
		{
			break;
		}
		const FOstraLoopbackRequest Result = ServeOne(Connection);
		Connection->Close();
		ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->DestroySocket(Connection);
		if (Result.Result != uint8(EOstraLoopbackResult::None))
		{
			Finish(Result);
			return false;
		}
	}

	if (FPlatformTime::Seconds() >= Deadline)
	{
		Finish(FOstraLoopbackRequest());
		return false;
	}
	return true;
}

FOstraLoopbackRequest FOstraLoopbackListener::ServeOne(FSocket* Connection) const
{
	// A client that connects and stays silent must not hold the editor beyond the short wait.
	Connection->SetNonBlocking(true);
	Connection->Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromSeconds(0.25));

	TArray<uint8> Buffer;
	Buffer.SetNumZeroed(ReceiveBufferBytes);
	int32 BytesRead = 0;
	if (!Connection->Recv(Buffer.GetData(), Buffer.Num(), BytesRead) || BytesRead <= 0)
	{
		return FOstraLoopbackRequest();
	}

	// One character per byte: the request line of a redirect is ASCII, anything else fails to parse.
	FString Text;
	Text.Reserve(BytesRead);
	for (int32 Index = 0; Index < BytesRead; ++Index)
	{
		Text.AppendChar(TCHAR(Buffer[Index]));
	}

	const FOstraLoopbackRequest Result = FOstraAuthFlow::ParseLoopbackRequest(RequestLineOf(Text), ExpectedState);

	int32 Status = 400;
	FString Page = FOstraAuthFlow::FailurePageHtml();
	if (Result.Result == uint8(EOstraLoopbackResult::Code))
	{
		Status = 200;
		Page = FOstraAuthFlow::SuccessPageHtml();
	}
	else if (Result.Result == uint8(EOstraLoopbackResult::Error))
	{
		Status = 200;
	}

	const FTCHARToUTF8 Response(*FOstraAuthFlow::BuildHttpResponse(Status, Page));
	int32 BytesSent = 0;
	Connection->Send(reinterpret_cast<const uint8*>(Response.Get()), Response.Length(), BytesSent);
	return Result;
}

void FOstraLoopbackListener::Finish(const FOstraLoopbackRequest& Result)
{
	if (bFinished)
	{
		return;
	}
	bFinished = true;
	TFunction<void(FOstraLoopbackRequest)> Completion = MoveTemp(OnComplete);
	OnComplete = nullptr;
	Stop();
	if (Completion)
	{
		Completion(Result);
	}
}
