// Shared fixture of the Notes tab tests: a signed-in editor with the plug-in's style set, the tab laid
// out in Host's headless widget tree, notes handed to the subsystem as a fetch would store them, and a
// way into the tab's flow for the rules that are no widget.

#pragma once

#include "DashboardTestSupport.h"
#include "Host/HostLoop.h"
#include "Notes/OstraNotesFlow.h"
#include "Notes/Widgets/SOstraNotesTab.h"

/** The tab's rules and state, as its flow holds them, for the tests. */
struct FOstraNotesTabTestAccess
{
	static const TArray<FOstraNotesFlow::FCameraGroup>& CameraGroups(SOstraNotesTab& Tab)
	{
		return Tab.GetFlow().GetCameraGroups();
	}
	static const TArray<FOstraNotesFlow::FModelNoteGroup>& ModelGroups(SOstraNotesTab& Tab)
	{
		return Tab.GetFlow().GetModelGroups();
	}
	static FString Title(SOstraNotesTab&, const FOstraNote& Note) { return FOstraNotesFlow::GetNoteDisplayTitle(Note); }
	static FString GroupName(SOstraNotesTab& Tab, const TSharedPtr<FOstraNote>& Note)
	{
		return Tab.GetFlow().GetNoteGroupDisplayName(Note);
	}
	static bool Passes(SOstraNotesTab& Tab, const FOstraNote& Note, const FString& UserId)
	{
		return Tab.GetFlow().PassesFilters(Note, UserId);
	}
	static void SetFilters(SOstraNotesTab& Tab, bool bResolved, bool bAssigned, const FString& Search)
	{
		Tab.GetFlow().SetShowResolved(bResolved);
		Tab.GetFlow().SetAssignedToMe(bAssigned);
		Tab.GetFlow().SetSearchText(Search);
	}
	static bool IsOverlayOpen(SOstraNotesTab& Tab) { return Tab.GetFlow().IsConversationOpen(); }
	static FString ActiveNoteId(SOstraNotesTab& Tab) { return Tab.GetFlow().GetActiveNoteId(); }
	static FString TileFolder(const FOstraNotePanorama& Panorama)
	{
		return FOstraNotesFlow::GetPanoramaTileFolder(Panorama);
	}
	static void Frame(SOstraNotesTab& Tab, const FOstraNote& Note) { Tab.GetFlow().FrameNoteInViewport(Note); }
};

namespace OstraNotesTabTest
{
	/** A note of asset A as the service lists it. */
	inline FOstraNote MakeNote(const FString& Id, const FString& Name, const FString& NodeId = FString(),
	                           const FString& Status = TEXT("open"))
	{
		FOstraNote Note;
		Note.Id = Id;
		Note.Name = Name;
		Note.NodeId = NodeId;
		Note.Status = Status;
		Note.NoteType = TEXT("comment");
		Note.AssetId = TEXT("A");
		Note.AuthorName = TEXT("Reviewer");
		Note.DateCreated = TEXT("2025-03-05T10:00:00Z");
		Note.DateModified = TEXT("2025-03-05T10:00:00Z");
		return Note;
	}

	class NotesTabTest : public OstraDashboardTest::DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			StartSignedIn();
			// Fetches the test does not answer itself find nothing.
			FHostHttp::SetScript(
			    [](const FHostHttpRecordedRequest&, FHostHttpScriptedReply& Reply)
			    {
				    Reply = FHostHttpScriptedReply::Json(200, TEXT("{\"items\": [], \"next\": null}"));
				    return true;
			    });
			FHostClock::UseManualClock();
			Subsystem->OnStatus.AddLambda([this](FString Line) { Status.Add(Line); });
		}

		void TearDown() override
		{
			Slate.Reset();
			Tab.Reset();
			DashboardTest::TearDown();
		}

		/** Makes asset A of project P active without a fetch (the tab is not open yet). */
		void SelectAsset(const FString& Name = TEXT("Lobby"), int32 Latest = 3)
		{
			Subsystem->ActiveProject.Id = TEXT("P");
			Subsystem->ActiveAsset.Id = TEXT("A");
			Subsystem->ActiveAsset.Name = Name;
			Subsystem->ActiveAsset.LatestVersion = Latest;
		}

		void Open(const FVector2D& Size = FVector2D(520, 760))
		{
			Tab = SNew(SOstraNotesTab);
			Slate = MakeUnique<FHostSlate>(Tab.ToSharedRef(), Size);
			Slate->Layout();
		}

		/** The subsystem's list as a fetch would leave it, announced to the tab. */
		void SetNotes(const TArray<FOstraNote>& Notes)
		{
			Subsystem->Notes = Notes;
			Subsystem->OnNotesChanged.Broadcast();
			Slate->Layout();
		}

		/** Lets the overlay's slide finish and lays the tree out again. */
		void Settle()
		{
			FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 10.0);
			FHostClock::Advance(1.0);
			Slate->Tick();
		}

		/** "VERB path" of the recorded requests from From on, without the query. */
		static TArray<FString> Requested(int32 From = 1)
		{
			TArray<FString> Paths;
			const TArray<FHostHttpRecordedRequest> All = FHostHttp::GetRecordedRequests();
			for (int32 Index = From; Index < All.Num(); ++Index)
			{
				FString Path = All[Index].URL.RightChop(All[Index].URL.Find(TEXT("/ostra/")) + 7);
				Path.Split(TEXT("?"), &Path, nullptr);
				Paths.Add(All[Index].Verb + TEXT(" ") + Path);
			}
			return Paths;
		}

		static FString Screenshot(const FString& Name)
		{
			const FString Folder = FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Screenshots"), TEXT("Notes"));
			IFileManager::Get().MakeDirectory(*Folder, true);
			return FPaths::Combine(Folder, Name + TEXT(".png"));
		}

		TArray<FString> Status;
		TSharedPtr<SOstraNotesTab> Tab;
		TUniquePtr<FHostSlate> Slate;
	};
} // namespace OstraNotesTabTest
