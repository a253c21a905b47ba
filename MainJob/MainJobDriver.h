// The moves every step of the main job makes: opening a tab from the Window menu, saying why a step stopped, waiting on
// the editor loop while a panel ticks, clicking a button by its text, saving what a panel shows, and finding a level
// actor by its label.

#pragma once

#include "CoreMinimal.h"

class AActor;
class FHostSlate;
class SDockTab;

/** The main job's hands on the editor, shared by its steps. */
struct FMainJobDriver
{
	/** Opens the tab the Window menu lists under DisplayName, as a user picks it there; null when none is listed. */
	static TSharedPtr<SDockTab> OpenTab(const FString& DisplayName);
	/** Says on stderr why a step stopped; always false, so that a step can return it. */
	static bool Fail(const FString& What);
	/** Pumps the editor loop, ticking the panel, until Condition holds or Seconds pass; whether it held. */
	static bool TickUntil(FHostSlate& Slate, TFunction<bool()> Condition, double Seconds = 30.0);
	/** Clicks the enabled button showing Text, with a frame before and after; false when there is none. */
	static bool ClickButton(FHostSlate& Slate, const FString& Text);
	/** Paints the panel into Folder/FileName and says where; false (and why) when it could not be written. */
	static bool Save(FHostSlate& Slate, const FString& Folder, const FString& FileName);
	/** The editor world's actor with that label, or null. */
	static AActor* FindActor(const FString& Label);
};
