#pragma once

// FPostProcessSettings: the post-process values a camera sets, each applied only where its override flag is set.

#include "CoreMinimal.h"

#ifndef ENGINE_API
#define ENGINE_API
#endif

class UCurveFloat;

/** How automatic exposure meters the scene. */
enum EAutoExposureMethod : int32
{
	AEM_Histogram,
	AEM_Basic,
	AEM_Manual,
};

/** Post-process settings of a camera; a value counts only where its bOverride_ flag is set. */
struct ENGINE_API FPostProcessSettings
{
	uint8 bOverride_AutoExposureMethod : 1 = false;
	uint8 bOverride_AutoExposureBias : 1 = false;
	uint8 bOverride_AutoExposureApplyPhysicalCameraExposure : 1 = false;
	uint8 bOverride_LocalExposureHighlightContrastScale : 1 = false;
	uint8 bOverride_LocalExposureShadowContrastScale : 1 = false;
	uint8 bOverride_LocalExposureHighlightContrastCurve : 1 = false;
	uint8 bOverride_LocalExposureShadowContrastCurve : 1 = false;
	uint8 bOverride_LocalExposureDetailStrength : 1 = false;
	uint8 bOverride_MotionBlurTargetFPS : 1 = false;

	/** How exposure is metered. */
	EAutoExposureMethod AutoExposureMethod = AEM_Histogram;
	/** Exposure compensation in EV stops: each stop doubles the light. */
	float AutoExposureBias = 0.0f;
	/** Whether the camera's aperture, shutter and ISO change the exposure. */
	uint8 AutoExposureApplyPhysicalCameraExposure : 1 = true;
	/** Local exposure: the contrast kept in highlights and shadows, their curves, and the detail kept. */
	float LocalExposureHighlightContrastScale = 0.8f;
	float LocalExposureShadowContrastScale = 0.8f;
	UCurveFloat* LocalExposureHighlightContrastCurve = nullptr;
	UCurveFloat* LocalExposureShadowContrastCurve = nullptr;
	float LocalExposureDetailStrength = 1.0f;
	/** The frame rate motion blur is scaled to; 0 follows the real frame time. */
	int32 MotionBlurTargetFPS = 30;
};
