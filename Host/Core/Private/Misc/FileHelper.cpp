#include "Misc/FileHelper.h"

#include "HAL/HostFileSystem.h"
#include "Logging/LogMacros.h"
#include "Math/NumericLimits.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

DEFINE_LOG_CATEGORY_STATIC(LogStreaming, Log, All);

namespace
{
	// The engine's whole-file readers leave two bytes of padding after the data, so a buffer counted in
	// int32 takes at most this many bytes of a file. Host's arrays count in int32 whatever their allocator.
	// Decoding never makes more characters than there were bytes (UTF-8 gives at most one per byte, UTF-16
	// one per two), so a file that fits such a buffer always fits an FString as well.
	constexpr int64 MaxWholeFileBytes = int64(MAX_int32) - 2;

	/** A regular file opened for reading, closed when it goes. */
	class FWholeFileReader
	{
	public:
		explicit FWholeFileReader(const TCHAR* Filename)
		{
			if (!Filename || !*Filename)
			{
				return;
			}
			// Without O_NONBLOCK a FIFO put where a file was expected would block the open until a writer came.
			Descriptor = ::open(UE::HostFiles::ToPath(Filename).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
			struct stat Info;
			if (Descriptor >= 0 && (::fstat(Descriptor, &Info) != 0 || !S_ISREG(Info.st_mode)))
			{
				::close(Descriptor);
				Descriptor = -1;
			}
			else if (Descriptor >= 0)
			{
				Size = int64(Info.st_size);
			}
		}
		~FWholeFileReader()
		{
			if (Descriptor >= 0)
			{
				::close(Descriptor);
			}
		}
		FWholeFileReader(const FWholeFileReader&) = delete;
		FWholeFileReader& operator=(const FWholeFileReader&) = delete;

		bool IsOpen() const { return Descriptor >= 0; }
		int64 GetSize() const { return Size; }

		// Decided from the size alone, before a byte is allocated or read: a huge file is refused at once
		// instead of after minutes of reading and gigabytes of memory.
		bool Fits(const TCHAR* Function, const TCHAR* Filename, const TCHAR* Target) const
		{
			if (Size <= MaxWholeFileBytes)
			{
				return true;
			}
			UE_LOG(LogStreaming, Error,
			       TEXT("%s: '%s' is %lld bytes, more than the %lld bytes %s can hold; the file was not read."),
			       Function, Filename, (long long)Size, (long long)MaxWholeFileBytes, Target);
			return false;
		}

		// A file that shrank since it was opened gives fewer bytes; that is what it holds now.
		int64 Read(uint8* Data, int64 Count)
		{
			int64 Done = 0;
			while (Done < Count)
			{
				const ssize_t Got = ::read(Descriptor, Data + Done, size_t(std::min<int64>(Count - Done, 1 << 30)));
				if (Got < 0 && errno == EINTR)
				{
					continue;
				}
				if (Got < 0)
				{
					return -1;
				}
				if (Got == 0)
				{
					break;
				}
				Done += Got;
			}
			return Done;
		}

	private:
		int Descriptor = -1;
		int64 Size = 0;
	};

	// Reads into a buffer of the size the file had when opened: bytes appended later are not read, as the
	// engine's readers take the size once.
	template <typename ArrayType> bool LoadWholeFile(ArrayType& Result, const TCHAR* Filename, const TCHAR* Function)
	{
		FWholeFileReader File(Filename);
		if (!File.IsOpen() || !File.Fits(Function, Filename, TEXT("an array")))
		{
			return false;
		}
		ArrayType Bytes;
		Bytes.SetNumUninitialized(int32(File.GetSize()));
		const int64 Read = File.Read(Bytes.GetData(), File.GetSize());
		if (Read < 0)
		{
			return false;
		}
		Bytes.SetNum(int32(Read));
		Result = MoveTemp(Bytes);
		return true;
	}

	// Writes beside the target first, then renames over it, so that a failed write never leaves
	// a half-written file in place of a good one.
	bool WriteAll(const TCHAR* Filename, const char* Data, size_t Count)
	{
		if (!Filename || !*Filename)
		{
			return false;
		}
		const fs::path Path = UE::HostFiles::ToPath(Filename);
		std::error_code Error;
		if (Path.has_parent_path() && !UE::HostFiles::MakeTree(Path.parent_path()))
		{
			return false;
		}
		if (fs::is_directory(Path, Error))
		{
			return false;
		}
		static std::atomic<uint64> Counter{0};
		fs::path Temp = Path;
		Temp += "." + std::to_string(::getpid()) + "-" + std::to_string(Counter.fetch_add(1)) + ".tmp";
		{
			std::ofstream Out(Temp, std::ios::binary | std::ios::trunc);
			if (!Out)
			{
				return false;
			}
			Out.write(Data, (std::streamsize)Count);
			Out.close();
			if (!Out)
			{
				fs::remove(Temp, Error);
				return false;
			}
		}
		fs::rename(Temp, Path, Error);
		if (Error)
		{
			fs::remove(Temp, Error);
			return false;
		}
		return true;
	}
} // namespace

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
	return LoadWholeFile(Result, Filename, TEXT("LoadFileToArray"));
}

bool FFileHelper::LoadFileToArray(TArray64<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
	return LoadWholeFile(Result, Filename, TEXT("LoadFileToArray"));
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager,
                                  uint32 WriteFlags)
{
	return WriteAll(Filename, reinterpret_cast<const char*>(Array.GetData()), (size_t)Array.Num());
}

bool FFileHelper::SaveArrayToFile(TArrayView64<const uint8> Array, const TCHAR* Filename, IFileManager* FileManager,
                                  uint32 WriteFlags)
{
	return WriteAll(Filename, reinterpret_cast<const char*>(Array.GetData()), (size_t)Array.Num());
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	std::wstring Text;
	if (!Buffer || Size <= 0)
	{
		Result = FString();
		return;
	}
	// A byte order mark on an odd number of bytes is not UTF-16: such a file is read as UTF-8.
	if (Size >= 2 && Size % 2 == 0 &&
	    ((Buffer[0] == 0xFF && Buffer[1] == 0xFE) || (Buffer[0] == 0xFE && Buffer[1] == 0xFF)))
	{
		const bool bLittleEndian = Buffer[0] == 0xFF;
		for (int32 Index = 2; Index + 1 < Size; Index += 2)
		{
			uint32 Unit =
			    bLittleEndian ? (Buffer[Index] | (Buffer[Index + 1] << 8)) : ((Buffer[Index] << 8) | Buffer[Index + 1]);
			// Pair up surrogates: TCHAR is 32 bits wide here.
			if (Unit >= 0xD800 && Unit <= 0xDBFF && Index + 3 < Size)
			{
				const uint32 Low = bLittleEndian ? (Buffer[Index + 2] | (Buffer[Index + 3] << 8))
				                                 : ((Buffer[Index + 2] << 8) | Buffer[Index + 3]);
				if (Low >= 0xDC00 && Low <= 0xDFFF)
				{
					Unit = 0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00);
					Index += 2;
				}
			}
			Text += (wchar_t)Unit;
		}
	}
	else
	{
		int32 Start = 0;
		if (Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF)
		{
			Start = 3;
		}
		Text = UE::HostFiles::FromUtf8(reinterpret_cast<const char*>(Buffer) + Start, (size_t)(Size - Start));
	}
	Result = FString(std::move(Text));
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags, uint32 ReadFlags)
{
	FWholeFileReader File(Filename);
	if (!File.IsOpen() || !File.Fits(TEXT("LoadFileToString"), Filename, TEXT("a string")))
	{
		return false;
	}
	std::vector<uint8> Bytes(size_t(File.GetSize()));
	const int64 Read = File.Read(Bytes.data(), int64(Bytes.size()));
	if (Read < 0)
	{
		return false;
	}
	BufferToString(Result, Bytes.data(), int32(Read));
	return true;
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions,
                                   IFileManager* FileManager, uint32 WriteFlags)
{
	const std::wstring& Text = String.GetStdString();
	if (EncodingOptions == EEncodingOptions::AutoDetect)
	{
		// Text that is not pure 7-bit ASCII is saved as UTF-16: a caller that needs UTF-8 must say so.
		const bool bPureAnsi = std::all_of(Text.begin(), Text.end(), [](wchar_t C) { return (uint32)C <= 0x7F; });
		EncodingOptions = bPureAnsi ? EEncodingOptions::ForceAnsi : EEncodingOptions::ForceUnicode;
	}
	std::string Bytes;
	switch (EncodingOptions)
	{
	case EEncodingOptions::ForceAnsi:
		for (const wchar_t C : Text)
		{
			Bytes += (uint32)C <= 0x7F ? (char)C : '?';
		}
		break;
	case EEncodingOptions::ForceUnicode:
		Bytes = "\xFF\xFE";
		for (const wchar_t WideChar : Text)
		{
			uint32 C = (uint32)WideChar;
			auto PutUnit = [&Bytes](uint32 Unit)
			{
				Bytes += (char)(Unit & 0xFF);
				Bytes += (char)(Unit >> 8);
			};
			if (C >= 0x10000 && C <= 0x10FFFF)
			{
				C -= 0x10000;
				PutUnit(0xD800 + (C >> 10));
				PutUnit(0xDC00 + (C & 0x3FF));
			}
			else
			{
				PutUnit(C > 0x10FFFF ? 0xFFFD : C);
			}
		}
		break;
	case EEncodingOptions::ForceUTF8:
		Bytes = "\xEF\xBB\xBF" + UE::HostFiles::ToUtf8(Text);
		break;
	case EEncodingOptions::ForceUTF8WithoutBOM:
	default:
		Bytes = UE::HostFiles::ToUtf8(Text);
		break;
	}
	return WriteAll(Filename, Bytes.data(), Bytes.size());
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
	FString Text;
	if (!LoadFileToString(Text, Filename))
	{
		return false;
	}
	Result.Empty();
	const std::wstring& All = Text.GetStdString();
	size_t Start = 0;
	while (Start < All.size())
	{
		size_t End = All.find(L'\n', Start);
		if (End == std::wstring::npos)
		{
			End = All.size();
		}
		std::wstring Line = All.substr(Start, End - Start);
		if (!Line.empty() && Line.back() == L'\r')
		{
			Line.pop_back();
		}
		Result.Add(FString(std::move(Line)));
		Start = End + 1;
	}
	return true;
}
