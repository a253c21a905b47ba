// H.264 through ffmpeg's libx264, and the module's classes in "/Script/MovieRenderPipelineMP4Encoder".

#include "MoviePipelineMP4EncoderOutput.h"

#include "Host/HostReflection.h"

UMoviePipelineMP4EncoderOutput::~UMoviePipelineMP4EncoderOutput() = default;

namespace
{
	// Turns megabits per second into an ffmpeg rate string in kilobits, at 1024 per megabit and
	// never below 1: 8.0 gives "8192k", 0.5 gives "512k", and 0 or a negative value gives "1k".
	FString Kilobits(float Mbps)
	{
		return FString::Printf(TEXT("%dk"), FMath::Max(1, FMath::RoundToInt(Mbps * 1024.0f)));
	}
} // namespace

// Builds libx264 arguments in a fixed order: codec and pixel format, then profile, then the
// rate-control options, then "-movflags +faststart". An odd frame size returns false with a
// message, and OutArguments is left untouched.
bool UMoviePipelineMP4EncoderOutput::GetEncoderArguments(const FIntPoint& Size, TArray<FString>& OutArguments,
                                                         FString& OutError) const
{
	// 4:2:0 chroma halves both directions.
	if (Size.X % 2 != 0 || Size.Y % 2 != 0)
	{
		// Example: a 1921x1080 job stops here with "the job renders 1921x1080", because yuv420p
		// needs both sides to be even.
		OutError =
		    FString::Printf(TEXT("H.264 needs an even width and height; the job renders %dx%d."), Size.X, Size.Y);
		return false;
	}
	// The enum value indexes this table and is clamped to 0..2, so a value above High still picks
	// "high".
	const TCHAR* Profiles[] = {TEXT("baseline"), TEXT("main"), TEXT("high")};
	OutArguments = {TEXT("-c:v"),    TEXT("libx264"),    TEXT("-pix_fmt"),
	                TEXT("yuv420p"), TEXT("-profile:v"), Profiles[FMath::Clamp(int32(EncodingProfile), 0, 2)]};
	// The same clamped factor feeds both -qp and -crf: 10 becomes 16 and 60 becomes 51.
	const int32 Crf = FMath::Clamp(ConstantRateFactor, 16, 51);
	switch (EncodingRateControl)
	{
	case EMoviePipelineMP4EncodeRateControlMode::ConstantQP:
		OutArguments.Append({TEXT("-qp"), FString::FromInt(Crf)});
		break;
	case EMoviePipelineMP4EncodeRateControlMode::Quality:
		OutArguments.Append({TEXT("-crf"), FString::FromInt(Crf)});
		break;
	// The max rate is never below the average, and the buffer is twice the max rate. Average 8
	// with max 16 gives "-b:v 8192k -maxrate 16384k -bufsize 32768k". Average 8 with max 4 uses 8
	// for both the max rate and the buffer base.
	case EMoviePipelineMP4EncodeRateControlMode::VariableBitRate_Constrained:
		OutArguments.Append({TEXT("-b:v"), Kilobits(AverageBitrateInMbps), TEXT("-maxrate"),
		                     Kilobits(FMath::Max(MaxBitrateInMbps, AverageBitrateInMbps)), TEXT("-bufsize"),
		                     Kilobits(2.0f * FMath::Max(MaxBitrateInMbps, AverageBitrateInMbps))});
		break;
	// The min rate, max rate and buffer all equal the average, so 8 Mbps gives "8192k" four times.
	case EMoviePipelineMP4EncodeRateControlMode::ConstantBitRate:
		OutArguments.Append({TEXT("-b:v"), Kilobits(AverageBitrateInMbps), TEXT("-minrate"),
		                     Kilobits(AverageBitrateInMbps), TEXT("-maxrate"), Kilobits(AverageBitrateInMbps),
		                     TEXT("-bufsize"), Kilobits(AverageBitrateInMbps)});
		break;
	// VariableBitRate, the field's default, and any unlisted value set only the average bitrate.
	default:
		OutArguments.Append({TEXT("-b:v"), Kilobits(AverageBitrateInMbps)});
		break;
	}
	// Moves the MP4 index to the front of the file, so playback can start before the whole file is
	// read.
	OutArguments.Append({TEXT("-movflags"), TEXT("+faststart")});
	return true;
}

namespace
{
	// Fields registered with this pair are editable and visible to Blueprints.
	constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;

	void RegisterMP4Encoder(FHostPackageBuilder& Package)
	{
		using EMode = EMoviePipelineMP4EncodeRateControlMode;
		// Each enum value is registered under its C++ name.
		Package.Enum<EMode>(TEXT("EMoviePipelineMP4EncodeRateControlMode"))
		    .Value(TEXT("ConstantQP"), EMode::ConstantQP)
		    .Value(TEXT("Quality"), EMode::Quality)
		    .Value(TEXT("VariableBitRate_Constrained"), EMode::VariableBitRate_Constrained)
		    .Value(TEXT("VariableBitRate"), EMode::VariableBitRate)
		    .Value(TEXT("ConstantBitRate"), EMode::ConstantBitRate);
		Package.Enum<EMoviePipelineMP4EncodeProfile>(TEXT("EMoviePipelineMP4EncodeProfile"))
		    .Value(TEXT("Baseline"), EMoviePipelineMP4EncodeProfile::Baseline)
		    .Value(TEXT("Main"), EMoviePipelineMP4EncodeProfile::Main)
		    .Value(TEXT("High"), EMoviePipelineMP4EncodeProfile::High);
		using FOutput = UMoviePipelineMP4EncoderOutput;
		// Registers the six encoder fields under their C++ names, all editable.
		Package.Class<FOutput>(TEXT("MoviePipelineMP4EncoderOutput"))
		    .Property(TEXT("EncodingRateControl"), &FOutput::EncodingRateControl, Edit)
		    .Property(TEXT("AverageBitrateInMbps"), &FOutput::AverageBitrateInMbps, Edit)
		    .Property(TEXT("MaxBitrateInMbps"), &FOutput::MaxBitrateInMbps, Edit)
		    .Property(TEXT("ConstantRateFactor"), &FOutput::ConstantRateFactor, Edit)
		    .Property(TEXT("EncodingProfile"), &FOutput::EncodingProfile, Edit)
		    .Property(TEXT("bIncludeAudio"), &FOutput::bIncludeAudio, Edit);
	}

	// Ties "/Script/MovieRenderPipelineMP4Encoder" to the registration callback above.
	FHostTypeRegistration GRegisterMP4Encoder(TEXT("/Script/MovieRenderPipelineMP4Encoder"), &RegisterMP4Encoder);
} // namespace
