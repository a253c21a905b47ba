#include "Core/OstraCredentialStore.h"

#include "HAL/PlatformProcess.h"
#include "JsonObjectConverter.h"
#include "Misc/Paths.h"
#include "Core/OstraPrivateFile.h"

FString FOstraCredentialStore::GetPath()
{
	return FPaths::Combine(FPlatformProcess::UserSettingsDir(), TEXT("Ostra"), TEXT("Unreal"), TEXT("credentials.dat"));
}

FOstraCredentials FOstraCredentialStore::Load()
{
	TArray<uint8> Bytes;
	if (!FOstraPrivateFile::ReadBytes(GetPath(), Bytes))
	{
		return FOstraCredentials();
	}
	if (Bytes.Num() > 0 && Bytes.Last() == 0)
	{
		Bytes.Pop();
	}

	const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()), Bytes.Num());
	const FString Text(Converted.Length(), Converted.Get());

	// A text that does not convert as a whole gives no session rather than part of one.
	FOstraCredentials Loaded;
	if (!FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Loaded, 0, 0))
	{
		return FOstraCredentials();
	}
	return Loaded;
}

void FOstraCredentialStore::Save(const FOstraCredentials& Credentials)
{
	FString Text;
	if (!FJsonObjectConverter::UStructToJsonObjectString(FOstraCredentials::StaticStruct(), &Credentials, Text, 0, 0, 0,
	                                                     nullptr, true))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: could not save the sign-in; it will last until the editor closes."));
		return;
	}

	const FTCHARToUTF8 Utf8(*Text);
	TArray<uint8> Bytes;
	Bytes.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());

	const FString Path = GetPath();
	if (!FOstraPrivateFile::WriteBytes(Path, Bytes))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: could not save the sign-in to %s; it will last until the editor closes."),
		       *Path);
	}
}

void FOstraCredentialStore::Clear()
{
	const FString Path = GetPath();
	if (!FOstraPrivateFile::Delete(Path))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: could not delete the saved sign-in at %s."), *Path);
	}
}
