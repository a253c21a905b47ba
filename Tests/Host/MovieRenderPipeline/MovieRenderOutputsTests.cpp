// What the outputs write: image files read back (JPEG as ".jpeg", PNG, EXR, multi-layer EXR checked by
// OpenEXR's exrheader) and video files checked by ffprobe (codec, size, rate, frame count, bitrate).

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Host/HostMoviePipelineFrame.h"
#include "Host/HostMoviePipelineImageWriter.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "MoviePipelineAppleProResOutput.h"
#include "MoviePipelineMP4EncoderOutput.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
	FString TestFolder(const TCHAR* Name)
	{
		// Dividing by an empty FString appends a trailing slash, so callers can build file paths
		// by plain concatenation.
		const FString Folder =
		    FPaths::Combine(FString(OSTRA_BINARY_DIR), TEXT("MovieRenderOutputTests"), Name) / FString();
		// Any tree left by an earlier run is deleted without requiring it to exist, so checks see
		// only what this run writes.
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
		IFileManager::Get().MakeDirectory(*Folder, true);
		return Folder;
	}

	/** A layer whose left half is red and right half blue, with one HDR pixel at the top left. */
	FHostMoviePipelineLayer MakeLayer(const FString& Name, int32 Width, int32 Height)
	{
		FHostMoviePipelineLayer Layer;
		Layer.LayerName = Name;
		Layer.PassName = TEXT("Deferred");
		Layer.Width = Width;
		Layer.Height = Height;
		// Pixels are added row by row, so the pixel at X, Y sits at index Y * Width + X.
		for (int32 Y = 0; Y < Height; ++Y)
		{
			for (int32 X = 0; X < Width; ++X)
			{
				// Columns below Width / 2 are red: with a width of 8, columns 0 to 3 are red and
				// columns 4 to 7 are blue.
				Layer.Pixels.Add(X < Width / 2 ? FLinearColor(1.0f, 0.0f, 0.0f, 1.0f)
				                               : FLinearColor(0.0f, 0.0f, 1.0f, 1.0f));
			}
		}
		// Pixel (0, 0) gets values above 1 so the tests can tell whether a format keeps the HDR
		// range.
		Layer.Pixels[0] = FLinearColor(4.0f, 2.0f, 0.5f, 1.0f);
		return Layer;
	}

	bool Decode(const FString& Path, FImage& OutImage)
	{
		TArray<uint8> Bytes;
		IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
		// Returns false if the file cannot be read or if the image wrapper cannot decode its
		// bytes.
		return FFileHelper::LoadFileToArray(Bytes, *Path) &&
		       Module.DecompressImage(Bytes.GetData(), Bytes.Num(), OutImage);
	}

	FString RunTool(const TCHAR* Program, const FString& Params)
	{
		int32 Code = -1;
		FString Out;
		FString Err;
		// These checks use EXPECT rather than ASSERT, because gtest's fatal assertions only
		// compile in functions returning void; after a failure, whatever output was captured is
		// still returned.
		EXPECT_TRUE(FPlatformProcess::ExecProcess(Program, *Params, &Code, &Out, &Err));
		EXPECT_EQ(Code, 0) << *Err;
		return Out;
	}
} // namespace

TEST(MovieRenderImageOutputs, EachFormatReadsBackWithItsPixels)
{
	const FString Folder = TestFolder(TEXT("Images"));
	const FHostMoviePipelineLayer Layer = MakeLayer(TEXT("Beauty"), 8, 4);
	// bHdr picks the check: EXR is read back as unclamped float, while the 8-bit formats are
	// compared as sRGB bytes.
	const struct
	{
		EHostMoviePipelineImageFormat Format;
		const TCHAR* Name;
		bool bHdr;
	} Cases[] = {
	    {EHostMoviePipelineImageFormat::Jpeg, TEXT("frame.jpeg"), false},
	    {EHostMoviePipelineImageFormat::Png, TEXT("frame.png"), false},
	    {EHostMoviePipelineImageFormat::Exr, TEXT("frame.exr"), true},
	};
	for (const auto& Case : Cases)
	{
		FString Error;
		const FString Path = Folder + Case.Name;
		ASSERT_TRUE(FHostMoviePipelineImageWriter::WriteLayer(Layer, Case.Format, Path, Error)) << *Error;
		FImage Image;
		ASSERT_TRUE(Decode(Path, Image)) << Case.Name;
		EXPECT_EQ(Image.SizeX, 8);
		EXPECT_EQ(Image.SizeY, 4);
		if (Case.bHdr)
		{
			// Linear values above 1 survive in EXR.
			const FLinearColor First = Image.AsRGBA32F()[0];
			// Pixel 0 is the HDR pixel, and its red value of 4 survives in EXR.
			EXPECT_NEAR(First.R, 4.0f, 0.01f);
			// Index 7 is row 0, column 7, which lies in the blue half.
			EXPECT_NEAR(Image.AsRGBA32F()[7].B, 1.0f, 0.01f);
		}
		else
		{
			// The 8-bit formats are converted to sRGB BGRA8 so that both are checked in the same
			// byte layout.
			Image.ChangeFormat(ERawImageFormat::BGRA8, EGammaSpace::sRGB);
			// Index 8 + 1 is row 1, column 1 (red half), and 8 + 6 is row 1, column 6 (blue half);
			// both lie away from the HDR pixel at index 0.
			const FColor Left = Image.AsBGRA8()[8 + 1];
			const FColor Right = Image.AsBGRA8()[8 + 6];
			// The checks use thresholds rather than exact values to leave room for JPEG's lossy
			// coding.
			EXPECT_GT(Left.R, 240) << Case.Name;
			EXPECT_LT(Left.B, 20) << Case.Name;
			EXPECT_GT(Right.B, 240) << Case.Name;
		}
	}
}

TEST(MovieRenderImageOutputs, MultiLayerExrHoldsEveryLayerForExrReaders)
{
	const FString Folder = TestFolder(TEXT("MultiLayer"));
	const FString Path = Folder + TEXT("frame.exr");
	FString Error;
	ASSERT_TRUE(FHostMoviePipelineImageWriter::WriteMultiLayerExr(
	    {MakeLayer(TEXT("Beauty"), 6, 2), MakeLayer(TEXT("Sky"), 6, 2)}, Path, Error))
	    << *Error;
	// The path is quoted so that a build directory containing spaces still reaches exrheader as
	// one argument.
	const FString Header = RunTool(TEXT("/usr/bin/exrheader"), TEXT("\"") + Path + TEXT("\""));
	// The first layer's channels appear under bare names, and the second layer's are prefixed with
	// its layer and pass names, Sky.Deferred.
	for (const TCHAR* Channel : {TEXT("R,"), TEXT("G,"), TEXT("B,"), TEXT("A,"), TEXT("Sky.Deferred.R,")})
	{
		EXPECT_TRUE(Header.Contains(Channel)) << *FString(Channel) << "\n" << *Header;
	}
	// Plain readers still find the first layer's colour.
	FImage Image;
	ASSERT_TRUE(Decode(Path, Image));
	EXPECT_NEAR(Image.AsRGBA32F()[0].R, 4.0f, 0.01f);

	// Layers of different sizes, 6x2 and 4x2, cannot share one file, so the write fails.
	EXPECT_FALSE(FHostMoviePipelineImageWriter::WriteMultiLayerExr(
	    {MakeLayer(TEXT("A"), 6, 2), MakeLayer(TEXT("B"), 4, 2)}, Folder + TEXT("mixed.exr"), Error));
}

namespace
{
	// Rate keeps ffprobe's fraction text, such as 25/1, rather than a number; fields missing from
	// the output keep their defaults.
	struct FProbe
	{
		FString Codec;
		int32 Width = 0;
		int32 Height = 0;
		FString Rate;
		int32 Frames = 0;
	};

	FProbe Probe(const FString& Path)
	{
		// -count_frames makes ffprobe decode the stream so that nb_read_frames holds a counted
		// value, and default=nw=1 prints plain key=value lines.
		const FString Out =
		    RunTool(TEXT("/usr/bin/ffprobe"),
		            TEXT("-v error -select_streams v:0 -count_frames -show_entries ")
		                    TEXT("stream=codec_name,width,height,r_frame_rate,nb_read_frames -of default=nw=1 \"") +
		                Path + TEXT("\""));
		FProbe Result;
		TArray<FString> Lines;
		Out.ParseIntoArrayLines(Lines);
		for (const FString& Line : Lines)
		{
			FString Key, Value;
			// Each line is split at its first equals sign, and lines without one are skipped.
			if (Line.Split(TEXT("="), &Key, &Value))
			{
				if (Key == TEXT("codec_name"))
					Result.Codec = Value;
				if (Key == TEXT("width"))
					Result.Width = FCString::Atoi(*Value);
				if (Key == TEXT("height"))
					Result.Height = FCString::Atoi(*Value);
				if (Key == TEXT("r_frame_rate"))
					Result.Rate = Value;
				if (Key == TEXT("nb_read_frames"))
					Result.Frames = FCString::Atoi(*Value);
			}
		}
		return Result;
	}

	/** Streams Count frames of Size through Output as a job at 25 fps would; returns the file. */
	FString EncodeClip(UMoviePipelineVideoOutputBase* Output, const FString& Folder, FIntPoint Size, int32 Count,
	                   FString& OutError)
	{
		TArray<FString> Written;
		FHostMoviePipelineJobContext Context;
		Context.OutputDirectory = Folder;
		// With the sequence_name token set to Lobby, the file is named Lobby_clip plus the
		// output's extension.
		Context.FileNameFormat = TEXT("{sequence_name}_clip");
		Context.Tokens.Add(TEXT("sequence_name"), TEXT("Lobby"));
		Context.Resolution = Size;
		Context.FrameRateNumerator = 25;
		Context.NumFrames = Count;
		Context.WrittenFiles = &Written;
		if (!Output->BeginJob(Context, OutError))
		{
			return FString();
		}
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FHostMoviePipelineFrame Frame;
			Frame.FrameIndex = Index;
			Frame.Layers.Add(MakeLayer(TEXT("FinalImage"), Size.X, Size.Y));
			if (!Output->WriteFrame(Context, Frame, OutError))
			{
				// EndJob is still called, with false, after a failed frame, so every BeginJob is
				// paired with an EndJob.
				Output->EndJob(Context, false, OutError);
				return FString();
			}
		}
		// Success requires exactly one written file; any other count returns an empty string.
		if (!Output->EndJob(Context, true, OutError) || Written.Num() != 1)
		{
			return FString();
		}
		return Written[0];
	}
} // namespace

TEST(MovieRenderVideoOutputs, H264AndProResClipsCarryTheirFrames)
{
	const FString Folder = TestFolder(TEXT("Videos"));
	UMoviePipelineMP4EncoderOutput* Mp4 = NewObject<UMoviePipelineMP4EncoderOutput>(GetTransientPackage());
	UMoviePipelineAppleProResOutput* ProRes = NewObject<UMoviePipelineAppleProResOutput>(GetTransientPackage());
	const struct
	{
		UMoviePipelineVideoOutputBase* Output;
		const TCHAR* File;
		const TCHAR* Codec;
	} Cases[] = {
	    {Mp4, TEXT("Lobby_clip.mp4"), TEXT("h264")},
	    {ProRes, TEXT("Lobby_clip.mov"), TEXT("prores")},
	};
	for (const auto& Case : Cases)
	{
		FString Error;
		const FString Path = EncodeClip(Case.Output, Folder, FIntPoint(32, 16), 5, Error);
		// An empty path from EncodeClip fails this check, and the error text is printed with it.
		ASSERT_EQ(Path, Folder + Case.File) << *Error;
		const FProbe Probe = ::Probe(Path);
		EXPECT_EQ(Probe.Codec, Case.Codec);
		EXPECT_EQ(Probe.Width, 32);
		EXPECT_EQ(Probe.Height, 16);
		EXPECT_EQ(Probe.Rate, TEXT("25/1"));
		EXPECT_EQ(Probe.Frames, 5);
	}
}

TEST(MovieRenderVideoOutputs, TheBitrateReachesTheEncoder)
{
	const FString Folder = TestFolder(TEXT("Bitrate"));
	UMoviePipelineMP4EncoderOutput* Mp4 = NewObject<UMoviePipelineMP4EncoderOutput>(GetTransientPackage());
	// 3.0 Mbps should appear in the stream as bitrate=3072, which is 3 × 1024.
	Mp4->AverageBitrateInMbps = 3.0f;
	FString Error;
	const FString Path = EncodeClip(Mp4, Folder, FIntPoint(32, 16), 3, Error);
	ASSERT_FALSE(Path.IsEmpty()) << *Error;
	// The encoder writes the settings it ran with into the stream.
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Path));
	// The raw file bytes are searched as text for the settings string the encoder embeds.
	const std::string Text(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
	EXPECT_NE(Text.find("bitrate=3072"), std::string::npos);
}

TEST(MovieRenderVideoOutputs, SizesTheCodecCannotHoldFailWithAMessage)
{
	const FString Folder = TestFolder(TEXT("OddSize"));
	UMoviePipelineMP4EncoderOutput* Mp4 = NewObject<UMoviePipelineMP4EncoderOutput>(GetTransientPackage());
	FString Error;
	// The width 33 is odd, so no clip comes back and the error names the job's size.
	EXPECT_TRUE(EncodeClip(Mp4, Folder, FIntPoint(33, 16), 2, Error).IsEmpty());
	EXPECT_EQ(Error, TEXT("H.264 needs an even width and height; the job renders 33x16."));
}
