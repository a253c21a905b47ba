// The one-shot loopback HTTP endpoint that receives the browser's redirect at the end of a sign-in.

#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Core/OstraAuthFlow.h"
#include "Templates/Function.h"

class FSocket;

/** Listens on 127.0.0.1, polled from the core ticker, and reports the first usable redirect once. */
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

private:
	bool Tick(float DeltaTime);
	FOstraLoopbackRequest ServeOne(FSocket* Connection) const;
	void Finish(const FOstraLoopbackRequest& Result);

	FSocket* Socket = nullptr;
	int32 Port = 0;
	FString ExpectedState;
	TFunction<void(FOstraLoopbackRequest)> OnComplete;
	FTSTicker::FDelegateHandle TickerHandle;
	double Deadline = 0.0;
	bool bFinished = false;
};
