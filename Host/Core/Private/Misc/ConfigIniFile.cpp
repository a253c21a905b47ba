/*
 * Holds ini text as an ordered list of sections, each with key/value pairs in file order, and
 * matches section and key names without regard to case. Parse walks the text one line at a time,
 * keeping a pointer to the current section, and merges repeated headers and keys through
 * FindSection and FindValue. Write emits sections and pairs in stored order. Unquote on reading
 * and QuoteIfNeeded on writing let values with surrounding blanks or a leading quote survive a
 * round trip.
 */
#include "ConfigIniFile.h"

#include <cwctype>

namespace UE::HostConfig
{
	namespace
	{
		// A value with surrounding quotes has them removed and \" \\ unescaped.
		std::wstring Unquote(const std::wstring& Value)
		{
			if (Value.size() < 2 || Value.front() != L'"' || Value.back() != L'"')
			{
				return Value;
			}
			std::wstring Out;
			for (size_t Index = 1; Index + 1 < Value.size(); ++Index)
			{
				// A backslash escapes the next character only when that character is not the
				// closing quote: for the four characters "a\" the backslash is kept and the result
				// is a\.
				if (Value[Index] == L'\\' && Index + 2 < Value.size())
				{
					++Index;
				}
				Out += Value[Index];
			}
			return Out;
		}

		// Quotes a value that would not read back as written: surrounding blanks, or a leading quote.
		std::wstring QuoteIfNeeded(const std::wstring& Value)
		{
			// A value is left alone when it is empty, or when it does not start with a quote and
			// trimming would not change it; a value with a leading space is quoted, so Parse's
			// trim leaves the space inside the quotes for Unquote.
			if (Value.empty() || (Value.front() != L'"' && Trim(Value) == Value))
			{
				return Value;
			}
			std::wstring Out = L"\"";
			for (const wchar_t C : Value)
			{
				if (C == L'"' || C == L'\\')
				{
					Out += L'\\';
				}
				Out += C;
			}
			return Out + L"\"";
		}
	} // namespace

	std::wstring Lower(const std::wstring& Text)
	{
		std::wstring Out(Text);
		for (wchar_t& C : Out)
		{
			C = (wchar_t)std::towlower(C);
		}
		return Out;
	}

	std::wstring Trim(const std::wstring& Text)
	{
		// Only space, tab and carriage return count as blanks; dropping the carriage return lets
		// CRLF files parse like LF ones, since Parse splits on newlines.
		const size_t First = Text.find_first_not_of(L" \t\r");
		if (First == std::wstring::npos)
		{
			return std::wstring();
		}
		const size_t Last = Text.find_last_not_of(L" \t\r");
		return Text.substr(First, Last - First + 1);
	}

	FIniSection* FIniFile::FindSection(const std::wstring& Name)
	{
		const std::wstring Key = Lower(Name);
		for (FIniSection& Section : Sections)
		{
			if (Lower(Section.Name) == Key)
			{
				return &Section;
			}
		}
		return nullptr;
	}

	std::wstring* FIniFile::FindValue(const std::wstring& SectionName, const std::wstring& KeyName)
	{
		FIniSection* Section = FindSection(SectionName);
		if (!Section)
		{
			return nullptr;
		}
		const std::wstring Key = Lower(KeyName);
		for (auto& Pair : Section->Pairs)
		{
			if (Lower(Pair.first) == Key)
			{
				return &Pair.second;
			}
		}
		return nullptr;
	}

	void FIniFile::Parse(const std::wstring& Text)
	{
		FIniSection* Current = nullptr;
		size_t Start = 0;
		// Using <= gives a last line without a newline its own pass; text ending in a newline gets
		// an empty final pass, which is skipped.
		while (Start <= Text.size())
		{
			size_t End = Text.find(L'\n', Start);
			if (End == std::wstring::npos)
			{
				End = Text.size();
			}
			const std::wstring Line = Trim(Text.substr(Start, End - Start));
			Start = End + 1;
			if (Line.empty() || Line[0] == L';' || Line[0] == L'#')
			{
				continue;
			}
			if (Line.front() == L'[' && Line.back() == L']')
			{
				const std::wstring Name = Line.substr(1, Line.size() - 2);
				// A header seen again reopens the existing section, so its later keys merge into
				// it instead of making a second section.
				Current = FindSection(Name);
				if (!Current)
				{
					Sections.push_back({Name, {}});
					Current = &Sections.back();
				}
				continue;
			}
			const size_t Equals = Line.find(L'=');
			if (!Current || Equals == std::wstring::npos)
			{
				continue;
			}
			// Splitting at the first equals sign lets values contain '='; "=x" gives an empty key.
			const std::wstring Key = Trim(Line.substr(0, Equals));
			const std::wstring Value = Unquote(Trim(Line.substr(Equals + 1)));
			// A key repeated in one section keeps its last value, as a later line overrides an earlier one.
			if (std::wstring* Existing = FindValue(Current->Name, Key))
			{
				*Existing = Value;
			}
			else
			{
				Current->Pairs.emplace_back(Key, Value);
			}
		}
	}

	std::wstring FIniFile::Write() const
	{
		std::wstring Out;
		for (const FIniSection& Section : Sections)
		{
			if (!Out.empty())
			{
				Out += L"\n";
			}
			Out += L"[" + Section.Name + L"]\n";
			for (const auto& Pair : Section.Pairs)
			{
				Out += Pair.first + L"=" + QuoteIfNeeded(Pair.second) + L"\n";
			}
		}
		return Out;
	}
} // namespace UE::HostConfig
