#include "Misc/FileHelper.h"

#include "HAL/HostFileSystem.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <string>

namespace fs = std::filesystem;

namespace
{
	bool ReadAll(const TCHAR* Filename, std::string& Out)
	{
		const fs::path Path = UE::HostFiles::ToPath(Filename);
		std::error_code Error;
		if (!Filename || !fs::is_regular_file(Path, Error))
		{
			return false;
		}
		std::ifstream In(Path, std::ios::binary);
		if (!In)
		{
			return false;
		}
		Out.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
		return !In.bad();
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
	std::string Bytes;
	if (!ReadAll(Filename, Bytes))
	{
		return false;
	}
	Result.Empty();
	Result.SetNumUninitialized((int32)Bytes.size());
	if (!Bytes.empty())
	{
		memcpy(Result.GetData(), Bytes.data(), Bytes.size());
	}
	return true;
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
	std::string Bytes;
	if (!ReadAll(Filename, Bytes))
	{
		return false;
	}
	BufferToString(Result, reinterpret_cast<const uint8*>(Bytes.data()), (int32)Bytes.size());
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
