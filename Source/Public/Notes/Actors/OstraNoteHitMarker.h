// A flat coin where a note's view direction meets a surface, with the note's title beside it.

#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Core/OstraTypes.h"
#include "OstraNoteHitMarker.generated.h"

class UStaticMeshComponent;
class UTextRenderComponent;

/** A note's hit point: coin, border ring, annotation icon and label, turned towards the camera. */
UCLASS(meta = (DisplayName = "Ostra Note Hit Marker"),
       HideCategories = (Rendering, Replication, Input, LOD, Actor, Cooking))
class OSTRAPLUGIN_API AOstraNoteHitMarker : public AActor
{
	GENERATED_BODY()

public:
	AOstraNoteHitMarker();
	~AOstraNoteHitMarker() override;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<USceneComponent> SceneRoot;

	/** A slightly larger white cylinder behind the coin, forming a border ring that turns with it. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UStaticMeshComponent> Border;

	/** Flat blue cylinder that billboards to face the active viewport camera. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UStaticMeshComponent> Coin;

	/** A flat plane showing the annotation icon, shown instead of the coin and border for brush-stroke annotation
	 * notes. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UStaticMeshComponent> Icon;

	/** Note title rendered above the coin, also billboarding to face the camera. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UTextRenderComponent> Label;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	FString NoteId;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	FString NoteName;

	/** When true the label renders centred on the coin face (count badge) rather than floating above. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	bool bBadgeMode = false;

	/** Set by SetAnnotationStyle — Icon is shown instead of Coin/Border. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	bool bIsAnnotation = false;

	/** Display style (icon size, text size, text height) applied to this marker. */
	UPROPERTY(VisibleAnywhere, Category = "Ostra")
	FOstraNoteMarkerStyle Style;

	/** Stores a display style (sizes raised to at least 0.01) and sizes the coin, border, icon and label by it. */
	void SetMarkerStyle(const FOstraNoteMarkerStyle& InStyle);
	/** Shows the annotation icon instead of the coin and border (only when the icon file could be loaded). */
	void SetAnnotationStyle(bool bAnnotation);
	/** Sets the label, shortened to 27 characters and "..." when longer than 30. */
	void SetLabelText(const FString& Text);

	bool IsEditorOnly() const override;
	void Tick(float DeltaSeconds) override;
	bool ShouldTickIfViewportsOnly() const override;
	void OnConstruction(const FTransform& Transform) override;
};
