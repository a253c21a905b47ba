// The three data-file builders and the annotation strokes they share.

#include "Notes/OstraViewerSidecar.h"

#include "Core/OstraApiJson.h"

namespace
{
	using FJsonArray = TArray<TSharedPtr<FJsonValue>>;

	/** The issue's "meta_data", or an empty object when it has none. */
	TSharedRef<FJsonObject> MetaDataOf(const TSharedPtr<FJsonObject>& Issue)
	{
		const TSharedPtr<FJsonObject> MetaData = FOstraApiJson::ObjectMember(Issue, TEXT("meta_data"));
		if (MetaData.IsValid())
		{
			return MetaData.ToSharedRef();
		}
		return MakeShared<FJsonObject>();
	}

	TSharedPtr<FJsonObject> ObjectField(const TSharedPtr<FJsonObject>& Object, const TCHAR* Name)
	{
		return FOstraApiJson::ObjectMember(Object, Name);
	}

	FString StringField(const TSharedPtr<FJsonObject>& Object, const TCHAR* Name)
	{
		FString Value;
		if (Object.IsValid())
		{
			Object->TryGetStringField(Name, Value);
		}
		return Value;
	}

	double NumberField(const TSharedPtr<FJsonObject>& Object, const TCHAR* Name, double Default)
	{
		double Value = Default;
		return Object.IsValid() && Object->TryGetNumberField(Name, Value) ? Value : Default;
	}

	bool IsAnnotationIssue(const TSharedPtr<FJsonObject>& Issue)
	{
		return StringField(Issue, TEXT("note_type")).Equals(TEXT("annotation"), ESearchCase::IgnoreCase);
	}

	bool MapsToImage(FIntPoint ImageSize)
	{
		return ImageSize.X >= 1 && ImageSize.Y >= 1;
	}

	/** A live author's name, else the posting user's name, else the name the note parser found. */
	FString AuthorOf(const TSharedPtr<FJsonObject>& Issue, const FOstraNote& Note)
	{
		const TSharedPtr<FJsonObject> Author = ObjectField(Issue, TEXT("author"));
		// A member who left keeps no name here, whatever the service still sends for them.
		if (StringField(Author, TEXT("state")).Equals(TEXT("live"), ESearchCase::IgnoreCase))
		{
			const FString Name = StringField(Author, TEXT("name"));
			if (!Name.IsEmpty())
			{
				return Name;
			}
		}
		const FString UserName = StringField(ObjectField(Issue, TEXT("user")), TEXT("name"));
		return UserName.IsEmpty() ? Note.AuthorName : UserName;
	}

	TSharedRef<FJsonObject> MarkerCore(const TSharedPtr<FJsonObject>& Issue, const FOstraNote& Note,
	                                   const TCHAR* DefaultLabel)
	{
		const TSharedRef<FJsonObject> Marker = MakeShared<FJsonObject>();
		Marker->SetStringField(TEXT("id"), StringField(Issue, TEXT("id")));
		const FString Name = StringField(Issue, TEXT("name"));
		Marker->SetStringField(TEXT("label"), Name.IsEmpty() ? FString(DefaultLabel) : Name);
		Marker->SetStringField(TEXT("author"), AuthorOf(Issue, Note));
		return Marker;
	}

	TSharedRef<FJsonObject> EmptyRoot()
	{
		const TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
		Root->SetArrayField(TEXT("markers"), FJsonArray());
		Root->SetArrayField(TEXT("annotations"), FJsonArray());
		return Root;
	}

	void SetOnly(const TSharedRef<FJsonObject>& Root, const TCHAR* Key, const TSharedPtr<FJsonObject>& Element)
	{
		Root->SetArrayField(Key, FJsonArray{MakeShared<FJsonValueObject>(Element)});
	}

	/** One stroke as the viewer reads it, or null when it has fewer than three point entries. */
	TSharedPtr<FJsonObject> ConvertSegment(const FJsonObject& Source, FIntPoint ImageSize)
	{
		const FJsonArray* Points = nullptr;
		if (!Source.TryGetArrayField(TEXT("points"), Points) || Points->Num() < 3)
		{
			return nullptr;
		}
		const auto Entry = [Points](int32 Index)
		{
			double Value = 0.0;
			const TSharedPtr<FJsonValue>& Item = (*Points)[Index];
			return Item.IsValid() && Item->TryGetNumber(Value) ? Value : 0.0;
		};
		FJsonArray Triplets;
		for (int32 Index = 0; Index + 2 < Points->Num(); Index += 3)
		{
			double X = Entry(Index), Y = Entry(Index + 1);
			if (MapsToImage(ImageSize))
			{
				// The service draws with y up from the image centre; the viewer reads 0..1 with y down.
				X = X / ImageSize.X + 0.5;
				Y = 0.5 - Y / ImageSize.Y;
			}
			Triplets.Add(
			    MakeShared<FJsonValueArray>(FJsonArray{MakeShared<FJsonValueNumber>(X), MakeShared<FJsonValueNumber>(Y),
			                                           MakeShared<FJsonValueNumber>(Entry(Index + 2))}));
		}
		const TSharedRef<FJsonObject> Segment = MakeShared<FJsonObject>();
		Segment->SetArrayField(TEXT("points"), Triplets);
		const FJsonArray* Indices = nullptr;
		if (Source.TryGetArrayField(TEXT("indices"), Indices))
		{
			Segment->SetArrayField(TEXT("chains"), *Indices);
		}
		for (const TCHAR* Key : {TEXT("pressures"), TEXT("alphas"), TEXT("normal"), TEXT("closed")})
		{
			if (Source.HasField(Key))
			{
				Segment->SetField(Key, Source.TryGetField(Key));
			}
		}
		return Segment;
	}
} // namespace

TSharedPtr<FJsonObject> FOstraViewerSidecar::BuildAnnotation(const TSharedPtr<FJsonObject>& Issue, FIntPoint ImageSize)
{
	const TSharedRef<FJsonObject> MetaData = MetaDataOf(Issue);
	const FJsonArray* Sources = nullptr;
	if (!MetaData->TryGetArrayField(TEXT("segments"), Sources))
	{
		return nullptr;
	}
	FJsonArray Segments;
	for (const TSharedPtr<FJsonValue>& Source : *Sources)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (Source.IsValid() && Source->TryGetObject(Object) && Object->IsValid())
		{
			if (const TSharedPtr<FJsonObject> Segment = ConvertSegment(**Object, ImageSize))
			{
				Segments.Add(MakeShared<FJsonValueObject>(Segment));
			}
		}
	}
	if (Segments.IsEmpty())
	{
		return nullptr;
	}

	const TSharedRef<FJsonObject> Annotation = MakeShared<FJsonObject>();
	Annotation->SetStringField(TEXT("id"), StringField(Issue, TEXT("id")));
	Annotation->SetStringField(TEXT("label"), TEXT("01"));
	Annotation->SetStringField(TEXT("title"), StringField(Issue, TEXT("name")));
	Annotation->SetBoolField(TEXT("resolved"),
	                         StringField(Issue, TEXT("status")).Equals(TEXT("resolved"), ESearchCase::IgnoreCase));
	const TSharedPtr<FJsonObject> Color = ObjectField(MetaData, TEXT("color"));
	Annotation->SetArrayField(TEXT("color"),
	                          FJsonArray{MakeShared<FJsonValueNumber>(NumberField(Color, TEXT("r"), 1.0)),
	                                     MakeShared<FJsonValueNumber>(NumberField(Color, TEXT("g"), 1.0)),
	                                     MakeShared<FJsonValueNumber>(NumberField(Color, TEXT("b"), 1.0))});
	Annotation->SetNumberField(TEXT("hardness"), NumberField(MetaData, TEXT("hardness"), 0.5));
	Annotation->SetNumberField(TEXT("thickness"), NumberField(MetaData, TEXT("thickness"), 1.0));
	Annotation->SetNumberField(TEXT("grain_noise"), NumberField(MetaData, TEXT("grainNoise"), 0.0));
	Annotation->SetNumberField(TEXT("stroke_noise"), NumberField(MetaData, TEXT("strokeNoise"), 0.0));
	Annotation->SetNumberField(TEXT("stroke_fade"), NumberField(MetaData, TEXT("strokeFade"), 0.0));
	Annotation->SetArrayField(TEXT("segments"), Segments);
	return Annotation;
}

TSharedRef<FJsonObject> FOstraViewerSidecar::BuildPanoramaSidecar(const FOstraNote& Note)
{
	const TSharedRef<FJsonObject> Root = EmptyRoot();
	const TSharedPtr<FJsonObject> Issue = ParseIssue(Note);
	if (!Issue.IsValid())
	{
		return Root;
	}
	const TSharedPtr<FJsonObject> Direction = GetDirection(Issue);
	if (Direction.IsValid())
	{
		const TSharedRef<FJsonObject> Camera = MakeShared<FJsonObject>();
		Camera->SetObjectField(TEXT("direction"), Direction);
		Root->SetObjectField(TEXT("camera"), Camera);
	}
	if (IsAnnotationIssue(Issue))
	{
		if (const TSharedPtr<FJsonObject> Annotation = BuildAnnotation(Issue, FIntPoint(0, 0)))
		{
			SetOnly(Root, TEXT("annotations"), Annotation);
		}
	}
	else if (Direction.IsValid())
	{
		// A panorama note without a title is shown by the same word the web viewer uses for it.
		const TSharedRef<FJsonObject> Marker = MarkerCore(Issue, Note, TEXT("Annotation"));
		Marker->SetObjectField(TEXT("direction"), Direction);
		SetOnly(Root, TEXT("markers"), Marker);
	}
	return Root;
}

TSharedRef<FJsonObject> FOstraViewerSidecar::BuildModelSidecar(const FOstraNote& Note)
{
	const TSharedRef<FJsonObject> Root = EmptyRoot();
	const TSharedPtr<FJsonObject> Issue = ParseIssue(Note);
	if (!Issue.IsValid())
	{
		return Root;
	}
	if (IsAnnotationIssue(Issue))
	{
		if (const TSharedPtr<FJsonObject> Annotation = BuildAnnotation(Issue, FIntPoint(0, 0)))
		{
			SetOnly(Root, TEXT("annotations"), Annotation);
		}
	}
	else if (const TSharedPtr<FJsonObject> Position = ObjectField(MetaDataOf(Issue), TEXT("position")))
	{
		const TSharedRef<FJsonObject> Marker = MarkerCore(Issue, Note, TEXT("Note"));
		Marker->SetObjectField(TEXT("position"), Position);
		SetOnly(Root, TEXT("markers"), Marker);
	}
	return Root;
}

TSharedRef<FJsonObject> FOstraViewerSidecar::BuildImageSidecar(const FOstraNote& Note, FIntPoint ImageSize)
{
	const TSharedRef<FJsonObject> Root = EmptyRoot();
	const TSharedPtr<FJsonObject> Issue = ParseIssue(Note);
	if (!Issue.IsValid())
	{
		return Root;
	}
	if (IsAnnotationIssue(Issue))
	{
		if (const TSharedPtr<FJsonObject> Annotation = BuildAnnotation(Issue, ImageSize))
		{
			SetOnly(Root, TEXT("annotations"), Annotation);
		}
		return Root;
	}
	const TSharedRef<FJsonObject> MetaData = MetaDataOf(Issue);
	TSharedPtr<FJsonObject> Position = ObjectField(MetaData, TEXT("position"));
	if (!Position.IsValid())
	{
		Position = ObjectField(MetaData, TEXT("screen_position"));
	}
	if (!Position.IsValid())
	{
		return Root;
	}
	double X = NumberField(Position, TEXT("x"), 0.0);
	double Y = NumberField(Position, TEXT("y"), 0.0);
	if (MapsToImage(ImageSize))
	{
		// Pinned positions keep their y direction, unlike stroke points.
		X = X / ImageSize.X + 0.5;
		Y = Y / ImageSize.Y + 0.5;
	}
	const TSharedRef<FJsonObject> ScreenPosition = MakeShared<FJsonObject>();
	ScreenPosition->SetNumberField(TEXT("x"), X);
	ScreenPosition->SetNumberField(TEXT("y"), Y);
	const TSharedRef<FJsonObject> Marker = MarkerCore(Issue, Note, TEXT("Note"));
	Marker->SetObjectField(TEXT("screen_position"), ScreenPosition);
	SetOnly(Root, TEXT("markers"), Marker);
	return Root;
}
