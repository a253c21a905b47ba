// Render settings of capture markers and the choices of the Capture tab.

#pragma once

#include "CoreMinimal.h"
#include "OstraRenderTypes.generated.h"

/** Equirectangular output resolutions. */
UENUM(BlueprintType)
enum class EOstraRenderResolution : uint8
{
	Res_2K = 0 UMETA(DisplayName = "2K  (2048 x 1024)"),
	Res_4K = 1 UMETA(DisplayName = "4K  (4096 x 2048)"),
	Res_8K = 2 UMETA(DisplayName = "8K  (8192 x 4096)"),
};

/** Format of a panorama's grid tiles; numbered as the companion library's tile format. */
UENUM(BlueprintType)
enum class EOstraExportFormat : uint8
{
	Jpg = 0 UMETA(DisplayName = "JPG"),
	Exr = 1 UMETA(DisplayName = "EXR"),
	Ktx2 = 2 UMETA(DisplayName = "KTX2"),
};

/** Per-marker render configuration. */
USTRUCT(BlueprintType)
struct FOstraRenderSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra", meta = (ToolTip = "Output resolution"))
	EOstraRenderResolution Resolution = EOstraRenderResolution::Res_4K;

	/** Exposure nudge in EV stops on top of the viewport-matched exposure. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra", meta = (UIMin = "-5.0", UIMax = "5.0"))
	float ExposureBias = 0.0f;
};
