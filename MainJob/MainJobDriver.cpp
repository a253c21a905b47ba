/*
 * Implements the shared moves over the host's tab registry, Slate harness, editor loop and editor
 * world. TickUntil and ClickButton tick the panel themselves, so layout and enabled state are
 * current when a condition runs or a button is searched for. Fail writes to stderr and returns
 * false, so a step can return its result directly.
 */
#include "MainJobDriver.h"

#include "Editor.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "Host/HostSlate.h"
#include "Host/HostTabs.h"
#include "Misc/Paths.h"
#include "Widgets/Input/SButton.h"

#include <cstdio>

TSharedPtr<SDockTab> FMainJobDriver::OpenTab(const FString& DisplayName)
{
	// Compares the menu's display text exactly and invokes the first matching spawner by its own
	// tab type.
	for (const TSharedRef<FTabSpawnerEntry>& Spawner : FHostTabs::GetWindowMenuSpawners())
	{
		if (Spawner->GetDisplayName().ToString() == DisplayName)
		{
			return FGlobalTabmanager::Get()->TryInvokeTab(FTabId(Spawner->GetTabType()));
		}
	}
	return nullptr;
}

bool FMainJobDriver::Fail(const FString& What)
{
	std::fprintf(stderr, "ostra_host: %s\n", TCHAR_TO_UTF8(*What));
	return false;
}

bool FMainJobDriver::TickUntil(FHostSlate& Slate, TFunction<bool()> Condition, double Seconds)
{
	// The lambda holds Slate and Condition by reference; both outlive it because PumpUntil returns
	// before this function does.
	return FHostLoop::PumpUntil(
	    [&]
	    {
		    Slate.Tick();
		    return Condition();
	    },
	    Seconds);
}

bool FMainJobDriver::ClickButton(FHostSlate& Slate, const FString& Text)
{
	// A tick first so a button made by the last change is laid out; the button must exist, be
	// enabled and accept the click, or the call is a plain false.
	Slate.Tick();
	const TSharedPtr<SButton> Button = Slate.FindButtonWithText(Text);
	if (!Button.IsValid() || !Button->IsEnabled() || !Slate.Click(Button.ToSharedRef()))
	{
		return false;
	}
	Slate.Tick();
	return true;
}

bool FMainJobDriver::Save(FHostSlate& Slate, const FString& Folder, const FString& FileName)
{
	// Makes the folder and its parents first, so a missing screenshot folder does not fail the
	// paint.
	IFileManager::Get().MakeDirectory(*Folder, true);
	const FString Path = FPaths::Combine(Folder, FileName);
	if (!Slate.PaintToPng(Path))
	{
		return Fail(FString::Printf(TEXT("the screenshot %s could not be written"), *Path));
	}
	std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*Path));
	return true;
}

AActor* FMainJobDriver::FindActor(const FString& Label)
{
	UWorld* World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	// The first actor whose label matches exactly wins; with duplicate labels, iteration order
	// decides.
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (It->GetActorLabel() == Label)
		{
			return *It;
		}
	}
	return nullptr;
}
