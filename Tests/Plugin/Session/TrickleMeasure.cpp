// On-demand measurement: the plug-in's own REST calls to a service that answers "200" with a length of a
// million bytes and then sends one byte every 20 s, so that a 30 s activity time-out never fires. With
// the engine's [HTTP] settings as they come, and with HttpActivityTimeout=0, each call must end, reported
// as a failure and named in the status log, within 300 s. Takes about three minutes; never part of the tests.

#include "Core/OstraConstants.h"
#include "Core/OstraCredentialStore.h"
#include "Core/OstraEditorSubsystem.h"
#include "Editor.h"
#include "Host/HostConfig.h"
#include "Host/HostEditor.h"
#include "Host/HostHttp.h"
#include "Host/HostLoop.h"
#include "Host/HostProject.h"
#include "Host/HostProtectedData.h"
#include "Host/HostUserSettingsDir.h"
#include "HttpModule.h"
#include "Misc/ConfigCacheIni.h"
#include "TricklingPeer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
	constexpr double GoalSeconds = 300.0;

	double Seconds()
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}

	/** Pumps until the call has reported or the goal has long passed; prints and returns whether it held. */
	bool Report(const char* What, double Start, const bool& bDone, const bool& bOk, const TArray<FString>& Statuses)
	{
		FHostLoop::PumpUntil([&bDone] { return bDone; }, GoalSeconds + 60.0);
		const double Took = Seconds() - Start;
		const bool bHeld = bDone && !bOk && Took <= GoalSeconds;
		std::printf("  %s: %s after %.1f s (goal: a failure within %.0f s) -> %s\n", What,
		            !bDone ? "still running" : (bOk ? "succeeded" : "reported a failure"), Took, GoalSeconds,
		            bHeld ? "held" : "NOT HELD");
		for (const FString& Line : Statuses)
		{
			std::printf("    status log: %s\n", TCHAR_TO_UTF8(*Line));
		}
		return bHeld;
	}

	/** Fetches the organisations (the "me" call) and reports how it ended. */
	bool MeasureCall(UOstraEditorSubsystem& Subsystem, const char* What)
	{
		TArray<FString> Statuses;
		const FDelegateHandle Listening =
		    Subsystem.OnStatus.AddLambda([&Statuses](FString Line) { Statuses.Add(MoveTemp(Line)); });
		bool bDone = false;
		bool bOk = true;
		const double Start = Seconds();
		Subsystem.FetchOrganisationsAsync(
		    [&](bool bSuccess, TArray<FOstraOrganisation>)
		    {
			    bDone = true;
			    bOk = bSuccess;
		    });
		const bool bHeld = Report(What, Start, bDone, bOk, Statuses);
		Subsystem.OnStatus.Remove(Listening);
		return bHeld;
	}
} // namespace

int main()
{
	const fs::path Root = fs::temp_directory_path() / ("ostra-trickle-" + std::to_string(getpid()));
	FHostUserSettingsDir::SetOverride(UTF8_TO_TCHAR((Root / "Settings").c_str()));
	FHostProtectedData::SetKeyFolder(UTF8_TO_TCHAR((Root / "Keys").c_str()));
	FHostProject::SetProjectDir(UTF8_TO_TCHAR((Root / "Project").c_str()));
	FHostConfig::ReloadFromDisk();

	FTricklingPeer Peer(std::chrono::seconds(20));
	if (!Peer.Start())
	{
		std::fprintf(stderr, "the trickling peer did not start\n");
		return 1;
	}
	FHostHttp::MapOrigin(OstraService::BaseUrl, FString(Peer.Origin().c_str()));
	FOstraCredentials Saved;
	Saved.ServerUrl = OstraService::BaseUrl;
	Saved.SessionId = TEXT("S1");
	FOstraCredentialStore::Save(Saved);
	// The editor resumes the saved session with a call of its own; it is let run out before measuring.
	FHostEditor::Start();
	UOstraEditorSubsystem* Subsystem = GEditor->GetEditorSubsystem<UOstraEditorSubsystem>();
	FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, GoalSeconds + 60.0);

	std::printf("a REST call of the plug-in to a service that sends one byte every 20 s\n");
	bool bHeld = MeasureCall(*Subsystem, "[HTTP] as the engine ships it");
	GConfig->SetString(TEXT("HTTP"), TEXT("HttpActivityTimeout"), TEXT("0"), GEngineIni);
	FHttpModule::Get().UpdateConfigs();
	std::printf("  (HttpActivityTimeout=0 reads as %.0f s)\n", FHttpModule::Get().GetHttpActivityTimeout());
	bHeld = MeasureCall(*Subsystem, "[HTTP] HttpActivityTimeout=0") && bHeld;
	std::printf("  the peer sent %lld body bytes in all\n", (long long)Peer.BodyBytesSent());

	GConfig->RemoveKey(TEXT("HTTP"), TEXT("HttpActivityTimeout"), GEngineIni);
	FHostEditor::Shutdown();
	Peer.Stop();
	std::error_code Ec;
	fs::remove_all(Root, Ec);
	return bHeld ? 0 : 1;
}
