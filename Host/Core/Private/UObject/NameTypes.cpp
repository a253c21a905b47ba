#include "UObject/NameTypes.h"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace
{
	// Every distinct spelling gets a display entry; every case-folded spelling a comparison index,
	// which is the display index of the first spelling seen. Entries are never removed.
	struct FNameTable
	{
		std::shared_mutex Mutex;
		std::deque<std::wstring> Display{L"None"};
		std::unordered_map<std::wstring, uint32> ByExact{{L"None", 0}};
		std::unordered_map<std::wstring, uint32> ByFolded{{L"none", 0}};
		std::deque<uint32> ComparisonOf{0};

		static std::wstring Fold(const std::wstring& Text)
		{
			std::wstring Folded = Text;
			for (wchar_t& Char : Folded)
				Char = FChar::ToLower(Char);
			return Folded;
		}

		void Find(const std::wstring& Text, uint32& OutComparison, uint32& OutDisplay)
		{
			{
				std::shared_lock Lock(Mutex);
				auto It = ByExact.find(Text);
				if (It != ByExact.end())
				{
					OutDisplay = It->second;
					OutComparison = ComparisonOf[It->second];
					return;
				}
			}
			std::unique_lock Lock(Mutex);
			auto It = ByExact.find(Text);
			if (It != ByExact.end())
			{
				OutDisplay = It->second;
				OutComparison = ComparisonOf[It->second];
				return;
			}
			const uint32 NewIndex = uint32(Display.size());
			Display.push_back(Text);
			ByExact.emplace(Text, NewIndex);
			auto Folded = ByFolded.emplace(Fold(Text), NewIndex).first;
			ComparisonOf.push_back(Folded->second);
			OutDisplay = NewIndex;
			OutComparison = Folded->second;
		}

		std::wstring Get(uint32 Index)
		{
			std::shared_lock Lock(Mutex);
			return Display[Index];
		}
	};

	FNameTable& GetTable()
	{
		static FNameTable Table;
		return Table;
	}
} // namespace

FName::FName(const TCHAR* Name)
{
	if (Name && *Name)
		GetTable().Find(Name, ComparisonIndex, DisplayIndex);
}

FName::FName(const ANSICHAR* Name) : FName(*FString(Name)) {}

FString FName::ToString() const
{
	return FString(GetTable().Get(DisplayIndex));
}

void FName::AppendString(FString& Out) const
{
	Out += ToString();
}

int32 FName::Compare(const FName& Other) const
{
	if (ComparisonIndex == Other.ComparisonIndex)
		return 0;
	return FCString::Stricmp(*ToString(), *Other.ToString());
}
