// Hostile input files through the companion library's C functions: the library runs inside the editor, so each
// must end in a failure code and a reason, quickly, never in an abort, a wait on a pipe or gigabytes of memory.

#include "CraftedExr.h"
#include "OstraReadLimits.h"
#include "ThirdPartyTestUtils.h"
#include "ostra.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
	/** Opens the pipe at Path for writing, and closes it, if the call under test still waits on it after a few
	 * seconds: a reader that waits for a writer then sees the end of the pipe, and the test fails on its time
	 * instead of holding the run. */
	class PipeRelease
	{
	public:
		explicit PipeRelease(std::string InPath) : Path(std::move(InPath)), Waiter([this] { Run(); }) {}
		~PipeRelease()
		{
			{
				std::lock_guard<std::mutex> Guard(Lock);
				bDone = true;
			}
			Wake.notify_all();
			Waiter.join();
		}

	private:
		void Run()
		{
			std::unique_lock<std::mutex> Guard(Lock);
			while (!bDone)
			{
				if (Wake.wait_for(Guard, std::chrono::seconds(3)) == std::cv_status::timeout)
				{
					struct stat Info;
					if (stat(Path.c_str(), &Info) == 0 && S_ISFIFO(Info.st_mode))
					{
						const int Fd = open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
						if (Fd >= 0)
						{
							close(Fd);
						}
					}
				}
			}
		}

		std::string Path;
		std::mutex Lock;
		std::condition_variable Wake;
		bool bDone = false;
		std::thread Waiter;
	};

	/** Scan lines of one half channel, Side px a side, in ZIP chunks of zeros: about a megabyte that decodes to
	 * Side x Side px. */
	std::string ZipBomb(int Side)
	{
		const auto Chunk = [Side](int FirstRow)
		{
			const int Rows = std::min(16, Side - FirstRow);
			const std::string Raw(size_t(Side) * size_t(Rows) * 2, '\0');
			uLongf Length = compressBound(uLong(Raw.size()));
			std::string Packed(Length, '\0');
			compress2(reinterpret_cast<Bytef*>(Packed.data()), &Length, reinterpret_cast<const Bytef*>(Raw.data()),
			          uLong(Raw.size()), 9);
			Packed.resize(Length);
			return ostratest::Int32s({FirstRow, int32_t(Packed.size())}) + Packed;
		};
		const std::string Full = Chunk(0);
		std::vector<std::string> Chunks;
		for (int Row = 0; Row < Side; Row += 16)
		{
			Chunks.push_back(Row + 16 <= Side ? ostratest::Int32s({Row}) + Full.substr(4) : Chunk(Row));
		}
		return ostratest::CraftExr(false, Side, Side,
		                           {{"channels", "chlist", ostratest::ChannelList({"Y"}, 1)},
		                            {"compression", "compression", std::string(1, '\3')}},
		                           Chunks);
	}

	/** The largest panorama's size with the named float channels, and two rows of chunks where it needs them all. */
	std::string PanoramaHeader(std::initializer_list<const char*> Channels)
	{
		const std::string Row = ostratest::Int32s({8}) + std::string(8, '\0');
		return ostratest::CraftExr(false, int(ostra::MaxPanoramaWidth), int(ostra::MaxPanoramaHeight),
		                           {{"channels", "chlist", ostratest::ChannelList(Channels, 2)}},
		                           {ostratest::Int32s({0}) + Row, ostratest::Int32s({1}) + Row});
	}

	std::function<void(const std::string&)> Bytes(std::string Content)
	{
		return [Content = std::move(Content)](const std::string& Path) { ostratest::WriteText(Path, Content); };
	}

	void Pipe(const std::string& Path)
	{
		ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0);
	}

	void Folder(const std::string& Path)
	{
		ASSERT_TRUE(fs::create_directory(Path));
	}

	/** A file one byte larger than Cap allows, sparse: it takes no disk and is never meant to be read. */
	std::function<void(const std::string&)> OneByteOver(const ostra::FileCap& Cap)
	{
		return [Cap](const std::string& Path)
		{
			const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
			ASSERT_GE(Fd, 0);
			EXPECT_EQ(ftruncate(Fd, off_t(Cap.MaxBytes) + 1), 0);
			close(Fd);
		};
	}

	std::string OverReason(const ostra::FileCap& Cap)
	{
		return std::to_string(Cap.MaxBytes + 1) + " bytes, more than " + Cap.Kind + " can be (" +
		       std::to_string(Cap.MaxBytes) + " bytes)";
	}
} // namespace

TEST(OstraLibHostileInputs, EndInACodeAndAReasonBeforeTheyAreDecoded)
{
	ostratest::ScratchDir Dir;
	const std::string Out = Dir / "out";
	const std::string Grant = Dir / "grant.json";
	const std::string Tags = Dir / "tags.json";
	ostratest::WriteText(Tags, "[]");
	using Entry = std::function<int(const std::string&)>;
	const Entry Tile = [&](const std::string& In)
	{
		char Hash[65] = {};
		const int Rc = ostra_capture_tile_and_encode(In.c_str(), OSTRA_SOURCE_EQUIRECT_EXR, Out.c_str(),
		                                             OSTRA_TILE_JPEG, nullptr, Hash, sizeof(Hash));
		EXPECT_STREQ(Hash, "");
		return Rc;
	};
	const Entry Normalise = [&](const std::string& In)
	{
		char Hash[65] = {};
		return ostra_gltf_normalize_file(In.c_str(), (Dir / "out.glb").c_str(), Hash, sizeof(Hash));
	};
	const Entry Embeds = [&](const std::string& In)
	{ return ostra_embeds_build_file(In.c_str(), Tags.c_str(), (Dir / "embeds.json").c_str()); };
	const Entry EmbedsOfTags = [&](const std::string& In)
	{ return ostra_embeds_build_file(Tags.c_str(), In.c_str(), (Dir / "embeds.json").c_str()); };
	const Entry Hash = [](const std::string& In)
	{
		char Hex[65] = {};
		return ostra_content_hash_file(In.c_str(), Hex, sizeof(Hex));
	};
	const Entry Form = [&](const std::string& In)
	{
		char Type[128] = {};
		return ostra_upload_form_build_file("{}", "a.bin", In.c_str(), (Dir / "body").c_str(), Type, sizeof(Type));
	};

	struct Case
	{
		const char* Name;
		const Entry& Call;
		std::function<void(const std::string&)> Make;
		int Code;
		std::string Reason;
	};
	const Case Cases[] = {
	    {"a panorama that is a pipe", Tile, Pipe, OSTRA_E_IO, "not a regular file"},
	    {"a panorama that is a folder", Tile, Folder, OSTRA_E_IO, "not a regular file"},
	    {"a panorama one byte larger than any", Tile, OneByteOver(ostra::PanoramaExrFile), OSTRA_E_IO,
	     OverReason(ostra::PanoramaExrFile)},
	    {"a scan-line file whose type says deeptile", Tile,
	     Bytes(ostratest::CraftScanlines(2, {{"type", "string", "deeptile"}})), OSTRA_E_FORMAT,
	     "unsupported EXR part type 'deeptile'"},
	    {"tiles of level mode 3", Tile, Bytes(ostratest::CraftTile('\x03')), OSTRA_E_FORMAT,
	     "unsupported EXR tile mode 3"},
	    {"a megabyte declaring 23170 x 23170 px", Tile, Bytes(ZipBomb(23170)), OSTRA_E_FORMAT,
	     "image is 23170 x 23170 px, larger than 8192 px a side"},
	    // The largest panorama's R, G, B and A are within the limits: this one fails only for its missing chunks.
	    {"the largest panorama's header", Tile, Bytes(PanoramaHeader({"A", "B", "G", "R"})), OSTRA_E_FORMAT,
	     "invalid EXR offset table: truncated"},
	    {"the largest panorama with a fifth channel", Tile, Bytes(PanoramaHeader({"A", "B", "G", "R", "Z"})),
	     OSTRA_E_FORMAT, "its 5 channels of 8192 x 4096 px take more than 513 MiB to decode"},
	    {"a GLB that is a pipe", Normalise, Pipe, OSTRA_E_IO, "not a regular file"},
	    {"a GLB one byte larger than any", Normalise, OneByteOver(ostra::GlbFile), OSTRA_E_IO,
	     OverReason(ostra::GlbFile)},
	    {"a scene graph that is a pipe", Embeds, Pipe, OSTRA_E_IO, "not a regular file"},
	    {"a tag document one byte larger than any", EmbedsOfTags, OneByteOver(ostra::UploadDocFile), OSTRA_E_IO,
	     OverReason(ostra::UploadDocFile)},
	    {"a file to hash that is a pipe", Hash, Pipe, OSTRA_E_IO, "not a regular file"},
	    {"a file to post that is a pipe", Form, Pipe, OSTRA_E_IO, "not a regular file"},
	};
	for (const Case& C : Cases)
	{
		const std::string In = Dir / "hostile";
		C.Make(In);
		const auto Start = std::chrono::steady_clock::now();
		int Rc = 0;
		{
			PipeRelease Release(In);
			Rc = C.Call(In);
		}
		EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(2)) << C.Name;
		EXPECT_EQ(Rc, C.Code) << C.Name;
		const char* Message = ostra_last_error_message();
		ASSERT_NE(Message, nullptr) << C.Name;
		EXPECT_NE(std::string(Message).find(In), std::string::npos) << C.Name << ": " << Message;
		EXPECT_NE(std::string(Message).find(C.Reason), std::string::npos) << C.Name << ": " << Message;
		EXPECT_FALSE(fs::exists(Out) && !ostratest::ListFiles(Out).empty()) << C.Name;
		fs::remove_all(In);
	}
}
