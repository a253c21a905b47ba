#include "ModelStep.h"

#include "Core/OstraApiJson.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "Host/HostSlate.h"
#include "ViewerShot.h"
#include "Misc/Paths.h"
#include "Model/OstraModelExporter.h"
#include "Model/Widgets/SOstraModelTab.h"
#include "Widgets/Input/SButton.h"

#include <cstdio>

namespace
{
	const TCHAR* const Props[] = {TEXT("Red Cube"), TEXT("Blue Sphere"), TEXT("Crate")};

	bool Fail(const char* What)
	{
		std::fprintf(stderr, "ostra_host: %s\n", What);
		return false;
	}

	AActor* FindActor(const FString& Label)
	{
		for (TActorIterator<AActor> It(FOstraEngineUtils::GetEditorWorld()); It; ++It)
		{
			if (It->GetActorLabel() == Label)
			{
				return *It;
			}
		}
		return nullptr;
	}

	bool ClickButton(FHostSlate& Slate, const FString& Text)
	{
		Slate.Tick();
		const TSharedPtr<SButton> Button = Slate.FindButtonWithText(Text);
		if (!Button.IsValid() || !Slate.Click(Button.ToSharedRef()))
		{
			return false;
		}
		Slate.Tick();
		return true;
	}

	/** Shows the Red Cube's published GLB, read from the service's storage folder, in the viewer. */
	bool ShowInViewer(UOstraEditorSubsystem& Subsystem, const FString& ServiceDataDir, const FString& ScreenshotDir)
	{
		FString AssetId, VersionId, Hash;
		FOstraEngineUtils::ParseModelTags(FindActor(Props[0]), AssetId, VersionId, Hash);
		TArray<FOstraVersion> Versions;
		FHostLoop::Await<TArray<FOstraVersion>>([&](auto Done) { Subsystem.FetchVersionsAsync(AssetId, Done); },
		                                        Versions);
		const FOstraVersion* Version =
		    Versions.FindByPredicate([&](const FOstraVersion& Listed) { return Listed.Id == VersionId; });
		if (!Version)
		{
			return Fail("the Red Cube's published version is not listed");
		}
		const FString Stored =
		    FPaths::Combine(ServiceDataDir, TEXT("storage"),
		                    FOstraApiJson::VersionStoragePath(Subsystem.ActiveProject.Id, *Version, Version->File));
		std::printf("Model GLB   %s\n", TCHAR_TO_UTF8(*Stored));
		const FString Shot = FPaths::Combine(ScreenshotDir, TEXT("viewer_model.png"));
		const std::string Failure = ViewerShot::Shoot(
		    OSTRA_VIEWER_PROGRAM, {"--mode=model", std::string("--asset=") + TCHAR_TO_UTF8(*Stored)},
		    TCHAR_TO_UTF8(*Shot), 5);
		if (!Failure.empty())
		{
			return Fail(Failure.c_str());
		}
		std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*Shot));
		return true;
	}
} // namespace

bool RunModelStep(UOstraEditorSubsystem& Subsystem, const FString& ServiceDataDir, const FString& ScreenshotDir)
{
	const TSharedRef<SOstraModelTab> Tab = SNew(SOstraModelTab);
	FHostSlate Slate(Tab, FVector2D(520, 640));
	// Each prop picked in the viewport, then added with the tab's button.
	for (const TCHAR* Label : Props)
	{
		AActor* Actor = FindActor(Label);
		if (!Actor)
		{
			return Fail("a prop of the sample level is missing");
		}
		GEditor->SelectNone(true, true);
		GEditor->SelectActor(Actor, true, true);
		if (!ClickButton(Slate, FString::Printf(TEXT("Add \"%s\" to export list"), Label)))
		{
			return Fail("the Model tab offered no add button for a selected prop");
		}
	}
	GEditor->SelectNone(true, true);
	IFileManager::Get().MakeDirectory(*ScreenshotDir, true);
	const FString TabShot = FPaths::Combine(ScreenshotDir, TEXT("model_tab.png"));
	if (!Slate.PaintToPng(TabShot))
	{
		return Fail("the Model tab screenshot could not be written");
	}
	std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*TabShot));

	TArray<FString> Lines;
	const FDelegateHandle Listening = Subsystem.OnStatus.AddLambda([&Lines](FString Line) { Lines.Add(Line); });
	const bool bClicked = ClickButton(Slate, TEXT("Export Models"));
	FHostLoop::PumpUntil(
	    [&]
	    {
		    Slate.Tick();
		    return !FOstraModelExporter::IsExporting();
	    },
	    120.0);
	Subsystem.OnStatus.Remove(Listening);
	for (const FString& Line : Lines)
	{
		std::printf("Model       %s\n", TCHAR_TO_UTF8(*Line));
	}
	if (!bClicked || FOstraModelExporter::IsExporting() || !Lines.Contains(TEXT("Export complete.")))
	{
		return Fail("the marked props were not published");
	}
	for (const TCHAR* Label : Props)
	{
		FString AssetId, VersionId, Hash;
		FOstraEngineUtils::ParseModelTags(FindActor(Label), AssetId, VersionId, Hash);
		std::printf("Model       %s: asset %s, version %s, %s.glb\n", TCHAR_TO_UTF8(Label), TCHAR_TO_UTF8(*AssetId),
		            TCHAR_TO_UTF8(*VersionId), TCHAR_TO_UTF8(*Hash));
	}
	return ShowInViewer(Subsystem, ServiceDataDir, ScreenshotDir);
}
