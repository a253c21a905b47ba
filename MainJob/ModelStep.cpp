/*
 * Drives the Model tab in an offscreen Slate harness. Each prop is selected in the editor and
 * added with the button that names it, then Export Models is clicked and the subsystem's status
 * lines are gathered until that button is enabled again. The asset, version and GLB hash of each
 * published prop are read back from tags the export left on its actor. The Red Cube's tags locate
 * its version through the service, and the GLB the service stored is handed to the viewer program
 * for a screenshot.
 */
#include "ModelStep.h"

#include "Core/OstraEditorSubsystem.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "GameFramework/Actor.h"
#include "Host/HostLoop.h"
#include "Host/HostSlate.h"
#include "MainJobDriver.h"
#include "Misc/Paths.h"
#include "Model/Widgets/SOstraModelTab.h"
#include "ViewerShot.h"
#include "Widgets/Input/SButton.h"

#include <cstdio>

namespace
{
	using Driver = FMainJobDriver;
	// Actor labels in the sample level; the first entry is the one shown in the viewer.
	const TCHAR* const Props[] = {TEXT("Red Cube"), TEXT("Blue Sphere"), TEXT("Crate")};

	/** What the published model's tags on a level actor name: its asset, its version and its GLB's hash. */
	struct FModelTags
	{
		FString AssetId;
		FString VersionId;
		FString Hash;
	};

	/** Reads the tags the publish left on the actor, as its details panel lists them. */
	FModelTags ReadModelTags(const AActor* Actor)
	{
		FModelTags Tags;
		// Copies what follows a case-insensitive prefix, e.g. prefix OstraModel_ on the tag
		// OstraModel_abc gives abc.
		const auto Take = [](const FString& Text, const TCHAR* Prefix, FString& Out)
		{
			if (!Text.StartsWith(Prefix, ESearchCase::IgnoreCase))
			{
				return false;
			}
			Out = Text.Mid(FCString::Strlen(Prefix));
			return true;
		};
		// A null actor walks an empty array, so every field stays empty.
		for (const FName& Tag : Actor ? Actor->Tags : TArray<FName>())
		{
			const FString Text = Tag.ToString();
			// The || stops at the first prefix that matches, so each tag fills at most one field;
			// a tag with none of the prefixes is skipped, and a later tag with the same prefix
			// overwrites an earlier one.
			Take(Text, TEXT("OstraModelHash_"), Tags.Hash) || Take(Text, TEXT("OstraModelVersion_"), Tags.VersionId) ||
			    Take(Text, TEXT("OstraModel_"), Tags.AssetId);
		}
		return Tags;
	}

	/** Shows the Red Cube's published GLB, read from the service's storage folder, in the viewer. */
	bool ShowInViewer(UOstraEditorSubsystem& Subsystem, const FString& ServiceDataDir, const FString& ScreenshotDir)
	{
		const FModelTags Tags = ReadModelTags(Driver::FindActor(Props[0]));
		TArray<FOstraVersion> Versions;
		// Lists the asset's versions and keeps the one whose id equals the version tag; an empty
		// tag or an unlisted id ends the step below.
		FHostLoop::Await<TArray<FOstraVersion>>([&](auto Done) { Subsystem.FetchVersionsAsync(Tags.AssetId, Done); },
		                                        Versions);
		const FOstraVersion* Version =
		    Versions.FindByPredicate([&](const FOstraVersion& Listed) { return Listed.Id == Tags.VersionId; });
		if (!Version)
		{
			return Driver::Fail(TEXT("the Red Cube's published version is not listed"));
		}
		// The service keeps a version's files under storage/<workspace>/<project>/<asset>/<version>.
		const FString Stored =
		    FPaths::Combine(ServiceDataDir, TEXT("storage"), Version->OrganisationId, Subsystem.ActiveProject.Id,
		                    Version->AssetId, Version->Id, Version->File);
		std::printf("Model GLB   %s\n", TCHAR_TO_UTF8(*Stored));
		const FString Shot = FPaths::Combine(ScreenshotDir, TEXT("viewer_model.png"));
		// Shoot reports success as an empty string; any other text is the reason and is passed on
		// to Fail.
		const std::string Failure =
		    ViewerShot::Shoot(OSTRA_VIEWER_PROGRAM, {"--mode=model", std::string("--asset=") + TCHAR_TO_UTF8(*Stored)},
		                      TCHAR_TO_UTF8(*Shot), 5);
		if (!Failure.empty())
		{
			return Driver::Fail(UTF8_TO_TCHAR(Failure.c_str()));
		}
		std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*Shot));
		return true;
	}
} // namespace

bool RunModelStep(UOstraEditorSubsystem& Subsystem, const FString& ServiceDataDir, const FString& ScreenshotDir)
{
	const TSharedRef<SOstraModelTab> Tab = SNew(SOstraModelTab);
	// The tab is hosted at 520 x 640 for ticks, button searches, clicks and the screenshot.
	FHostSlate Slate(Tab, FVector2D(520, 640));
	// Each prop picked in the viewport, then added with the tab's button.
	for (const TCHAR* Label : Props)
	{
		AActor* Actor = Driver::FindActor(Label);
		if (!Actor)
		{
			return Driver::Fail(TEXT("a prop of the sample level is missing"));
		}
		// Clearing the selection first leaves only this prop selected, so the tab's add button
		// names it.
		GEditor->SelectNone(true, true);
		GEditor->SelectActor(Actor, true, true);
		// The button text quotes the label, e.g. Add "Crate" to export list; a button naming
		// anything else means no match and a failed step.
		if (!Driver::ClickButton(Slate, FString::Printf(TEXT("Add \"%s\" to export list"), Label)))
		{
			return Driver::Fail(TEXT("the Model tab offered no add button for a selected prop"));
		}
	}
	GEditor->SelectNone(true, true);
	if (!Driver::Save(Slate, ScreenshotDir, TEXT("model_tab.png")))
	{
		return false;
	}

	TArray<FString> Lines;
	// Subscribed before the click so lines raised during it are caught, and removed after the wait
	// so no later status line writes into Lines once it goes out of scope.
	const FDelegateHandle Listening = Subsystem.OnStatus.AddLambda([&Lines](FString Line) { Lines.Add(Line); });
	const bool bClicked = Driver::ClickButton(Slate, TEXT("Export Models"));
	// The tab offers its button again once the export has ended, however it ended.
	const auto Idle = [&]
	{
		const TSharedPtr<SButton> Export = Slate.FindButtonWithText(TEXT("Export Models"));
		return Export.IsValid() && Export->IsEnabled();
	};
	// Waits up to 120 seconds; a timeout leaves bEnded false.
	const bool bEnded = Driver::TickUntil(Slate, Idle, 120.0);
	Subsystem.OnStatus.Remove(Listening);
	for (const FString& Line : Lines)
	{
		std::printf("Model       %s\n", TCHAR_TO_UTF8(*Line));
	}
	// Published only if the click went through, the button came back enabled and one status line
	// reads exactly Export complete.
	if (!bClicked || !bEnded || !Lines.Contains(TEXT("Export complete.")))
	{
		return Driver::Fail(TEXT("the marked props were not published"));
	}
	// A prop missing its actor or tags prints empty fields here instead of failing the step.
	for (const TCHAR* Label : Props)
	{
		const FModelTags Tags = ReadModelTags(Driver::FindActor(Label));
		std::printf("Model       %s: asset %s, version %s, %s.glb\n", TCHAR_TO_UTF8(Label),
		            TCHAR_TO_UTF8(*Tags.AssetId), TCHAR_TO_UTF8(*Tags.VersionId), TCHAR_TO_UTF8(*Tags.Hash));
	}
	// The step's result from here on is the viewer shot's.
	return ShowInViewer(Subsystem, ServiceDataDir, ScreenshotDir);
}
