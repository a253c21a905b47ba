#include "Misc/CString.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace
{
	// The C locale classifies ASCII only; a UTF-8 locale object gives the Unicode tables without
	// touching the process locale.
	locale_t UnicodeLocale()
	{
		static const locale_t Locale = []
		{
			locale_t Result = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
			if (!Result)
				Result = newlocale(LC_CTYPE_MASK, "C.utf8", locale_t(0));
			return Result;
		}();
		return Locale;
	}

	// Latin-1 fallback for a system without a UTF-8 locale.
	uint32 Latin1Upper(uint32 Char)
	{
		if (Char >= 0xE0 && Char <= 0xFE && Char != 0xF7)
			return Char - 0x20;
		return Char;
	}

	uint32 Latin1Lower(uint32 Char)
	{
		if (Char >= 0xC0 && Char <= 0xDE && Char != 0xD7)
			return Char + 0x20;
		return Char;
	}
} // namespace

namespace UE::Core::Private
{
	uint32 ToUpperChar(uint32 Char)
	{
		if (locale_t Locale = UnicodeLocale())
			return uint32(towupper_l(wint_t(Char), Locale));
		return Latin1Upper(Char);
	}

	uint32 ToLowerChar(uint32 Char)
	{
		if (locale_t Locale = UnicodeLocale())
			return uint32(towlower_l(wint_t(Char), Locale));
		return Latin1Lower(Char);
	}

	bool IsUpperChar(uint32 Char)
	{
		if (locale_t Locale = UnicodeLocale())
			return iswupper_l(wint_t(Char), Locale) != 0;
		return Latin1Lower(Char) != Char || (Char >= 'A' && Char <= 'Z');
	}

	bool IsLowerChar(uint32 Char)
	{
		if (locale_t Locale = UnicodeLocale())
			return iswlower_l(wint_t(Char), Locale) != 0;
		return Latin1Upper(Char) != Char || (Char >= 'a' && Char <= 'z');
	}

	bool IsAlphaChar(uint32 Char)
	{
		if (locale_t Locale = UnicodeLocale())
			return iswalpha_l(wint_t(Char), Locale) != 0;
		return IsUpperChar(Char) || IsLowerChar(Char);
	}

	bool IsPunctChar(uint32 Char)
	{
		if (locale_t Locale = UnicodeLocale())
			return iswpunct_l(wint_t(Char), Locale) != 0;
		return std::iswpunct(wint_t(Char)) != 0;
	}

	bool IsPrintChar(uint32 Char)
	{
		if (locale_t Locale = UnicodeLocale())
			return iswprint_l(wint_t(Char), Locale) != 0;
		return std::iswprint(wint_t(Char)) != 0;
	}
} // namespace UE::Core::Private
