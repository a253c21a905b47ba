#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <memory>

/**
 * Settings kept in ini files ("[Section]" then "Key=Value" lines), cached in memory and written
 * back by Flush. Sections and keys are matched ignoring case.
 */
class CORE_API FConfigCacheIni
{
public:
	FConfigCacheIni();
	~FConfigCacheIni();

	/** Reads a value; false (Value untouched) when the key is absent. An empty value counts as found. */
	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);

	/** Sets a value in the cache; Flush writes it. */
	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);

	/** Reads a float; a value that is not a number reads as 0 (leading-number rules, like atof). */
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
	void SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename);

	/** Reads a double with the same rules as GetFloat. */
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename);
	void SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename);

	/** Reads an integer (leading digits, like atoi). */
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	void SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename);

	/** Reads a boolean: "True", "Yes", "On" or a non-zero number are true. */
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename);

	/** Removes a key; true when there was one to remove. */
	bool RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename);

	/** Whether the section exists in the file. */
	bool DoesSectionExist(const TCHAR* Section, const FString& Filename);

	/** Removes every key of a section. */
	void EmptySection(const TCHAR* Section, const FString& Filename);

	/**
	 * Writes changed files to disk (one file, or all when Filename is empty); with bRemoveFromCache
	 * they are also dropped from memory and read again on next use.
	 */
	void Flush(bool bRemoveFromCache, const FString& Filename = FString());

private:
	friend class FHostConfig;
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};

/** The settings cache; null while (or where) the configuration system does not exist. */
extern CORE_API FConfigCacheIni* GConfig;

/** The per-project editor settings file, under the project's Saved/Config folder. */
extern CORE_API FString GEditorPerProjectIni;

/** The engine's settings file (the HTTP module's time-outs, for one), under the project's Saved/Config folder. */
extern CORE_API FString GEngineIni;
