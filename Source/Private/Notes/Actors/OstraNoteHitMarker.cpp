#include "Notes/Actors/OstraNoteHitMarker.h"

#include "Components/StaticMeshComponent.h"
#include "Components/TextRenderComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/Texture2D.h"
#include "LevelEditorViewport.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Notes/Actors/OstraNoteMarkerMaterial.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	/** The cylinder and plane meshes, looked up once per editor run. */
	UStaticMesh* EngineMesh(const TCHAR* Path)
	{
		return LoadObject<UStaticMesh>(nullptr, Path);
	}

	/** Whether a direction is long enough to orient by. */
	bool Counts(const FVector& Direction)
	{
		return FMath::Abs(Direction.X) > 0.0001 || FMath::Abs(Direction.Y) > 0.0001 || FMath::Abs(Direction.Z) > 0.0001;
	}

	FVector SafeNormal(const FVector& Vector)
	{
		return Vector.SizeSquared() < 1e-8 ? FVector::ZeroVector : Vector.GetSafeNormal();
	}
} // namespace

AOstraNoteHitMarker::AOstraNoteHitMarker()
{
	// The marker turns towards the viewport camera on every tick.
	PrimaryActorTick.bCanEverTick = true;

	SceneRoot = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = SceneRoot;

	Border = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Border"));
	Border->SetupAttachment(SceneRoot);

	Coin = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Coin"));
	Coin->SetupAttachment(SceneRoot);

	Icon = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Icon"));
	Icon->SetupAttachment(SceneRoot);

	Label = CreateDefaultSubobject<UTextRenderComponent>(TEXT("Label"));
	Label->SetupAttachment(SceneRoot);

	static UStaticMesh* Cylinder = EngineMesh(TEXT("/Engine/BasicShapes/Cylinder.Cylinder"));
	static UStaticMesh* Plane = EngineMesh(TEXT("/Engine/BasicShapes/Plane.Plane"));
	for (UStaticMeshComponent* Part : {Border.Get(), Coin.Get(), Icon.Get()})
	{
		Part->bIsEditorOnly = true;
		Part->SetCastShadow(false);
		Part->SetHiddenInGame(true, true);
		Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	}
	if (Cylinder)
	{
		Border->SetStaticMesh(Cylinder);
		Coin->SetStaticMesh(Cylinder);
	}
	if (Plane)
	{
		Icon->SetStaticMesh(Plane);
	}
	Icon->SetVisibility(false, true);
	Label->SetHorizontalAlignment(EHTA_Left);
	Label->SetVerticalAlignment(EVRTA_TextCenter);
	Label->SetTextRenderColor(FColor::White);
	Label->SetCastShadow(false);
	Label->bIsEditorOnly = true;
	SetMarkerStyle(FOstraNoteMarkerStyle());
}

void AOstraNoteHitMarker::SetMarkerStyle(const FOstraNoteMarkerStyle& InStyle)
{
	Style = InStyle;
	Style.IconScale = Style.IconScale > 0.01f ? Style.IconScale : 0.01f;
	Style.TextScale = Style.TextScale > 0.01f ? Style.TextScale : 0.01f;
	const double Scale = Style.IconScale;
	if (Coin)
	{
		Coin->SetRelativeScale3D(FVector(0.2f * Scale, 0.2f * Scale, 0.02f * Scale));
	}
	if (Border)
	{
		Border->SetRelativeScale3D(FVector(0.236f * Scale, 0.236f * Scale, 0.02f * Scale));
	}
	if (Icon)
	{
		Icon->SetRelativeScale3D(FVector(0.236f * Scale, 0.236f * Scale, Scale));
	}
	if (Label)
	{
		Label->SetRelativeLocation(FVector(0, 0, Style.TextOffsetCm));
		Label->SetWorldSize(Style.TextScale * 8.0f);
	}
}

void AOstraNoteHitMarker::SetAnnotationStyle(bool bAnnotation)
{
	bIsAnnotation = bAnnotation && OstraNoteMarkerMaterial::GetAnnotationIconTexture() != nullptr;
	if (Coin)
	{
		Coin->SetVisibility(!bIsAnnotation, true);
	}
	if (Border)
	{
		Border->SetVisibility(!bIsAnnotation, true);
	}
	if (Icon)
	{
		Icon->SetVisibility(bIsAnnotation, true);
	}
}

void AOstraNoteHitMarker::SetLabelText(const FString& Text)
{
	if (Label)
	{
		Label->SetText(FText::FromString(Text.Len() > 30 ? Text.Left(27) + TEXT("...") : Text));
	}
}

AOstraNoteHitMarker::~AOstraNoteHitMarker() = default;

bool AOstraNoteHitMarker::IsEditorOnly() const
{
	return true;
}

void AOstraNoteHitMarker::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	const FLevelEditorViewportClient* Client = GCurrentLevelEditingViewportClient;
	if (!Client || !Client->IsPerspective())
	{
		return;
	}
	const FVector Camera = Client->GetViewLocation();
	const FVector Right = FRotationMatrix(Client->GetViewRotation()).GetUnitAxis(EAxis::Y);
	if (Coin)
	{
		const FVector ToCamera = SafeNormal(Camera - Coin->GetComponentLocation());
		if (Counts(ToCamera))
		{
			Coin->SetWorldRotation(FRotationMatrix::MakeFromZ(ToCamera).Rotator());
		}
		if (Border)
		{
			Border->SetWorldRotation(Coin->GetComponentRotation());
			if (Counts(ToCamera))
			{
				// Half a centimetre behind the coin as the camera sees it.
				Border->SetWorldLocation(GetActorLocation() - ToCamera * 0.5);
			}
		}
	}
	if (Icon && bIsAnnotation)
	{
		const FVector ToCamera = SafeNormal(Camera - Icon->GetComponentLocation());
		if (Counts(ToCamera))
		{
			Icon->SetWorldRotation(FRotationMatrix::MakeFromZX(ToCamera, Right).Rotator());
		}
	}
	if (Label)
	{
		const FVector Location = GetActorLocation();
		FVector Place = Location + Right * double(Style.TextSideOffsetCm) + FVector(0, 0, Style.TextOffsetCm);
		FVector ToCamera = SafeNormal(Camera - Place);
		if (bBadgeMode)
		{
			const FVector ToCameraFromActor = SafeNormal(Camera - Location);
			Place = Location + ToCameraFromActor * 2.0 * double(Style.IconScale);
			ToCamera = ToCameraFromActor;
		}
		Label->SetWorldLocation(Place);
		if (Counts(ToCamera))
		{
			Label->SetWorldRotation(ToCamera.Rotation());
		}
	}
}

bool AOstraNoteHitMarker::ShouldTickIfViewportsOnly() const
{
	return true;
}

void AOstraNoteHitMarker::OnConstruction(const FTransform& Transform)
{
	Super::OnConstruction(Transform);
	if (UMaterialInterface* ColorMaterial = OstraNoteMarkerMaterial::GetUnlitColorMaterial())
	{
		const TPair<UStaticMeshComponent*, FLinearColor> Discs[] = {
		    {Coin.Get(), FLinearColor(0.05f, 0.4f, 0.9f, 1.0f)},
		    {Border.Get(), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)},
		};
		for (const TPair<UStaticMeshComponent*, FLinearColor>& Disc : Discs)
		{
			if (Disc.Key)
			{
				UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(ColorMaterial, this);
				Instance->SetVectorParameterValue(FName(TEXT("Color")), Disc.Value);
				Disc.Key->SetMaterial(0, Instance);
			}
		}
	}
	UMaterialInterface* IconMaterial = Icon ? OstraNoteMarkerMaterial::GetUnlitIconMaterial() : nullptr;
	UTexture2D* IconTexture = IconMaterial ? OstraNoteMarkerMaterial::GetAnnotationIconTexture() : nullptr;
	if (IconTexture)
	{
		UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(IconMaterial, this);
		Instance->SetTextureParameterValue(FName(TEXT("Icon")), IconTexture);
		Icon->SetMaterial(0, Instance);
	}
	if (Label)
	{
		Label->SetTextMaterial(OstraNoteMarkerMaterial::GetUnlitTextMaterial());
	}
}
