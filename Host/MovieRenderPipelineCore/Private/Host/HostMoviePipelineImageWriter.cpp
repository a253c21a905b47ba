// Image files of rendered layers.

#include "Host/HostMoviePipelineImageWriter.h"

#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Math/Float16.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"

#include <tinyexr.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	uint8 LinearToSrgb8(float Value)
	{
		const float Clamped = FMath::Clamp(Value, 0.0f, 1.0f);
		const float Encoded =
		    Clamped <= 0.0031308f ? Clamped * 12.92f : 1.055f * FMath::Pow(Clamped, 1.0f / 2.4f) - 0.055f;
		return uint8(FMath::Clamp(int32(Encoded * 255.0f + 0.5f), 0, 255));
	}

	bool CheckLayer(const FHostMoviePipelineLayer& Layer, FString& OutError)
	{
		if (Layer.Width <= 0 || Layer.Height <= 0 || Layer.Pixels.Num() != int64(Layer.Width) * Layer.Height)
		{
			OutError = FString::Printf(TEXT("The layer '%s' has no picture to write."), *Layer.LayerName);
			return false;
		}
		return true;
	}

	bool SaveBytes(const TArray64<uint8>& Bytes, const FString& Path, FString& OutError)
	{
		if (Bytes.Num() == 0 || !FFileHelper::SaveArrayToFile(Bytes, *Path))
		{
			OutError = FString::Printf(TEXT("Could not write '%s'."), *Path);
			return false;
		}
		return true;
	}
} // namespace

void FHostMoviePipelineImageWriter::ToSrgb8(const FHostMoviePipelineLayer& Layer, TArray<uint8>& OutRgb)
{
	OutRgb.SetNumUninitialized(Layer.Pixels.Num() * 3);
	for (int32 Index = 0; Index < Layer.Pixels.Num(); ++Index)
	{
		const FLinearColor& Pixel = Layer.Pixels[Index];
		OutRgb[Index * 3 + 0] = LinearToSrgb8(Pixel.R);
		OutRgb[Index * 3 + 1] = LinearToSrgb8(Pixel.G);
		OutRgb[Index * 3 + 2] = LinearToSrgb8(Pixel.B);
	}
}

bool FHostMoviePipelineImageWriter::WriteLayer(const FHostMoviePipelineLayer& Layer,
                                               EHostMoviePipelineImageFormat Format, const FString& Path,
                                               FString& OutError)
{
	if (!CheckLayer(Layer, OutError))
	{
		return false;
	}
	IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
	if (Format == EHostMoviePipelineImageFormat::Exr)
	{
		TArray<FFloat16Color> Half;
		Half.SetNumUninitialized(Layer.Pixels.Num());
		for (int32 Index = 0; Index < Layer.Pixels.Num(); ++Index)
		{
			Half[Index] = FFloat16Color(Layer.Pixels[Index]);
		}
		TSharedPtr<IImageWrapper> Wrapper = Module.CreateImageWrapper(EImageFormat::EXR);
		if (!Wrapper || !Wrapper->SetRaw(Half.GetData(), int64(Half.Num()) * sizeof(FFloat16Color), Layer.Width,
		                                 Layer.Height, ERGBFormat::RGBAF, 16))
		{
			OutError = FString::Printf(TEXT("Could not encode '%s'."), *Path);
			return false;
		}
		return SaveBytes(Wrapper->GetCompressed(), Path, OutError);
	}
	TArray<FColor> Bgra;
	Bgra.SetNumUninitialized(Layer.Pixels.Num());
	for (int32 Index = 0; Index < Layer.Pixels.Num(); ++Index)
	{
		const FLinearColor& Pixel = Layer.Pixels[Index];
		Bgra[Index] = FColor(LinearToSrgb8(Pixel.R), LinearToSrgb8(Pixel.G), LinearToSrgb8(Pixel.B), 255);
	}
	const bool bJpeg = Format == EHostMoviePipelineImageFormat::Jpeg;
	TSharedPtr<IImageWrapper> Wrapper = Module.CreateImageWrapper(bJpeg ? EImageFormat::JPEG : EImageFormat::PNG);
	if (!Wrapper || !Wrapper->SetRaw(Bgra.GetData(), int64(Bgra.Num()) * sizeof(FColor), Layer.Width, Layer.Height,
	                                 ERGBFormat::BGRA, 8))
	{
		OutError = FString::Printf(TEXT("Could not encode '%s'."), *Path);
		return false;
	}
	return SaveBytes(Wrapper->GetCompressed(bJpeg ? 90 : 0), Path, OutError);
}

bool FHostMoviePipelineImageWriter::WriteMultiLayerExr(const TArray<FHostMoviePipelineLayer>& Layers,
                                                       const FString& Path, FString& OutError)
{
	if (Layers.Num() == 0)
	{
		OutError = FString::Printf(TEXT("No layer to write to '%s'."), *Path);
		return false;
	}
	for (const FHostMoviePipelineLayer& Layer : Layers)
	{
		if (!CheckLayer(Layer, OutError))
		{
			return false;
		}
		if (Layer.Width != Layers[0].Width || Layer.Height != Layers[0].Height)
		{
			OutError = FString::Printf(TEXT("The layers written to '%s' differ in size."), *Path);
			return false;
		}
	}
	const int32 Width = Layers[0].Width;
	const int32 Height = Layers[0].Height;
	// One plane per channel; the first layer's channels carry no prefix so that plain readers find its colour.
	struct FPlane
	{
		std::string Name;
		std::vector<float> Values;
	};
	std::vector<FPlane> Planes;
	for (int32 LayerIndex = 0; LayerIndex < Layers.Num(); ++LayerIndex)
	{
		const FHostMoviePipelineLayer& Layer = Layers[LayerIndex];
		std::string Prefix;
		if (LayerIndex > 0)
		{
			Prefix = TCHAR_TO_UTF8(*HostMoviePipelineSafeToken(Layer.LayerName + TEXT(".") + Layer.PassName));
			Prefix += ".";
		}
		const char* Names[4] = {"R", "G", "B", "A"};
		for (int32 Channel = 0; Channel < 4; ++Channel)
		{
			FPlane Plane;
			Plane.Name = Prefix + Names[Channel];
			Plane.Values.resize(size_t(Width) * Height);
			for (int64 Index = 0; Index < int64(Width) * Height; ++Index)
			{
				const FLinearColor& Pixel = Layer.Pixels[Index];
				Plane.Values[Index] = Channel == 0   ? Pixel.R
				                      : Channel == 1 ? Pixel.G
				                      : Channel == 2 ? Pixel.B
				                                     : Pixel.A;
			}
			Planes.push_back(std::move(Plane));
		}
	}
	// Readers expect the channel list sorted by name.
	std::sort(Planes.begin(), Planes.end(), [](const FPlane& A, const FPlane& B) { return A.Name < B.Name; });

	EXRHeader Header;
	InitEXRHeader(&Header);
	EXRImage Image;
	InitEXRImage(&Image);
	std::vector<EXRChannelInfo> Channels(Planes.size());
	std::vector<int> PixelTypes(Planes.size(), TINYEXR_PIXELTYPE_FLOAT);
	std::vector<int> StoredTypes(Planes.size(), TINYEXR_PIXELTYPE_HALF);
	std::vector<unsigned char*> Pointers(Planes.size());
	for (size_t Index = 0; Index < Planes.size(); ++Index)
	{
		memset(&Channels[Index], 0, sizeof(EXRChannelInfo));
		strncpy(Channels[Index].name, Planes[Index].Name.c_str(), 255);
		Pointers[Index] = reinterpret_cast<unsigned char*>(Planes[Index].Values.data());
	}
	Image.num_channels = int(Planes.size());
	Image.images = Pointers.data();
	Image.width = Width;
	Image.height = Height;
	Header.num_channels = int(Planes.size());
	Header.channels = Channels.data();
	Header.pixel_types = PixelTypes.data();
	Header.requested_pixel_types = StoredTypes.data();
	Header.compression_type = TINYEXR_COMPRESSIONTYPE_ZIP;
	unsigned char* Memory = nullptr;
	const char* Err = nullptr;
	const size_t Size = SaveEXRImageToMemory(&Image, &Header, &Memory, &Err);
	if (Size == 0 || !Memory)
	{
		OutError = FString::Printf(TEXT("Could not encode '%s': %s"), *Path, Err ? UTF8_TO_TCHAR(Err) : TEXT(""));
		if (Err)
		{
			FreeEXRErrorMessage(Err);
		}
		return false;
	}
	const bool bSaved = FFileHelper::SaveArrayToFile(MakeArrayView(Memory, int32(Size)), *Path);
	free(Memory);
	if (!bSaved)
	{
		OutError = FString::Printf(TEXT("Could not write '%s'."), *Path);
	}
	return bSaved;
}
