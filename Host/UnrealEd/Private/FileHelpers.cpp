// The editor's level file operations, on Host's level files.

#include "FileHelpers.h"

#include "Editor.h"
#include "Host/HostSampleLevel.h"

FEditorDelegates::FOnMapOpened FEditorDelegates::OnMapOpened;

bool FEditorFileUtils::LoadMap(const FString& Filename, bool LoadAsTemplate, bool bShowProgress)
{
	FString Error;
	// Both operations turn a failure into a warning log and false; the level code's error text is
	// only logged and never reaches the caller.
	if (!FHostSampleLevel::OpenInEditor(Filename, LoadAsTemplate, &Error))
	{
		UE_LOG(LogTemp, Warning, TEXT("Could not open the level %s: %s"), *Filename, *Error);
		return false;
	}
	return true;
}

bool FEditorFileUtils::SaveCurrentLevel()
{
	FString Error;
	if (!FHostSampleLevel::SaveEditorLevel(&Error))
	{
		UE_LOG(LogTemp, Warning, TEXT("Could not save the level: %s"), *Error);
		return false;
	}
	return true;
}
