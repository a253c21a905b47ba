// The Video tab's render settings: resolution, frame rate, codec, quality, output name and split.

#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"
#include "Widgets/SCompoundWidget.h"

class FOstraVideoFlow;
class STextComboBox;

/**
 * The selected sequence's render settings as a grid of labelled controls. Each control starts on the value
 * the render will use and writes to the selected sequence's record; none can change while the flow renders.
 */
class SOstraVideoSettingsGrid : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraVideoSettingsGrid) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraVideoFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	using FOnOption = void (SOstraVideoSettingsGrid::*)(TSharedPtr<FString>, ESelectInfo::Type);
	TSharedRef<STextComboBox> MakeCombo(const TArray<TSharedPtr<FString>>& Options, TSharedPtr<FString> Initial,
	                                    FOnOption Handler);
	void OnResolutionChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo);
	void OnFrameRateChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo);
	void OnCodecChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo);
	void OnQualityChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo);
	void OnSplitModeChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo);
	void OnOutputNameChanged(const FText& Text);

	TSharedPtr<FOstraVideoFlow> Flow;
	/** Whether the controls can change: not while the flow renders. */
	TAttribute<bool> Editable;
	TArray<TSharedPtr<FString>> ResolutionOptions;
	TArray<TSharedPtr<FString>> FrameRateOptions;
	TArray<TSharedPtr<FString>> CodecOptions;
	TArray<TSharedPtr<FString>> QualityOptions;
	TArray<TSharedPtr<FString>> SplitModeOptions;
};
