#include "Misc/ConfigCacheIni.h"

#include "HAL/HostFileSystem.h"
#include "Host/HostConfig.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ConfigIniFile.h"

#include <cwchar>
#include <map>
#include <mutex>
#include <string>

using namespace UE::HostConfig;

namespace
{
	// Files are keyed by their full, normalised path so that two spellings of one file share a cache entry.
	std::wstring FileKey(const FString& Filename)
	{
		return FPaths::ConvertRelativePathToFull(Filename).GetStdString();
	}

	FString DefaultEditorPerProjectIni()
	{
		return FPaths::ProjectSavedDir() + TEXT("Config/LinuxEditor/EditorPerProjectUserSettings.ini");
	}

	FString DefaultEngineIni()
	{
		return FPaths::ProjectSavedDir() + TEXT("Config/LinuxEditor/Engine.ini");
	}

	FConfigCacheIni& HostCache()
	{
		static FConfigCacheIni Cache;
		return Cache;
	}
} // namespace

struct FConfigCacheIni::FImpl
{
	std::recursive_mutex Mutex;
	std::map<std::wstring, FIniFile> Files;
	std::map<std::wstring, int32> FlushCounts;

	FIniFile& File(const FString& Filename)
	{
		const std::wstring Key = FileKey(Filename);
		auto Found = Files.find(Key);
		if (Found != Files.end())
		{
			return Found->second;
		}
		FIniFile& Loaded = Files[Key];
		FString Text;
		if (!Filename.IsEmpty() && FFileHelper::LoadFileToString(Text, *Filename))
		{
			Loaded.Parse(Text.GetStdString());
		}
		return Loaded;
	}

	void WriteIfDirty(const std::wstring& Key, FIniFile& File)
	{
		if (File.bDirty)
		{
			const FString Path(Key);
			if (FFileHelper::SaveStringToFile(FString(File.Write()), *Path,
			                                  FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
			{
				File.bDirty = false;
			}
		}
	}
};

FConfigCacheIni* GConfig = &HostCache();
FString GEditorPerProjectIni = DefaultEditorPerProjectIni();
FString GEngineIni = DefaultEngineIni();

FConfigCacheIni::FConfigCacheIni() : Impl(std::make_unique<FImpl>()) {}

FConfigCacheIni::~FConfigCacheIni() = default;

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	std::lock_guard Lock(Impl->Mutex);
	const std::wstring* Found = Impl->File(Filename).FindValue(Section ? Section : L"", Key ? Key : L"");
	if (!Found)
	{
		return false;
	}
	Value = FString(*Found);
	return true;
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	std::lock_guard Lock(Impl->Mutex);
	FIniFile& File = Impl->File(Filename);
	const std::wstring SectionName = Section ? Section : L"";
	const std::wstring KeyName = Key ? Key : L"";
	const std::wstring NewValue = Value ? Value : L"";
	if (std::wstring* Existing = File.FindValue(SectionName, KeyName))
	{
		if (*Existing != NewValue)
		{
			*Existing = NewValue;
			File.bDirty = true;
		}
		return;
	}
	FIniSection* Target = File.FindSection(SectionName);
	if (!Target)
	{
		File.Sections.push_back({SectionName, {}});
		Target = &File.Sections.back();
	}
	Target->Pairs.emplace_back(KeyName, NewValue);
	File.bDirty = true;
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	double Parsed = 0;
	if (!GetDouble(Section, Key, Parsed, Filename))
	{
		return false;
	}
	Value = (float)Parsed;
	return true;
}

void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%f"), Value), Filename);
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = std::wcstod(*Text, nullptr);
	return true;
}

void FConfigCacheIni::SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%f"), Value), Filename);
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = (int32)std::wcstol(*Text, nullptr, 10);
	return true;
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%d"), Value), Filename);
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	const std::wstring Word = Lower(Trim(Text.GetStdString()));
	Value = Word == L"true" || Word == L"yes" || Word == L"on" || std::wcstol(Word.c_str(), nullptr, 10) != 0;
	return true;
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

bool FConfigCacheIni::RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	std::lock_guard Lock(Impl->Mutex);
	FIniFile& File = Impl->File(Filename);
	FIniSection* Target = File.FindSection(Section ? Section : L"");
	if (!Target)
	{
		return false;
	}
	const std::wstring KeyName = Lower(Key ? Key : L"");
	const size_t Before = Target->Pairs.size();
	std::erase_if(Target->Pairs, [&](const auto& Pair) { return Lower(Pair.first) == KeyName; });
	const bool bRemoved = Target->Pairs.size() != Before;
	File.bDirty = File.bDirty || bRemoved;
	return bRemoved;
}

bool FConfigCacheIni::DoesSectionExist(const TCHAR* Section, const FString& Filename)
{
	std::lock_guard Lock(Impl->Mutex);
	return Impl->File(Filename).FindSection(Section ? Section : L"") != nullptr;
}

void FConfigCacheIni::EmptySection(const TCHAR* Section, const FString& Filename)
{
	std::lock_guard Lock(Impl->Mutex);
	FIniFile& File = Impl->File(Filename);
	if (FIniSection* Target = File.FindSection(Section ? Section : L""))
	{
		File.bDirty = File.bDirty || !Target->Pairs.empty();
		Target->Pairs.clear();
	}
}

void FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	std::lock_guard Lock(Impl->Mutex);
	const std::wstring Only = Filename.IsEmpty() ? std::wstring() : FileKey(Filename);
	++Impl->FlushCounts[Only];
	for (auto It = Impl->Files.begin(); It != Impl->Files.end();)
	{
		if (!Only.empty() && It->first != Only)
		{
			++It;
			continue;
		}
		Impl->WriteIfDirty(It->first, It->second);
		It = bRemoveFromCache ? Impl->Files.erase(It) : std::next(It);
	}
}

int32 FHostConfig::GetFlushCount(const FString& Filename)
{
	FConfigCacheIni::FImpl& Impl = *HostCache().Impl;
	std::lock_guard Lock(Impl.Mutex);
	if (Filename.IsEmpty())
	{
		int32 Total = 0;
		for (const auto& Pair : Impl.FlushCounts)
		{
			Total += Pair.second;
		}
		return Total;
	}
	// A flush of every file counts for each one.
	const auto Own = Impl.FlushCounts.find(FileKey(Filename));
	const auto All = Impl.FlushCounts.find(std::wstring());
	return (Own != Impl.FlushCounts.end() ? Own->second : 0) + (All != Impl.FlushCounts.end() ? All->second : 0);
}

void FHostConfig::ResetFlushCount()
{
	FConfigCacheIni::FImpl& Impl = *HostCache().Impl;
	std::lock_guard Lock(Impl.Mutex);
	Impl.FlushCounts.clear();
}

void FHostConfig::ReloadFromDisk(const FString& Filename)
{
	FConfigCacheIni::FImpl& Impl = *HostCache().Impl;
	std::lock_guard Lock(Impl.Mutex);
	if (Filename.IsEmpty())
	{
		Impl.Files.clear();
	}
	else
	{
		Impl.Files.erase(FileKey(Filename));
	}
}

void FHostConfig::SetConfigAvailable(bool bAvailable)
{
	GConfig = bAvailable ? &HostCache() : nullptr;
}

namespace UE::HostConfig
{
	// Called when the project folder changes so that the per-project editor ini moves with it.
	void OnProjectDirChanged()
	{
		GEditorPerProjectIni = DefaultEditorPerProjectIni();
		GEngineIni = DefaultEngineIni();
	}
} // namespace UE::HostConfig
