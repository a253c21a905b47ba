// Decodes a grid of 32 KTX2 tiles of 1024 x 1024 (ASTC 4x4 HDR, Zstandard) the way the viewer does, on as
// many threads as the viewer runs (one per usable CPU, up to 8), and again on one thread (one tile at a
// time), round after round with the order swapped each round, and prints the medians of both: wall time,
// CPU time (user + system of the decoding process), the speed-up and how they stand against the goals.
// Every grid decodes in a process of its own, started for it.
//
//   viewer_tile_bench [rounds]
#include "ViewerTestSupport.h"

#include "panorama/TileGrid.h"
#include "platform/UsableCpus.h"

#include <astcenc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace ostra::viewer;

namespace
{
	struct Usage
	{
		double wall = 0;
		double user = 0;
		double system = 0;
		double Cpu() const { return user + system; }
	};

	Usage Now()
	{
		rusage usage{};
		getrusage(RUSAGE_SELF, &usage);
		const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
		return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
		        seconds(usage.ru_utime), seconds(usage.ru_stime)};
	}

	constexpr const char* kDecodeOption = "--decode-grid";

	// The child's side: decodes the grid once and prints its wall, user and system seconds.
	int DecodeOnce(const std::string& dir, int batch)
	{
		size_t pixels = 0;
		const Usage start = Now();
		DecodeTileGrid(dir, "bench", TileFormat::Ktx2, batch,
		               [&](int, int, ostra::capture::HalfRgbImage&& image) { pixels += image.pixels.size(); });
		const Usage end = Now();
		std::printf("%.6f %.6f %.6f %zu\n", end.wall - start.wall, end.user - start.user, end.system - start.system,
		            pixels);
		return 0;
	}

	// Each grid decodes in a fresh process, as the viewer decodes its grid once at start-up: a warm heap
	// left by an earlier grid would hide the cost of faulting in memory.
	Usage Measure(const std::string& self, const std::string& dir, int batch, size_t& checksum)
	{
		const std::string batchText = std::to_string(batch);
		std::vector<char*> args = {const_cast<char*>(self.c_str()), const_cast<char*>(kDecodeOption),
		                           const_cast<char*>(dir.c_str()), const_cast<char*>(batchText.c_str()), nullptr};
		int out[2];
		if (pipe(out) != 0)
		{
			throw std::runtime_error("pipe failed");
		}
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
		posix_spawn_file_actions_addclose(&actions, out[0]);
		pid_t pid = 0;
		const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), environ);
		posix_spawn_file_actions_destroy(&actions);
		close(out[1]);
		std::string text;
		char buffer[256];
		ssize_t got = 0;
		while ((got = read(out[0], buffer, sizeof(buffer))) > 0)
		{
			text.append(buffer, static_cast<size_t>(got));
		}
		close(out[0]);
		int status = 0;
		if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
		{
			throw std::runtime_error("the decoding process failed");
		}
		Usage usage;
		size_t pixels = 0;
		if (std::sscanf(text.c_str(), "%lf %lf %lf %zu", &usage.wall, &usage.user, &usage.system, &pixels) != 4)
		{
			throw std::runtime_error("the decoding process gave no figures");
		}
		checksum += pixels;
		return usage;
	}

	double Median(std::vector<double> values)
	{
		std::sort(values.begin(), values.end());
		const size_t n = values.size();
		return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
	}

	Usage MedianOf(const std::vector<Usage>& runs)
	{
		std::vector<double> wall, user, system;
		for (const Usage& u : runs)
		{
			wall.push_back(u.wall);
			user.push_back(u.user);
			system.push_back(u.system);
		}
		return {Median(wall), Median(user), Median(system)};
	}

	// The machine's load, so that a run on a busy machine can be told from work that does not scale.
	std::string LoadAverage()
	{
		std::ifstream in("/proc/loadavg");
		std::string one, five;
		in >> one >> five;
		return one.empty() ? "unknown" : one + " (1 min), " + five + " (5 min)";
	}
} // namespace

int main(int argc, char** argv)
{
	if (argc == 4 && std::string(argv[1]) == kDecodeOption)
	{
		return DecodeOnce(argv[2], std::atoi(argv[3]));
	}
	constexpr int kSize = 1024;
	const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
	const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
	// The CPUs this process may run on: under taskset the goal and the batch follow the CPUs it was given.
	const unsigned cores = UsableCpuCount();
	const auto dir = test::MakeTestDir("TileBench");
	std::printf("Encoding one %dx%d tile with astcenc and writing it 32 times...\n", kSize, kSize);
	const std::vector<uint8_t> file = test::MakeKtx2(
	    kSize, kSize, test::EncodeAstcHdr(test::GradientImage(kSize, kSize, 0.7f), cores, ASTCENC_PRE_FASTEST), 2);
	for (int r = 0; r < kTileRows; ++r)
	{
		for (int c = 0; c < kTileColumns; ++c)
		{
			test::WriteBytes(TileFileName(dir.string(), "bench", c, r, TileFormat::Ktx2), file);
		}
	}

	const int batch = TileBatchSize(cores);
	const std::string loadBefore = LoadAverage();
	size_t checksum = 0;
	// A first grid warms the file cache; it is not counted.
	Measure(self, dir.string(), batch, checksum);
	std::vector<Usage> batchedRuns, singleRuns;
	for (int round = 0; round < rounds; ++round)
	{
		// Swapping the order each round spreads a change in the machine's load over both.
		if (round % 2 == 0)
		{
			batchedRuns.push_back(Measure(self, dir.string(), batch, checksum));
			singleRuns.push_back(Measure(self, dir.string(), 1, checksum));
		}
		else
		{
			singleRuns.push_back(Measure(self, dir.string(), 1, checksum));
			batchedRuns.push_back(Measure(self, dir.string(), batch, checksum));
		}
	}
	const Usage batched = MedianOf(batchedRuns);
	const Usage single = MedianOf(singleRuns);

	const double speedUp = single.wall / batched.wall;
	const double speedUpGoal = 0.7 * std::min(cores, 8u);
	const double cpuRatio = batched.Cpu() / single.Cpu();
	constexpr double kCpuRatioGoal = 1.15;
	std::printf("usable CPUs: %u, batch size: %d, rounds: %d (medians below)\n", cores, batch, rounds);
	std::printf("load average: %s before, %s after\n", loadBefore.c_str(), LoadAverage().c_str());
	std::printf("batched decode of 32 tiles:    %7.3f s wall, %7.3f s CPU (%.3f user + %.3f system)\n", batched.wall,
	            batched.Cpu(), batched.user, batched.system);
	std::printf("one-at-a-time decode, 32 tiles: %7.3f s wall, %7.3f s CPU (%.3f user + %.3f system)\n", single.wall,
	            single.Cpu(), single.user, single.system);
	std::printf("speed-up: %.2fx (goal at least %.2fx): %s\n", speedUp, speedUpGoal,
	            speedUp >= speedUpGoal ? "met" : "NOT met");
	std::printf("batched CPU time / one-at-a-time CPU time: %.2fx (goal at most %.2fx): %s\n", cpuRatio, kCpuRatioGoal,
	            cpuRatio <= kCpuRatioGoal ? "met" : "NOT met");
	std::printf("(checksum %zu)\n", checksum);
	std::filesystem::remove_all(dir);
	return 0;
}
