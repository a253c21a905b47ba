/*
 * Parses a plug-in descriptor's JSON text into an FPluginDescriptor. Load reads the file into a
 * string and hands it to Read. Read fills a local copy field by field and assigns it to the object
 * only at the end, so any failure leaves the existing values untouched. The only required parts
 * are FileVersion, an object with a Name for each Modules entry, and an object for each Plugins
 * entry; every other field is optional. Each failure reports a reason through an optional out
 * parameter.
 */
#include "PluginDescriptor.h"

#include "Dom/JsonObject.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	// Sets the reason only when the caller asked for one, and always returns false so callers can
	// return its result directly.
	bool Fail(FText* OutFailReason, const FString& Reason)
	{
		if (OutFailReason)
		{
			*OutFailReason = FText::FromString(Reason);
		}
		return false;
	}

	void ReadString(const FJsonObject& Object, const TCHAR* Key, FString& Out)
	{
		// The result is ignored because every field read through here is optional.
		Object.TryGetStringField(Key, Out);
	}
} // namespace

bool FPluginDescriptor::Load(const FString& FileName, FText* OutFailReason)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *FileName))
	{
		return Fail(OutFailReason, FString::Printf(TEXT("Unable to load %s"), *FileName));
	}
	return Read(Text, OutFailReason);
}

bool FPluginDescriptor::Read(const FString& Text, FText* OutFailReason)
{
	TSharedPtr<FJsonObject> Object;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object) || !Object.IsValid())
	{
		return Fail(OutFailReason, TEXT("The descriptor is not a JSON object"));
	}
	// Filled in as a local so that a failure partway through leaves *this as it was; it replaces
	// *this only after everything has been read.
	FPluginDescriptor Read;
	if (!Object->TryGetNumberField(TEXT("FileVersion"), Read.FileVersion))
	{
		return Fail(OutFailReason, TEXT("The descriptor has no 'FileVersion' field"));
	}
	// Version and every field after it are optional, unlike FileVersion.
	Object->TryGetNumberField(TEXT("Version"), Read.Version);
	ReadString(*Object, TEXT("VersionName"), Read.VersionName);
	ReadString(*Object, TEXT("FriendlyName"), Read.FriendlyName);
	ReadString(*Object, TEXT("Description"), Read.Description);
	ReadString(*Object, TEXT("Category"), Read.Category);
	ReadString(*Object, TEXT("CreatedBy"), Read.CreatedBy);
	ReadString(*Object, TEXT("CreatedByURL"), Read.CreatedByURL);
	ReadString(*Object, TEXT("DocsURL"), Read.DocsURL);
	ReadString(*Object, TEXT("MarketplaceURL"), Read.MarketplaceURL);
	ReadString(*Object, TEXT("SupportURL"), Read.SupportURL);
	ReadString(*Object, TEXT("EngineVersion"), Read.EngineVersion);
	Object->TryGetBoolField(TEXT("CanContainContent"), Read.bCanContainContent);
	Object->TryGetBoolField(TEXT("IsBetaVersion"), Read.bIsBetaVersion);
	Object->TryGetBoolField(TEXT("IsExperimentalVersion"), Read.bIsExperimentalVersion);
	Object->TryGetBoolField(TEXT("Installed"), Read.bInstalled);

	const TArray<TSharedPtr<FJsonValue>>* Modules = nullptr;
	if (Object->TryGetArrayField(TEXT("Modules"), Modules))
	{
		for (const TSharedPtr<FJsonValue>& Entry : *Modules)
		{
			const TSharedPtr<FJsonObject>* Module = nullptr;
			// A null entry, a non-object value such as a string, or a null object fails the whole
			// read, even when earlier modules parsed.
			if (!Entry.IsValid() || !Entry->TryGetObject(Module) || !Module->IsValid())
			{
				return Fail(OutFailReason, TEXT("A module entry is not an object"));
			}
			FModuleDescriptor Descriptor;
			FString Name;
			if (!(*Module)->TryGetStringField(TEXT("Name"), Name))
			{
				return Fail(OutFailReason, TEXT("A module entry has no 'Name' field"));
			}
			// Example: {"Name": "Core"} gives the FName "Core", and Type and LoadingPhase are read
			// only if present.
			Descriptor.Name = FName(*Name);
			ReadString(**Module, TEXT("Type"), Descriptor.Type);
			ReadString(**Module, TEXT("LoadingPhase"), Descriptor.LoadingPhase);
			(*Module)->TryGetStringArrayField(TEXT("PlatformAllowList"), Descriptor.PlatformAllowList);
			Read.Modules.Add(Descriptor);
		}
	}

	const TArray<TSharedPtr<FJsonValue>>* Plugins = nullptr;
	if (Object->TryGetArrayField(TEXT("Plugins"), Plugins))
	{
		for (const TSharedPtr<FJsonValue>& Entry : *Plugins)
		{
			const TSharedPtr<FJsonObject>* Plugin = nullptr;
			// Plug-in references follow the same rule as module entries: anything that is not an
			// object fails the read.
			if (!Entry.IsValid() || !Entry->TryGetObject(Plugin) || !Plugin->IsValid())
			{
				return Fail(OutFailReason, TEXT("A plug-in reference is not an object"));
			}
			FPluginReferenceDescriptor Reference;
			// Unlike a module, a reference without a Name is accepted.
			ReadString(**Plugin, TEXT("Name"), Reference.Name);
			(*Plugin)->TryGetBoolField(TEXT("Enabled"), Reference.bEnabled);
			Read.Plugins.Add(Reference);
		}
	}

	*this = Read;
	return true;
}
