#include "Misc/HostPrintf.h"

#include <cwchar>
#include <vector>

namespace UE::Core::Private
{
	namespace
	{
		// The wide C library reads %s as a narrow string and %ls as a wide one; the engine reads %s
		// as TCHAR. Rewrite each conversion so the C library sees what the caller meant.
		std::wstring TranslateFormat(const TCHAR* Format)
		{
			std::wstring Out;
			for (const TCHAR* P = Format; *P;)
			{
				if (*P != L'%')
				{
					Out.push_back(*P++);
					continue;
				}
				Out.push_back(*P++);
				if (*P == L'%')
				{
					Out.push_back(*P++);
					continue;
				}
				while (*P && std::wcschr(L"-+ #0'", *P))
					Out.push_back(*P++);
				while (*P && ((*P >= L'0' && *P <= L'9') || *P == L'*'))
					Out.push_back(*P++);
				if (*P == L'.')
				{
					Out.push_back(*P++);
					while (*P && ((*P >= L'0' && *P <= L'9') || *P == L'*'))
						Out.push_back(*P++);
				}
				std::wstring Length;
				while (*P && std::wcschr(L"hlLqjzt", *P))
					Length.push_back(*P++);
				if (*P == L'I' && P[1] == L'6' && P[2] == L'4')
				{
					Length = L"ll";
					P += 3;
				}
				const TCHAR Conversion = *P;
				if (!Conversion)
					break;
				++P;
				if (Conversion == L's' || Conversion == L'c')
				{
					// "h" marks an ANSI argument, which the wide C library reads without a length.
					Out += (Length == L"h") ? L"" : L"l";
				}
				else if (Conversion == L'S' || Conversion == L'C')
				{
					Out += (Conversion == L'S') ? L"l" : L"l";
					Out.push_back(Conversion == L'S' ? L's' : L'c');
					continue;
				}
				else
				{
					Out += Length;
				}
				Out.push_back(Conversion);
			}
			return Out;
		}
	} // namespace

	std::wstring HostVFormat(const TCHAR* Format, va_list Args)
	{
		if (!Format)
			return std::wstring();
		const std::wstring Translated = TranslateFormat(Format);
		std::vector<wchar_t> Buffer(512);
		for (;;)
		{
			va_list Copy;
			va_copy(Copy, Args);
			const int Written = std::vswprintf(Buffer.data(), Buffer.size(), Translated.c_str(), Copy);
			va_end(Copy);
			if (Written >= 0 && size_t(Written) < Buffer.size())
				return std::wstring(Buffer.data(), Written);
			if (Buffer.size() >= (size_t(1) << 26))
				return std::wstring(Buffer.data());
			Buffer.resize(Buffer.size() * 4);
		}
	}
} // namespace UE::Core::Private
