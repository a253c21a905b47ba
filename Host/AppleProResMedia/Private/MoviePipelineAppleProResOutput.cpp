// ProRes through ffmpeg's ProRes encoder, and the module's classes in "/Script/AppleProResMedia".

#include "MoviePipelineAppleProResOutput.h"

#include "Host/HostReflection.h"

UMoviePipelineAppleProResOutput::~UMoviePipelineAppleProResOutput() = default;

bool UMoviePipelineAppleProResOutput::GetEncoderArguments(const FIntPoint& Size, TArray<FString>& OutArguments,
                                                          FString& OutError) const
{
	const bool b4444 =
	    Codec == EAppleProResEncoderCodec::ProRes_4444XQ || Codec == EAppleProResEncoderCodec::ProRes_4444;
	// 4:2:2 chroma halves the width.
	if (!b4444 && Size.X % 2 != 0)
	{
		OutError = FString::Printf(TEXT("ProRes 422 needs an even width; the job renders %dx%d."), Size.X, Size.Y);
		return false;
	}
	// The encoder's profile numbers: proxy 0, lt 1, standard 2, hq 3, 4444 4, 4444xq 5.
	const int32 Profiles[] = {5, 4, 3, 2, 1, 0};
	OutArguments = {TEXT("-c:v"),       TEXT("prores_ks"),
	                TEXT("-profile:v"), FString::FromInt(Profiles[FMath::Clamp(int32(Codec), 0, 5)]),
	                TEXT("-pix_fmt"),   b4444 ? TEXT("yuv444p10le") : TEXT("yuv422p10le")};
	return true;
}

namespace
{
	void RegisterProRes(FHostPackageBuilder& Package)
	{
		using ECodec = EAppleProResEncoderCodec;
		Package.Enum<ECodec>(TEXT("EAppleProResEncoderCodec"))
		    .Value(TEXT("ProRes_4444XQ"), ECodec::ProRes_4444XQ)
		    .Value(TEXT("ProRes_4444"), ECodec::ProRes_4444)
		    .Value(TEXT("ProRes_422HQ"), ECodec::ProRes_422HQ)
		    .Value(TEXT("ProRes_422"), ECodec::ProRes_422)
		    .Value(TEXT("ProRes_422LT"), ECodec::ProRes_422LT)
		    .Value(TEXT("ProRes_422Proxy"), ECodec::ProRes_422Proxy);
		Package.Class<UMoviePipelineAppleProResOutput>(TEXT("MoviePipelineAppleProResOutput"))
		    .Property(TEXT("Codec"), &UMoviePipelineAppleProResOutput::Codec, CPF_Edit | CPF_BlueprintVisible)
		    .Property(TEXT("bIncludeAudio"), &UMoviePipelineAppleProResOutput::bIncludeAudio,
		              CPF_Edit | CPF_BlueprintVisible);
	}

	FHostTypeRegistration GRegisterProRes(TEXT("/Script/AppleProResMedia"), &RegisterProRes);
} // namespace
