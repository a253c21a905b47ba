// The one-shot loopback HTTP endpoint that receives the browser's redirect at the end of a sign-in.

#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Core/OstraAuthFlow.h"
#include "Templates/Function.h"

class FSocket;

/**
 * Listens on 127.0.0.1, polled from the core ticker, and reports the first usable redirect once. A tick
 * never waits: it takes a few new connections, reads what each has sent so far, and answers those whose
 * request line is complete; connections that stay silent are dropped after a short grace.
 */
class OSTRAPLUGIN_API FOstraLoopbackListener : public TSharedFromThis<FOstraLoopbackListener>
{
public:
	/** How long a browser sign-in waits for its redirect. */
	static constexpr double DefaultTimeoutSeconds = 300.0;

	/** A running listener on an OS-chosen port, or null when no socket could be opened. */
	static TSharedPtr<FOstraLoopbackListener>
	Start(const FString& ExpectedState, TFunction<void(FOstraLoopbackRequest)> OnComplete, double TimeoutSeconds);

	~FOstraLoopbackListener();

	/** The bound port, for the login URL. */
	int32 GetPort() const { return Port; }

	/** Stops polling and closes the port without calling the completion; safe to repeat. */
	void Stop();

	/** New connections taken in one tick; the rest wait in the backlog for the next. */
	static constexpr int32 MaxAcceptsPerTick = 4;
	/** Connections kept open at once; past this the oldest is dropped. */
	static constexpr int32 MaxOpenConnections = 16;
	/** How long a connection may take to send its request line. */
	static constexpr double ConnectionGraceSeconds = 0.25;

private:
	/** An accepted connection and what it has sent so far, kept from tick to tick. */
	struct FConnection
	{
		FSocket* Socket = nullptr;
		TArray<uint8> Received;
		double AcceptedAt = 0.0;
	};

	bool Tick(float DeltaTime);
	/** Reads what arrived without waiting; true when the connection is done (answered or dropped). */
	bool ServeOne(FConnection& Connection, double Now, FOstraLoopbackRequest& OutResult) const;
	void Finish(const FOstraLoopbackRequest& Result);
	static void CloseConnection(FConnection& Connection);

	FSocket* Socket = nullptr;
	int32 Port = 0;
	FString ExpectedState;
	TFunction<void(FOstraLoopbackRequest)> OnComplete;
	FTSTicker::FDelegateHandle TickerHandle;
	double Deadline = 0.0;
	bool bFinished = false;
	TArray<FConnection> Connections;
};
