// On-demand benchmark: the plug-in publishes a version of 64 files (100 MB in all) to the local review
// service, and curl posts the same files to a grant of the same service in the same run, one
// connection for all posts. The two alternate for a number of rounds (5 unless given); prints the median
// throughputs and their ratio (goal: at least 0.8).

#include "Core/OstraConstants.h"
#include "Core/OstraCredentialStore.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraVersionFiles.h"
#include "Editor.h"
#include "HAL/FileManager.h"
#include "Host/HostConfig.h"
#include "Host/HostEditor.h"
#include "Host/HostHttp.h"
#include "Host/HostLoop.h"
#include "Host/HostPlugins.h"
#include "Host/HostProject.h"
#include "Host/HostProtectedData.h"
#include "Host/HostUserSettingsDir.h"
#include "Misc/Paths.h"
#include "Process/ReviewServiceProcess.h"

// The HTTP library includes OpenSSL, whose type UI the engine's object macros already name: renamed meanwhile.
#define UI UI_ST
THIRD_PARTY_INCLUDES_START
#include <httplib.h>
THIRD_PARTY_INCLUDES_END
#undef UI

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{
	constexpr int FileCount = 64;
	constexpr size_t TotalBytes = size_t(100) * 1000 * 1000;

	double Seconds()
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}

	/** Runs a program with an argument vector and waits; its exit status. */
	int Run(std::vector<std::string> Args)
	{
		std::vector<char*> Argv;
		for (std::string& Arg : Args)
		{
			Argv.push_back(Arg.data());
		}
		Argv.push_back(nullptr);
		pid_t Pid = 0;
		if (posix_spawnp(&Pid, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0)
		{
			return -1;
		}
		int Status = 0;
		waitpid(Pid, &Status, 0);
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	}

	void WriteFiles(const fs::path& Folder)
	{
		fs::create_directories(Folder);
		std::mt19937_64 Random(7);
		std::vector<uint64_t> Words(TotalBytes / FileCount / 8);
		for (int Index = 0; Index < FileCount; ++Index)
		{
			for (uint64_t& Word : Words)
			{
				Word = Random();
			}
			char Name[32];
			std::snprintf(Name, sizeof(Name), "file_%02d.bin", Index);
			std::ofstream(Folder / Name, std::ios::binary)
			    .write(reinterpret_cast<const char*>(Words.data()), std::streamsize(Words.size() * 8));
		}
	}

	double Median(std::vector<double> Values)
	{
		std::sort(Values.begin(), Values.end());
		return Values[Values.size() / 2];
	}

	double PublishWithPlugin(UOstraEditorSubsystem& Subsystem, const std::string& VersionId, const fs::path& Folder,
	                         bool& bOk)
	{
		FOstraVersionFiles Files;
		Files.Kind = EOstraLibVersionKind::Model;
		Files.File = TEXT("file_00.bin");
		bool bDone = false;
		const double Start = Seconds();
		Subsystem.UploadVersionAsync(TEXT("ast-chair"), UTF8_TO_TCHAR(VersionId.c_str()), UTF8_TO_TCHAR(Folder.c_str()),
		                             Files, nullptr,
		                             [&](bool bSucceeded, FString Error, FOstraVersion)
		                             {
			                             bDone = true;
			                             bOk = bSucceeded;
			                             if (!bSucceeded)
			                             {
				                             std::fprintf(stderr, "plug-in upload failed: %s\n", TCHAR_TO_UTF8(*Error));
			                             }
		                             });
		FHostLoop::PumpUntil([&] { return bDone; }, 600.0);
		return Seconds() - Start;
	}

	double PublishWithCurl(httplib::Client& Service, const std::string& Session, const std::string& VersionId,
	                       const fs::path& Folder, const fs::path& Scratch, bool& bOk)
	{
		const httplib::Headers Auth = {{"Authorization", Session}};
		const auto Staged =
		    Service.Post("/ostra/assets/ast-chair/versions", Auth, json{{"id", VersionId}}.dump(), "application/json");
		const json Grant = Staged ? json::parse(Staged->body, nullptr, false)["upload"] : json();
		if (!Grant.is_object())
		{
			bOk = false;
			return 0.0;
		}
		const std::string Prefix = Grant["prefix"].get<std::string>();
		std::vector<std::string> Args = {"curl",   "--silent", "--show-error",
		                                 "--fail", "--output", (Scratch / "curl.out").string()};
		for (int Index = 0; Index < FileCount; ++Index)
		{
			char Name[32];
			std::snprintf(Name, sizeof(Name), "file_%02d.bin", Index);
			if (Index > 0)
			{
				Args.push_back("--next");
				Args.insert(Args.end(),
				            {"--silent", "--show-error", "--fail", "--output", (Scratch / "curl.out").string()});
			}
			Args.insert(Args.end(),
			            {"-H", "Expect:", "-F", "key=" + Prefix + Name, "-F",
			             std::string("file=@") + (Folder / Name).string(), Grant["url"].get<std::string>()});
		}
		const double Start = Seconds();
		bOk = Run(Args) == 0;
		const double Elapsed = Seconds() - Start;
		const auto Completed = Service.Post("/ostra/assets/ast-chair/versions/" + VersionId + "/complete", Auth,
		                                    R"({"kind": "model", "file": "file_00.bin"})", "application/json");
		bOk = bOk && Completed && Completed->status == 200;
		return Elapsed;
	}
} // namespace

int main(int argc, char** argv)
{
	const int Rounds = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 99) : 5;
	const fs::path Root = fs::temp_directory_path() / ("ostra-upload-bench-" + std::to_string(getpid()));
	const fs::path Files = Root / "Files";
	WriteFiles(Files);
	FHostUserSettingsDir::SetOverride(UTF8_TO_TCHAR((Root / "Settings").c_str()));
	FHostProtectedData::SetKeyFolder(UTF8_TO_TCHAR((Root / "Keys").c_str()));
	FHostProject::SetProjectDir(UTF8_TO_TCHAR((Root / "Project").c_str()));
	FHostConfig::ReloadFromDisk();
	FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR));

	OstraReview::FServiceProcess Service;
	if (!Service.Start(OSTRA_REVIEW_SERVICE, (Root / "Service").string()))
	{
		std::fprintf(stderr, "the review service did not start\n");
		return 1;
	}
	httplib::Client Control("127.0.0.1", Service.GetPort());
	const auto Created = Control.Post("/_control/sessions", "{}", "application/json");
	const std::string Session = Created ? json::parse(Created->body)["session_id"].get<std::string>() : "";
	FHostHttp::MapOrigin(OstraService::BaseUrl, FString::Printf(TEXT("http://127.0.0.1:%d"), Service.GetPort()));
	FOstraCredentials Saved;
	Saved.ServerUrl = OstraService::BaseUrl;
	Saved.SessionId = UTF8_TO_TCHAR(Session.c_str());
	FOstraCredentialStore::Save(Saved);
	FHostEditor::Start();
	UOstraEditorSubsystem* Subsystem = GEditor->GetEditorSubsystem<UOstraEditorSubsystem>();
	FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 30.0);

	bool bPluginOk = true;
	bool bCurlOk = true;
	std::vector<double> CurlRounds;
	std::vector<double> PluginRounds;
	for (int Round = 0; Round < Rounds && bPluginOk && bCurlOk; ++Round)
	{
		const std::string Suffix = std::to_string(Round + 1);
		CurlRounds.push_back(PublishWithCurl(Control, Session, "bench-curl-" + Suffix, Files, Root, bCurlOk));
		PluginRounds.push_back(PublishWithPlugin(*Subsystem, "bench-plugin-" + Suffix, Files, bPluginOk));
	}
	const double CurlSeconds = Median(CurlRounds);
	const double PluginSeconds = Median(PluginRounds);
	const double Megabytes = double(TotalBytes) / 1e6;
	std::printf("upload of %d files, %.0f MB in all, to the local review service, median of %d round(s)\n", FileCount,
	            Megabytes, int(PluginRounds.size()));
	std::printf("  plug-in (stage, plan, %d form posts, complete): %.2f s, %.1f MB/s%s\n", FileCount, PluginSeconds,
	            Megabytes / PluginSeconds, bPluginOk ? "" : " (FAILED)");
	std::printf("  curl (%d form posts on one connection):         %.2f s, %.1f MB/s%s\n", FileCount, CurlSeconds,
	            Megabytes / CurlSeconds, bCurlOk ? "" : " (FAILED)");
	std::printf("  plug-in / curl throughput: %.2f (goal >= 0.80)\n", CurlSeconds / PluginSeconds);

	FHostEditor::Shutdown();
	Service.Stop();
	std::error_code Ec;
	fs::remove_all(Root, Ec);
	return bPluginOk && bCurlOk ? 0 : 1;
}
