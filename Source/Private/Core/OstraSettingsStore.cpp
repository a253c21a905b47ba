#include "Core/OstraSettingsStore.h"

#include "Core/OstraSettingsKeys.h"
#include "Misc/ConfigCacheIni.h"

void OstraSettings::StoreFloat(const TCHAR* Key, float Value)
{
	if (GConfig)
	{
		GConfig->SetFloat(Section, Key, Value, GEditorPerProjectIni);
	}
}

void OstraSettings::FlushStore()
{
	if (GConfig)
	{
		GConfig->Flush(false, GEditorPerProjectIni);
	}
}
