#include "HostFileSystem.h"

#include <algorithm>
#include <cwctype>

namespace UE::HostFiles
{
	std::string ToUtf8(const std::wstring& Text)
	{
		std::string Out;
		Out.reserve(Text.size());
		for (const wchar_t WideChar : Text)
		{
			uint32 C = (uint32)WideChar;
			if (C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
			{
				C = 0xFFFD;
			}
			if (C < 0x80)
			{
				Out += (char)C;
			}
			else if (C < 0x800)
			{
				Out += (char)(0xC0 | (C >> 6));
				Out += (char)(0x80 | (C & 0x3F));
			}
			else if (C < 0x10000)
			{
				Out += (char)(0xE0 | (C >> 12));
				Out += (char)(0x80 | ((C >> 6) & 0x3F));
				Out += (char)(0x80 | (C & 0x3F));
			}
			else
			{
				Out += (char)(0xF0 | (C >> 18));
				Out += (char)(0x80 | ((C >> 12) & 0x3F));
				Out += (char)(0x80 | ((C >> 6) & 0x3F));
				Out += (char)(0x80 | (C & 0x3F));
			}
		}
		return Out;
	}

	std::wstring FromUtf8(const char* Bytes, size_t Count)
	{
		std::wstring Out;
		Out.reserve(Count);
		const uint8* At = reinterpret_cast<const uint8*>(Bytes);
		const uint8* End = At + Count;
		while (At < End)
		{
			const uint8 Lead = *At++;
			int32 Extra = 0;
			uint32 C = Lead;
			if (Lead >= 0xF0 && Lead <= 0xF4)
			{
				Extra = 3;
				C = Lead & 0x07;
			}
			else if (Lead >= 0xE0 && Lead <= 0xEF)
			{
				Extra = 2;
				C = Lead & 0x0F;
			}
			else if (Lead >= 0xC2 && Lead <= 0xDF)
			{
				Extra = 1;
				C = Lead & 0x1F;
			}
			else if (Lead >= 0x80)
			{
				// A stray continuation byte or an invalid lead: one replacement character per byte.
				Out += (wchar_t)0xFFFD;
				continue;
			}
			int32 Read = 0;
			while (Read < Extra && At < End && (*At & 0xC0) == 0x80)
			{
				C = (C << 6) | (*At++ & 0x3F);
				++Read;
			}
			if (Read < Extra || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
			{
				Out += (wchar_t)0xFFFD;
				continue;
			}
			Out += (wchar_t)C;
		}
		return Out;
	}

	std::filesystem::path ToPath(const TCHAR* Path)
	{
		return std::filesystem::path(ToUtf8(Path ? std::wstring(Path) : std::wstring()));
	}

	FString FromPath(const std::filesystem::path& Path)
	{
		const std::string& Native = Path.native();
		return FString(FromUtf8(Native.data(), Native.size()));
	}

	bool MakeTree(const std::filesystem::path& Dir)
	{
		std::error_code Error;
		std::filesystem::create_directories(Dir, Error);
		return std::filesystem::is_directory(Dir, Error);
	}

	namespace
	{
		std::wstring Lower(const std::wstring& Text)
		{
			std::wstring Out(Text);
			for (wchar_t& C : Out)
			{
				C = (wchar_t)std::towlower(C);
			}
			return Out;
		}
	} // namespace

	// Case is ignored as the engine's file system does on Windows.
	bool MatchesWildcard(const std::wstring& Name, const std::wstring& Pattern)
	{
		const std::wstring N = Lower(Name), P = Lower(Pattern);
		size_t NI = 0, PI = 0, StarP = std::wstring::npos, StarN = 0;
		while (NI < N.size())
		{
			if (PI < P.size() && (P[PI] == L'?' || P[PI] == N[NI]))
			{
				++NI;
				++PI;
			}
			else if (PI < P.size() && P[PI] == L'*')
			{
				StarP = PI++;
				StarN = NI;
			}
			else if (StarP != std::wstring::npos)
			{
				// Let the last star swallow one more character and retry from there.
				PI = StarP + 1;
				NI = ++StarN;
			}
			else
			{
				return false;
			}
		}
		while (PI < P.size() && P[PI] == L'*')
		{
			++PI;
		}
		return PI == P.size();
	}

	// Sorted so that "the first file found" is the same on every run and every machine.
	std::vector<FDirectoryEntry> ListDirectory(const std::filesystem::path& Dir)
	{
		std::vector<FDirectoryEntry> Entries;
		std::error_code Error;
		for (std::filesystem::directory_iterator It(Dir, Error), End; !Error && It != End; It.increment(Error))
		{
			std::error_code TypeError;
			Entries.push_back({FromPath(It->path().filename()).GetStdString(), It->is_directory(TypeError)});
		}
		std::sort(Entries.begin(), Entries.end(),
		          [](const FDirectoryEntry& A, const FDirectoryEntry& B)
		          {
			          const std::wstring LA = Lower(A.Name), LB = Lower(B.Name);
			          return LA != LB ? LA < LB : A.Name < B.Name;
		          });
		return Entries;
	}

	std::wstring JoinPath(const std::wstring& Dir, const std::wstring& Name)
	{
		if (Dir.empty())
		{
			return Name;
		}
		return (Dir.back() == L'/' || Dir.back() == L'\\') ? Dir + Name : Dir + L'/' + Name;
	}
} // namespace UE::HostFiles
