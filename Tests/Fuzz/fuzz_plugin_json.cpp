// Host's JSON reader and the plug-in's readers of service replies and records, on arbitrary text.

#include "Containers/StringConv.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraRecordReaders.h"
#include "Serialization/JsonSerializer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 65536)
	{
		return 0;
	}
	const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(data), static_cast<int32>(size));
	const FString Text(Converted.Length(), Converted.Get());

	TArray<TSharedPtr<FJsonObject>> Items;
	FString Next;
	FOstraApiJson::ParsePage(Text, Items, Next);
	TSharedPtr<FJsonObject> User;
	TArray<FOstraOrganisation> Organisations;
	FOstraApiJson::ParseMe(Text, User, Organisations);
	TArray<FOstraAsset> Embedded;
	FOstraApiJson::ParseEmbeddedModels(Text, Embedded);

	TSharedPtr<FJsonObject> Object;
	if (FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object) && Object.IsValid())
	{
		FOstraRecordReaders::JsonToProject(Object);
		FOstraAsset Asset = FOstraRecordReaders::JsonToAsset(Object);
		FOstraApiJson::ReadAssetSummary(Object, Asset);
		FOstraRecordReaders::JsonToNote(Object);
		FOstraRecordReaders::CountStrokes(Object);
		FOstraComment Reply;
		FOstraApiJson::ParseReply(Object, Reply);
		FOstraVersion Version;
		FOstraApiJson::ParseVersion(Object, Version);
	}
	TArray<TSharedPtr<FJsonValue>> Values;
	FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Values);
	return 0;
}
