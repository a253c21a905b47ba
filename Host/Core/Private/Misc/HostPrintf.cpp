#include "Misc/HostPrintf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace UE::Core::Private
{
	namespace
	{
		// Formats one value with a single-conversion format, growing the buffer as needed. Wide
		// output of the values passed here cannot hit an encoding error, so -1 only means "too small".
		template <typename T> void AppendOne(std::wstring& Out, const std::wstring& Spec, T Value)
		{
			wchar_t Small[128];
			int Written = std::swprintf(Small, 128, Spec.c_str(), Value);
			if (Written >= 0)
			{
				Out.append(Small, size_t(Written));
				return;
			}
			for (size_t Size = 1024; Size <= (size_t(1) << 26); Size *= 4)
			{
				std::wstring Buffer(Size, L'\0');
				Written = std::swprintf(Buffer.data(), Size, Spec.c_str(), Value);
				if (Written >= 0)
				{
					Out.append(Buffer.data(), size_t(Written));
					return;
				}
			}
		}

		// A string conversion is laid out here rather than by swprintf, whose int-sized result cannot
		// hold a long argument: the text is never dropped, whatever its length.
		void AppendString(std::wstring& Out, const std::wstring& Flags, const std::wstring& Width, bool bHasPrecision,
		                  const std::wstring& Precision, const wchar_t* Text)
		{
			size_t Length = std::wcslen(Text);
			if (bHasPrecision)
			{
				const size_t Limit = Precision.empty() ? 0 : size_t(std::wcstoull(Precision.c_str(), nullptr, 10));
				Length = Length < Limit ? Length : Limit;
			}
			const size_t Field = Width.empty() ? 0 : size_t(std::wcstoull(Width.c_str(), nullptr, 10));
			const size_t Padding = Field > Length ? Field - Length : 0;
			const bool bLeft = Flags.find(L'-') != std::wstring::npos;
			if (!bLeft)
				Out.append(Padding, L' ');
			Out.append(Text, Length);
			if (bLeft)
				Out.append(Padding, L' ');
		}

		std::wstring Digits(int Value)
		{
			return std::to_wstring(Value);
		}
	} // namespace

	// Walks the format one conversion at a time and reads each argument with its real type, so that
	// %s and %c take TCHAR values (the engine's convention) and %hs takes an ANSI string whose bytes
	// are widened one by one, whatever the process locale.
	std::wstring HostVFormat(const TCHAR* Format, va_list Args)
	{
		std::wstring Out;
		if (!Format)
			return Out;
		va_list Ap;
		va_copy(Ap, Args);
		const TCHAR* P = Format;
		while (*P)
		{
			if (*P != L'%')
			{
				Out.push_back(*P++);
				continue;
			}
			const TCHAR* SpecStart = P++;
			if (*P == L'%')
			{
				Out.push_back(L'%');
				++P;
				continue;
			}
			std::wstring Flags;
			while (*P && std::wcschr(L"-+ #0", *P))
				Flags.push_back(*P++);
			std::wstring Width;
			if (*P == L'*')
			{
				int Value = va_arg(Ap, int);
				if (Value < 0)
				{
					Flags.push_back(L'-');
					Value = -Value;
				}
				Width = Digits(Value);
				++P;
			}
			else
			{
				while (*P >= L'0' && *P <= L'9')
					Width.push_back(*P++);
			}
			std::wstring Precision;
			bool bHasPrecision = false;
			if (*P == L'.')
			{
				bHasPrecision = true;
				++P;
				if (*P == L'*')
				{
					const int Value = va_arg(Ap, int);
					bHasPrecision = Value >= 0;
					Precision = bHasPrecision ? Digits(Value) : std::wstring();
					++P;
				}
				else
				{
					while (*P >= L'0' && *P <= L'9')
						Precision.push_back(*P++);
				}
			}
			std::wstring Length;
			while (*P && std::wcschr(L"hlLqjzt", *P))
				Length.push_back(*P++);
			if (P[0] == L'I' && P[1] == L'6' && P[2] == L'4')
			{
				Length = L"ll";
				P += 3;
			}
			const TCHAR Conversion = *P;
			if (!Conversion)
			{
				Out.append(SpecStart);
				break;
			}
			++P;

			const std::wstring Prefix = L"%" + Flags + Width + (bHasPrecision ? L"." + Precision : std::wstring());
			switch (Conversion)
			{
			case L'd':
			case L'i':
				if (Length == L"ll" || Length == L"q" || Length == L"j")
					AppendOne(Out, Prefix + L"lld", va_arg(Ap, long long));
				else if (Length == L"l")
					AppendOne(Out, Prefix + L"ld", va_arg(Ap, long));
				else if (Length == L"z" || Length == L"t")
					AppendOne(Out, Prefix + L"td", va_arg(Ap, ptrdiff_t));
				else if (Length == L"hh")
					AppendOne(Out, Prefix + L"d", int((signed char)va_arg(Ap, int)));
				else if (Length == L"h")
					AppendOne(Out, Prefix + L"d", int(short(va_arg(Ap, int))));
				else
					AppendOne(Out, Prefix + L"d", va_arg(Ap, int));
				break;
			case L'u':
			case L'x':
			case L'X':
			case L'o':
			{
				const std::wstring Conv(1, Conversion);
				if (Length == L"ll" || Length == L"q" || Length == L"j")
					AppendOne(Out, Prefix + L"ll" + Conv, va_arg(Ap, unsigned long long));
				else if (Length == L"l")
					AppendOne(Out, Prefix + L"l" + Conv, va_arg(Ap, unsigned long));
				else if (Length == L"z" || Length == L"t")
					AppendOne(Out, Prefix + L"z" + Conv, va_arg(Ap, size_t));
				else if (Length == L"hh")
					AppendOne(Out, Prefix + Conv, unsigned((unsigned char)va_arg(Ap, unsigned)));
				else if (Length == L"h")
					AppendOne(Out, Prefix + Conv, unsigned((unsigned short)va_arg(Ap, unsigned)));
				else
					AppendOne(Out, Prefix + Conv, va_arg(Ap, unsigned));
				break;
			}
			case L'f':
			case L'F':
			case L'e':
			case L'E':
			case L'g':
			case L'G':
			case L'a':
			case L'A':
				if (Length == L"L")
					AppendOne(Out, Prefix + L"L" + Conversion, va_arg(Ap, long double));
				else
					AppendOne(Out, Prefix + Conversion, va_arg(Ap, double));
				break;
			case L'c':
			case L'C':
				if (Length == L"h")
					AppendOne(Out, Prefix + L"lc", wint_t((unsigned char)va_arg(Ap, int)));
				else
					AppendOne(Out, Prefix + L"lc", wint_t(va_arg(Ap, wint_t)));
				break;
			case L's':
			case L'S':
				if (Length == L"h")
				{
					const char* Narrow = va_arg(Ap, const char*);
					std::wstring Widened;
					if (Narrow)
						for (; *Narrow; ++Narrow)
							Widened.push_back(wchar_t((unsigned char)*Narrow));
					else
						Widened = L"(null)";
					AppendString(Out, Flags, Width, bHasPrecision, Precision, Widened.c_str());
				}
				else
				{
					const wchar_t* Wide = va_arg(Ap, const wchar_t*);
					AppendString(Out, Flags, Width, bHasPrecision, Precision, Wide ? Wide : L"(null)");
				}
				break;
			case L'p':
				AppendOne(Out, Prefix + L"p", va_arg(Ap, void*));
				break;
			case L'n':
				(void)va_arg(Ap, void*); // never written through
				break;
			default:
				// Not a conversion we know: keep the text as written.
				Out.append(SpecStart, P);
				break;
			}
		}
		va_end(Ap);
		return Out;
	}
} // namespace UE::Core::Private
