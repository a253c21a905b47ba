// The service as a program: it prints its port, serves, and stops cleanly on SIGTERM and on a control request.

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
	struct FServiceProcess
	{
		pid_t Pid = -1;
		int Port = 0;
		FILE* Output = nullptr;
	};

	FServiceProcess Launch(const std::filesystem::path& DataFolder)
	{
		FServiceProcess Process;
		int Pipe[2];
		if (pipe(Pipe) != 0)
		{
			return Process;
		}
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
		posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
		const std::string Folder = DataFolder.string();
		char* Arguments[] = {const_cast<char*>(OSTRA_REVIEW_SERVICE_EXE), const_cast<char*>("--data"),
		                     const_cast<char*>(Folder.c_str()), nullptr};
		posix_spawn(&Process.Pid, OSTRA_REVIEW_SERVICE_EXE, &Actions, nullptr, Arguments, environ);
		posix_spawn_file_actions_destroy(&Actions);
		close(Pipe[1]);
		Process.Output = fdopen(Pipe[0], "r");
		char Line[128] = {};
		if (Process.Output && fgets(Line, sizeof(Line), Process.Output))
		{
			const std::string Text = Line;
			if (Text.rfind("listening 127.0.0.1:", 0) == 0)
			{
				Process.Port = std::stoi(Text.substr(20));
			}
		}
		return Process;
	}

	int WaitForExit(FServiceProcess& Process)
	{
		int Status = 0;
		waitpid(Process.Pid, &Status, 0);
		if (Process.Output)
		{
			fclose(Process.Output);
		}
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	}

	class ProcessTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			DataFolder = std::filesystem::temp_directory_path() / ("ostra-review-process-" + std::to_string(getpid()));
			std::filesystem::remove_all(DataFolder);
		}
		void TearDown() override { std::filesystem::remove_all(DataFolder); }

		std::filesystem::path DataFolder;
	};

	TEST_F(ProcessTest, PrintsItsPortAndStopsOnSigterm)
	{
		FServiceProcess Process = Launch(DataFolder);
		ASSERT_GT(Process.Pid, 0);
		ASSERT_GT(Process.Port, 0);
		httplib::Client Client("127.0.0.1", Process.Port);
		const httplib::Result Reply = Client.Get("/ostra/me");
		ASSERT_TRUE(Reply);
		EXPECT_EQ(Reply->status, 401);
		kill(Process.Pid, SIGTERM);
		EXPECT_EQ(WaitForExit(Process), 0);
		EXPECT_TRUE(std::filesystem::exists(DataFolder / "records" / "users"));
	}

	TEST_F(ProcessTest, StopsOnAControlRequest)
	{
		FServiceProcess Process = Launch(DataFolder);
		ASSERT_GT(Process.Port, 0);
		httplib::Client Client("127.0.0.1", Process.Port);
		const httplib::Result Reply = Client.Post("/_control/shutdown", "", "application/json");
		ASSERT_TRUE(Reply);
		EXPECT_EQ(Reply->status, 202);
		EXPECT_EQ(WaitForExit(Process), 0);
	}
} // namespace
