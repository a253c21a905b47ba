#include "Core/OstraUploadGrant.h"

#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

bool FOstraUploadGrant::Parse(const TSharedPtr<FJsonObject>& Object, FOstraUploadGrant& Out)
{
	FString Url;
	if (!Object.IsValid() || !Object->TryGetStringField(TEXT("url"), Url) || Url.IsEmpty())
	{
		return false;
	}
	FOstraUploadGrant Read;
	Read.Url = Url;
	FString Expiry;
	// An expiry that cannot be read leaves zero ticks, so the grant counts as expired and is renewed on a refusal.
	if (!Object->TryGetStringField(TEXT("expires_at"), Expiry) || !FDateTime::ParseIso8601(*Expiry, Read.ExpiresAt))
	{
		Read.ExpiresAt = FDateTime(0);
	}
	const TSharedRef<TJsonWriter<TCHAR>> Writer = TJsonWriterFactory<TCHAR>::Create(&Read.Grant);
	FJsonSerializer::Serialize(Object.ToSharedRef(), Writer);
	Out = MoveTemp(Read);
	return true;
}
