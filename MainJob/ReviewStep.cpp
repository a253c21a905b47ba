/*
 * Acts as a second user reviewing the lobby's newest version. It finds that version through the
 * subsystem, reads its environment manifest from the service's storage folder and picks the first
 * grid's node nearest the sample level's Red Cube. From that node it posts a comment aimed at the
 * cube and a sketch circling the Blue Sphere to the service's control route, both authored by
 * "u-other". It then opens a session for the demo user and posts a reply on the public notes
 * route. Directions are turned from the level's frame into the service's, and OutReview is filled
 * with the ids that RunNotesStep later looks for.
 */
#include "ReviewStep.h"

#include "Core/OstraEditorSubsystem.h"
#include "Dom/JsonObject.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "MainJobDriver.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <cstdio>

namespace
{
	const TCHAR* LobbyId = TEXT("ast-lobby");

	using Driver = FMainJobDriver;

	TSharedPtr<FJsonObject> ReadJsonFile(const FString& Path)
	{
		FString Text;
		TSharedPtr<FJsonObject> Object;
		// The result stays null when the file cannot be read or does not parse, so callers test
		// IsValid.
		if (FFileHelper::LoadFileToString(Text, *Path))
		{
			FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		}
		return Object;
	}

	FString WriteJson(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR>::Create(&Text));
		return Text;
	}

	/** Sends a JSON body and waits for the answer; its status, or 0 when none came. */
	int32 Send(const FString& Verb, const FString& Url, const TSharedRef<FJsonObject>& Body,
	           const FString& Session = FString(), TSharedPtr<FJsonObject>* OutReply = nullptr)
	{
		const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
		Request->SetVerb(Verb);
		Request->SetURL(Url);
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
		if (!Session.IsEmpty())
		{
			// The session id is sent as the whole Authorization value, with no scheme in front of
			// it.
			Request->SetHeader(TEXT("Authorization"), Session);
		}
		Request->SetContentAsString(WriteJson(Body));
		bool bDone = false;
		int32 Status = 0;
		// The completion handler writes into this call's locals while PumpUntil waits up to 30 s.
		// Status stays 0 when there is no connection, no response, or no answer in time. The reply
		// is parsed only when the caller asks for it, and a non-JSON body leaves it null.
		Request->OnProcessRequestComplete().BindLambda(
		    [&](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
		    {
			    bDone = true;
			    if (bConnected && Response.IsValid())
			    {
				    Status = Response->GetResponseCode();
				    if (OutReply)
				    {
					    FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Response->GetContentAsString()),
					                                 *OutReply);
				    }
			    }
		    });
		Request->ProcessRequest();
		FHostLoop::PumpUntil([&] { return bDone; }, 30.0);
		return Status;
	}

	/** The review service's frame: metres, its x the level's Y, its y the level's Z (up), its z the level's -X. */
	TSharedRef<FJsonObject> Direction(const FVector& Level)
	{
		// Level forward (1,0,0) becomes (0,0,-1) in the service's frame, and level up (0,0,1)
		// becomes (0,1,0). A near-zero vector normalises to zero, so a target at the node gives
		// (0,0,0).
		const FVector Unit = Level.GetSafeNormal();
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetNumberField(TEXT("x"), Unit.Y);
		Object->SetNumberField(TEXT("y"), Unit.Z);
		Object->SetNumberField(TEXT("z"), -Unit.X);
		return Object;
	}

	/** A capture node's position in the level (cm) from the manifest's (metres, X and Y swapped). */
	FVector NodeInLevel(const TSharedPtr<FJsonObject>& Node)
	{
		const TSharedPtr<FJsonObject>* Position = nullptr;
		if (!Node.IsValid() || !Node->TryGetObjectField(TEXT("position"), Position))
		{
			return FVector::ZeroVector;
		}
		// The manifest's x becomes the level's Y and its y the level's X, and metres become
		// centimetres: {x:2, y:4, z:1.5} gives (400, 200, 150). A node without a position is
		// placed at the origin.
		return FVector((*Position)->GetNumberField(TEXT("y")), (*Position)->GetNumberField(TEXT("x")),
		               (*Position)->GetNumberField(TEXT("z"))) *
		       100.0;
	}

	/**
	 * A closed ring of unit directions at Radius radians around Centre (the service's frame), as one stroke of
	 * the web viewer's sketch.
	 */
	TSharedRef<FJsonObject> Ring(const FVector& Centre, double Radius, int32 Points)
	{
		// Across and Up span the plane perpendicular to Centre, with Across horizontal in the
		// service's frame, where y is up. A Centre pointing straight up or down makes both zero,
		// and every point collapses onto Centre.
		const FVector Across = FVector::CrossProduct(Centre, FVector(0, 1, 0)).GetSafeNormal();
		const FVector Up = FVector::CrossProduct(Across, Centre).GetSafeNormal();
		TArray<TSharedPtr<FJsonValue>> Coordinates;
		for (int32 Index = 0; Index < Points; ++Index)
		{
			const double Angle = 2.0 * PI * Index / Points;
			const FVector Point =
			    (Centre + Radius * (FMath::Cos(Angle) * Across + FMath::Sin(Angle) * Up)).GetSafeNormal();
			// The points are stored flat as x, y, z triples, so 24 points give 72 numbers.
			for (const double Value : {Point.X, Point.Y, Point.Z})
			{
				Coordinates.Add(MakeShared<FJsonValueNumber>(Value));
			}
		}
		TArray<TSharedPtr<FJsonValue>> Indices;
		// One stroke through every point: the chain runs from the first point to the last.
		Indices.Add(MakeShared<FJsonValueNumber>(0));
		Indices.Add(MakeShared<FJsonValueNumber>(Points - 1));
		const TSharedRef<FJsonObject> Stroke = MakeShared<FJsonObject>();
		Stroke->SetArrayField(TEXT("points"), Coordinates);
		Stroke->SetArrayField(TEXT("indices"), Indices);
		// The ring closes through the "closed" flag, since the last angle stops one step short of
		// 2π.
		Stroke->SetBoolField(TEXT("closed"), true);
		return Stroke;
	}

	FVector AsVector(const TSharedRef<FJsonObject>& Object)
	{
		// This reads a direction built by Direction back as a vector, so Ring works in the
		// service's frame.
		return FVector(Object->GetNumberField(TEXT("x")), Object->GetNumberField(TEXT("y")),
		               Object->GetNumberField(TEXT("z")));
	}
} // namespace

bool RunReviewStep(UOstraEditorSubsystem& Subsystem, const FString& ServiceUrl, const FString& ServiceDataDir,
                   FMainJobReview& OutReview)
{
	// The version the Capture tab published is the lobby's newest.
	TArray<FOstraVersion> Versions;
	FHostLoop::Await<TArray<FOstraVersion>>([&](auto Done) { Subsystem.FetchVersionsAsync(LobbyId, Done); }, Versions);
	const FOstraVersion* Newest = nullptr;
	for (const FOstraVersion& Version : Versions)
	{
		// The strict > keeps the first of several versions that share the highest number.
		if (!Newest || Version.Number > Newest->Number)
		{
			Newest = &Version;
		}
	}
	if (!Newest)
	{
		return Driver::Fail(TEXT("the lobby has no version to review"));
	}
	const FString VersionDir =
	    FPaths::Combine(ServiceDataDir, TEXT("storage"), TEXT("org-demo"), TEXT("prj-harbour"), LobbyId, Newest->Id);
	TArray<FString> Manifests;
	IFileManager::Get().FindFiles(Manifests, *FPaths::Combine(VersionDir, TEXT("*_environment.json")), true, false);
	const TSharedPtr<FJsonObject> Manifest =
	    Manifests.IsEmpty() ? nullptr : ReadJsonFile(FPaths::Combine(VersionDir, Manifests[0]));
	const TArray<TSharedPtr<FJsonValue>>* Grids = nullptr;
	const TSharedPtr<FJsonObject>* Grid = nullptr;
	const TArray<TSharedPtr<FJsonValue>>* Nodes = nullptr;
	// Only the first entry of "grids" is used, and it must hold at least one node. Spline groups
	// are not looked at.
	if (!Manifest.IsValid() || !Manifest->TryGetArrayField(TEXT("grids"), Grids) || Grids->IsEmpty() ||
	    !(*Grids)[0].IsValid() || !(*Grids)[0]->TryGetObject(Grid) ||
	    !(*Grid)->TryGetArrayField(TEXT("nodes"), Nodes) || Nodes->IsEmpty())
	{
		return Driver::Fail(FString::Printf(TEXT("the lobby's version %d has no grid to review"), Newest->Number));
	}
	const AActor* Cube = Driver::FindActor(TEXT("Red Cube"));
	const AActor* Sphere = Driver::FindActor(TEXT("Blue Sphere"));
	if (!Cube || !Sphere)
	{
		return Driver::Fail(TEXT("the sample level's Red Cube or Blue Sphere is missing"));
	}
	// The reviewer stands at the grid's node nearest the props.
	TSharedPtr<FJsonObject> Node;
	// Nearness is measured to the cube alone. Entries that are not objects are skipped, and the
	// strict < keeps the earlier node on a tie.
	for (const TSharedPtr<FJsonValue>& Value : *Nodes)
	{
		const TSharedPtr<FJsonObject>* Candidate = nullptr;
		if (Value.IsValid() && Value->TryGetObject(Candidate) &&
		    (!Node.IsValid() || FVector::Dist(NodeInLevel(*Candidate), Cube->GetActorLocation()) <
		                            FVector::Dist(NodeInLevel(Node), Cube->GetActorLocation())))
		{
			Node = *Candidate;
		}
	}
	const TSharedPtr<FJsonObject>* Indice = nullptr;
	const TSharedPtr<FJsonObject>* Position = nullptr;
	// The chosen node must carry both its grid index ("indice") and its position, since both go
	// into every note.
	if (!Node.IsValid() || !Node->TryGetObjectField(TEXT("indice"), Indice) ||
	    !Node->TryGetObjectField(TEXT("position"), Position))
	{
		return Driver::Fail(TEXT("the reviewed grid node has no place"));
	}
	const FString GroupPath = (*Grid)->GetStringField(TEXT("path"));
	// A group path "G" with u=1, v=0, w=0 gives "G[1,0,0]". Fractional indices are truncated by
	// the int32 casts.
	const FString NodeId =
	    FString::Printf(TEXT("%s[%d,%d,%d]"), *GroupPath, int32((*Indice)->GetNumberField(TEXT("u"))),
	                    int32((*Indice)->GetNumberField(TEXT("v"))), int32((*Indice)->GetNumberField(TEXT("w"))));
	const FVector From = NodeInLevel(Node);

	// Both notes share the node, group, version and the manifest's position object. Only the
	// direction differs, pointing from the node towards the given target in the service's frame.
	const auto MetaData = [&](const FVector& Towards)
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("node_id"), NodeId);
		Object->SetStringField(TEXT("groupId"), GroupPath);
		Object->SetNumberField(TEXT("version"), Newest->Number);
		Object->SetObjectField(TEXT("position"), *Position);
		Object->SetObjectField(TEXT("direction"), Direction(Towards - From));
		return Object;
	};
	// Notes go to the control route without a session, so they appear written by "u-other". Only a
	// 201 answer counts as accepted.
	const auto Post = [&](const FString& Id, const TCHAR* Type, const TCHAR* Name, const TSharedRef<FJsonObject>& Meta)
	{
		const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
		Body->SetStringField(TEXT("id"), Id);
		Body->SetStringField(TEXT("asset_id"), LobbyId);
		Body->SetStringField(TEXT("note_type"), Type);
		Body->SetStringField(TEXT("name"), Name);
		Body->SetStringField(TEXT("author_id"), TEXT("u-other"));
		Body->SetObjectField(TEXT("meta_data"), Meta);
		return Send(TEXT("POST"), ServiceUrl + TEXT("/_control/notes"), Body) == 201;
	};

	// Ids of the version's own: each run publishes a new version, and the service keeps earlier runs' notes.
	OutReview.Version = Newest->Number;
	// Building the ids from the version id keeps each run's notes apart from those of earlier runs
	// on the service.
	OutReview.NoteId = TEXT("note-") + Newest->Id;
	OutReview.NoteName = TEXT("Darker red on this cube");
	OutReview.SketchId = TEXT("sketch-") + Newest->Id;
	const TSharedRef<FJsonObject> NoteMeta = MetaData(Cube->GetActorLocation());
	// Each call builds a separate object, so the fields added below reach only the sketch.
	const TSharedRef<FJsonObject> SketchMeta = MetaData(Sphere->GetActorLocation());
	// Drawn from the node itself: no offset from it.
	const TSharedRef<FJsonObject> AtNode = MakeShared<FJsonObject>();
	for (const TCHAR* Axis : {TEXT("x"), TEXT("y"), TEXT("z")})
	{
		AtNode->SetNumberField(Axis, 0.0);
	}
	SketchMeta->SetObjectField(TEXT("nodePosition"), AtNode);
	const TSharedRef<FJsonObject> Colour = MakeShared<FJsonObject>();
	Colour->SetNumberField(TEXT("r"), 1.0);
	Colour->SetNumberField(TEXT("g"), 0.85);
	Colour->SetNumberField(TEXT("b"), 0.1);
	SketchMeta->SetObjectField(TEXT("color"), Colour);
	SketchMeta->SetNumberField(TEXT("thickness"), 3.0);
	// The sketch is a single closed stroke of 24 points, 0.12 away from the direction towards the
	// sphere.
	SketchMeta->SetArrayField(
	    TEXT("segments"),
	    {MakeShared<FJsonValueObject>(Ring(AsVector(Direction(Sphere->GetActorLocation() - From)), 0.12, 24))});
	// Short-circuiting posts the sketch only after the note was accepted.
	if (!Post(OutReview.NoteId, TEXT("comment"), *OutReview.NoteName, NoteMeta) ||
	    !Post(OutReview.SketchId, TEXT("annotation"), TEXT("Move this sphere to the left"), SketchMeta))
	{
		return Driver::Fail(TEXT("the reviewer's notes were not accepted"));
	}

	// The demo user answers the note from the web, in a session of its own.
	const TSharedRef<FJsonObject> Who = MakeShared<FJsonObject>();
	Who->SetStringField(TEXT("user_id"), TEXT("u-demo"));
	TSharedPtr<FJsonObject> Session;
	FString SessionId;
	const TSharedRef<FJsonObject> Reply = MakeShared<FJsonObject>();
	Reply->SetStringField(TEXT("id"), TEXT("reply-") + Newest->Id);
	Reply->SetStringField(TEXT("body"), TEXT("Agreed, I will darken it."));
	// Three steps in order: create a session for "u-demo", read its session_id, and post the reply
	// with that id. Failing at any step gives the same message.
	if (Send(TEXT("POST"), ServiceUrl + TEXT("/_control/sessions"), Who, FString(), &Session) != 201 ||
	    !Session.IsValid() || !Session->TryGetStringField(TEXT("session_id"), SessionId) ||
	    Send(TEXT("POST"), ServiceUrl + TEXT("/ostra/notes/") + OutReview.NoteId + TEXT("/replies"), Reply,
	         SessionId) != 201)
	{
		return Driver::Fail(TEXT("the answer to the reviewer's note was not accepted"));
	}
	std::printf("Reviewed    version %d of the lobby from node %s: note \"%s\" and a sketch, one reply\n",
	            OutReview.Version, TCHAR_TO_UTF8(*NodeId), TCHAR_TO_UTF8(*OutReview.NoteName));
	return true;
}
