// Whole-file reads of files too large for what they are read into: refused from the file's size before a
// byte is read, with an error line, never an exception out of the standard library, a size wrapped to 32
// bits or cut-off contents. The large files are sparse: they take neither disk nor memory.

#include "Host/HostLogCapture.h"
#include "Misc/FileHelper.h"

#include "PlatformTestFixture.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
	// Caps the process's address space a little above what it uses now, for as long as it lives: a reader
	// that allocated for the whole file (gigabytes) fails there at once instead of taking the machine's
	// memory, so a regression shows as a quick failure rather than a test that swaps or is killed.
	class FScopedAddressSpaceCap
	{
	public:
		explicit FScopedAddressSpaceCap(uint64 Headroom)
		{
			bSet = ::getrlimit(RLIMIT_AS, &Saved) == 0;
			const uint64 InUse = VirtualBytesInUse();
			if (bSet && InUse > 0)
			{
				rlimit Capped = Saved;
				Capped.rlim_cur = std::min<rlim_t>(Saved.rlim_max, rlim_t(InUse + Headroom));
				bSet = ::setrlimit(RLIMIT_AS, &Capped) == 0;
			}
		}
		~FScopedAddressSpaceCap()
		{
			if (bSet)
			{
				::setrlimit(RLIMIT_AS, &Saved);
			}
		}

	private:
		static uint64 VirtualBytesInUse()
		{
			std::ifstream Statm("/proc/self/statm");
			uint64 Pages = 0;
			Statm >> Pages;
			return Pages * uint64(::sysconf(_SC_PAGESIZE));
		}

		rlimit Saved{};
		bool bSet = false;
	};

	class FFileHelperSizeTest : public FPlatformTestFixture
	{
	protected:
		/** A file of Size bytes that holds no data blocks. */
		FString SparseFile(const std::string& Name, int64 Size)
		{
			const FString Path = Dir(Name);
			const int Descriptor = ::open((Root / Name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			EXPECT_GE(Descriptor, 0);
			EXPECT_EQ(::ftruncate(Descriptor, off_t(Size)), 0);
			::close(Descriptor);
			return Path;
		}
	};

	TEST_F(FFileHelperSizeTest, FilesLargerThanAnInt32CountAreRefusedBeforeTheyAreRead)
	{
		struct FReader
		{
			const char* Name;
			std::function<bool(const FString&)> Read;
		};
		// Each result starts with one element or character: a refused read leaves it as it was, where a
		// wrapped size would have left the first bytes of the file.
		const FReader Readers[] = {
		    {"LoadFileToArray",
		     [](const FString& Path)
		     {
			     TArray<uint8> Bytes{7};
			     const bool bRead = FFileHelper::LoadFileToArray(Bytes, *Path);
			     EXPECT_EQ(Bytes.Num(), 1);
			     return bRead;
		     }},
		    {"LoadFileToArray (64-bit array)",
		     [](const FString& Path)
		     {
			     TArray64<uint8> Bytes{7};
			     const bool bRead = FFileHelper::LoadFileToArray(Bytes, *Path);
			     EXPECT_EQ(Bytes.Num(), 1);
			     return bRead;
		     }},
		    {"LoadFileToString",
		     [](const FString& Path)
		     {
			     FString Text(TEXT("x"));
			     const bool bRead = FFileHelper::LoadFileToString(Text, *Path);
			     EXPECT_EQ(Text, TEXT("x"));
			     return bRead;
		     }},
		    {"LoadFileToStringArray",
		     [](const FString& Path)
		     {
			     TArray<FString> Lines{TEXT("x")};
			     const bool bRead = FFileHelper::LoadFileToStringArray(Lines, *Path);
			     EXPECT_EQ(Lines.Num(), 1);
			     return bRead;
		     }},
		};
		// Past what an int32 count holds beside the engine's two bytes of padding; past 2 GiB, whose size cut
		// to 32 bits is negative; and past 4 GiB, whose size cut to 32 bits is 16 bytes.
		for (const int64 Size : {int64(MAX_int32) - 1, (2ll << 30) + 1, (4ll << 30) + 16})
		{
			const FString Path = SparseFile("large.bin", Size);
			for (const FReader& Reader : Readers)
			{
				FHostLogCapture Log;
				const auto Start = std::chrono::steady_clock::now();
				{
					FScopedAddressSpaceCap Cap(256ull << 20);
					EXPECT_FALSE(Reader.Read(Path)) << Reader.Name << " " << Size;
				}
				EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(2)) << Reader.Name;
				const TArray<FString> Errors = Log.GetMessages(TEXT("LogStreaming"), ELogVerbosity::Error);
				ASSERT_EQ(Errors.Num(), 1) << Reader.Name << " " << Size;
				EXPECT_TRUE(Errors[0].Contains(FString::Printf(TEXT("'%s' is %lld bytes"), *Path, (long long)Size)))
				    << *Errors[0];
			}
		}
	}

	TEST_F(FFileHelperSizeTest, SmallFilesReadWholeIntoEitherArray)
	{
		const std::vector<uint8> Small = {0xEF, 0xBB, 0xBF, 'o', 'k', 0};
		const FString Path = Dir("small.bin");
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(MakeArrayView(Small.data(), int32(Small.size())), *Path));
		const FString Empty = SparseFile("empty.bin", 0);

		TArray64<uint8> Bytes64;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes64, *Path));
		EXPECT_EQ(std::vector<uint8>(Bytes64.begin(), Bytes64.end()), Small);
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes64, *Empty));
		EXPECT_EQ(Bytes64.Num(), 0);

		TArray<uint8> Bytes;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Path));
		EXPECT_EQ(std::vector<uint8>(Bytes.begin(), Bytes.end()), Small);
		EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes64, *Dir("missing.bin")));
		EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes64, *Dir(""))) << "a folder";
	}
} // namespace
