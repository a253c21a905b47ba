// The point and view direction a review note was made from, placed in the level.

#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "OstraNoteMarker.generated.h"

class UArrowComponent;
class UBillboardComponent;
class UCameraComponent;

/** A note's viewpoint: a billboard icon, a direction arrow and a camera to pilot. */
UCLASS(meta = (DisplayName = "Ostra Note Marker"),
       HideCategories = (Rendering, Replication, Input, LOD, Actor, Cooking))
class OSTRAPLUGIN_API AOstraNoteMarker : public AActor
{
	GENERATED_BODY()

public:
	AOstraNoteMarker();
	~AOstraNoteMarker() override;

	/** Scene root. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<USceneComponent> SceneRoot;

	/** Billboard icon visible in all editor viewports */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UBillboardComponent> Billboard;

	/** Cyan arrow pointing along +X matching the note's view direction */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UArrowComponent> DirectionArrow;

	/** Camera to preview the exact position and orientation the note was created from */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UCameraComponent> ViewCamera;

	/** Ostra note ID */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	FString NoteId;

	/** Note title */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	FString NoteName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra", meta = (DisplayName = "Show Direction Arrow"))
	bool bShowDirectionArrow = true;

	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	bool IsEditorOnly() const override;
};
