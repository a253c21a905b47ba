// The cryptomatte files: an uncompressed single-part scan-line EXR with the id and coverage of each pixel
// and the id-to-name manifest in its header, and the same manifest as "manifest.json".

#include "Capture/Rendering/OstraRenderManager.h"

#include "Core/OstraLog.h"
#include "HAL/UnrealMemory.h"
#include "Misc/FileHelper.h"
#include "Misc/SecureHash.h"

namespace
{
	/** Little-endian appends to the file buffer. */
	struct FExrBuffer
	{
		TArray64<uint8>& Bytes;

		void Raw(const void* Data, int64 Count)
		{
			const int64 At = Bytes.AddUninitialized(Count);
			FMemory::Memcpy(Bytes.GetData() + At, Data, Count);
		}
		void Byte(uint8 Value) { Bytes.Add(Value); }
		void Int32(int32 Value)
		{
			const uint32 Bits = uint32(Value);
			const uint8 Out[4] = {uint8(Bits), uint8(Bits >> 8), uint8(Bits >> 16), uint8(Bits >> 24)};
			Raw(Out, 4);
		}
		void Float(float Value)
		{
			uint32 Bits;
			FMemory::Memcpy(&Bits, &Value, 4);
			Int32(int32(Bits));
		}
		/** ASCII with a terminating zero; any other character becomes "?". */
		void Name(const FString& Text)
		{
			for (const TCHAR C : Text)
			{
				Byte(C > 0 && C < 0x80 ? uint8(C) : uint8('?'));
			}
			Byte(0);
		}
		/** Name, type, size; the value follows. */
		void Attribute(const FString& AttributeName, const TCHAR* Type, int32 Size)
		{
			Name(AttributeName);
			Name(Type);
			Int32(Size);
		}
		void Box(int32 Width, int32 Height)
		{
			Int32(0);
			Int32(0);
			Int32(Width - 1);
			Int32(Height - 1);
		}
		void Utf8String(const FString& AttributeName, const FString& Value)
		{
			const FTCHARToUTF8 Utf8(*Value);
			Attribute(AttributeName, TEXT("string"), Utf8.Length());
			Raw(Utf8.Get(), Utf8.Length());
		}
	};

	void AppendJsonString(FString& Out, const FString& Text)
	{
		Out.AppendChar(TEXT('"'));
		for (const TCHAR C : Text)
		{
			switch (C)
			{
			case TEXT('"'):
				Out += TEXT("\\\"");
				break;
			case TEXT('\\'):
				Out += TEXT("\\\\");
				break;
			case TEXT('\n'):
				Out += TEXT("\\n");
				break;
			case TEXT('\r'):
				Out += TEXT("\\r");
				break;
			case TEXT('\t'):
				Out += TEXT("\\t");
				break;
			case TEXT('\b'):
				Out += TEXT("\\b");
				break;
			case TEXT('\f'):
				Out += TEXT("\\f");
				break;
			default:
				if (C < 0x20)
				{
					Out += FString::Printf(TEXT("\\u%04x"), int32(C));
				}
				else
				{
					Out.AppendChar(C);
				}
			}
		}
		Out.AppendChar(TEXT('"'));
	}
} // namespace

FString FOstraRenderManager::CryptomatteLayerKey()
{
	static const FString Key = []
	{
		static const char Layer[] = "CryptoObject";
		uint8 Digest[16] = {};
		FMD5 Md5;
		Md5.Update(reinterpret_cast<const uint8*>(Layer), sizeof(Layer) - 1);
		Md5.Final(Digest);
		return FString::Printf(TEXT("%02x%02x%02x%02x"), Digest[0], Digest[1], Digest[2], Digest[3]);
	}();
	return Key;
}

FString FOstraRenderManager::BuildCryptomatteManifestJson(const TMap<FString, FString>& Manifest)
{
	FString Out(TEXT("{"));
	bool bFirst = true;
	for (const TPair<FString, FString>& Entry : Manifest)
	{
		if (!bFirst)
		{
			Out.AppendChar(TEXT(','));
		}
		bFirst = false;
		AppendJsonString(Out, Entry.Key);
		Out.AppendChar(TEXT(':'));
		AppendJsonString(Out, Entry.Value);
	}
	Out.AppendChar(TEXT('}'));
	return Out;
}

TArray64<uint8> FOstraRenderManager::BuildCryptomatteExr(int32 Width, int32 Height, const TArray<float>& Ids,
                                                         const TArray<float>& Coverage,
                                                         const TMap<FString, FString>& Manifest)
{
	TArray64<uint8> Bytes;
	Bytes.Reserve(int64(Width) * Height * 16 + 8192);
	FExrBuffer Out{Bytes};
	const FString ManifestText = BuildCryptomatteManifestJson(Manifest);
	const FString Prefix = FString::Printf(TEXT("cryptomatte/%s/"), *CryptomatteLayerKey());

	Out.Raw("\x76\x2f\x31\x01", 4);
	Out.Int32(2);

	Out.Attribute(TEXT("channels"), TEXT("chlist"), 73);
	for (const TCHAR* Channel : {TEXT("A"), TEXT("B"), TEXT("G"), TEXT("R")})
	{
		Out.Name(Channel);
		Out.Int32(2); // 32-bit float
		Out.Raw("\0\0\0\0", 4);
		Out.Int32(1);
		Out.Int32(1);
	}
	Out.Byte(0);
	Out.Attribute(TEXT("compression"), TEXT("compression"), 1);
	Out.Byte(0);
	Out.Attribute(TEXT("dataWindow"), TEXT("box2i"), 16);
	Out.Box(Width, Height);
	Out.Attribute(TEXT("displayWindow"), TEXT("box2i"), 16);
	Out.Box(Width, Height);
	Out.Attribute(TEXT("lineOrder"), TEXT("lineOrder"), 1);
	Out.Byte(0);
	Out.Attribute(TEXT("pixelAspectRatio"), TEXT("float"), 4);
	Out.Float(1.0f);
	Out.Attribute(TEXT("screenWindowCenter"), TEXT("v2f"), 8);
	Out.Float(0.0f);
	Out.Float(0.0f);
	Out.Attribute(TEXT("screenWindowWidth"), TEXT("float"), 4);
	Out.Float(1.0f);
	Out.Utf8String(Prefix + TEXT("name"), TEXT("CryptoObject"));
	Out.Utf8String(Prefix + TEXT("hash"), TEXT("MurmurHash3_32"));
	Out.Utf8String(Prefix + TEXT("conversion"), TEXT("uint32_to_float32"));
	Out.Utf8String(Prefix + TEXT("manifest"), ManifestText);
	Out.Byte(0);

	const int64 TableAt = Bytes.Num();
	Bytes.AddZeroed(int64(Height) * 8);
	const auto ValueAt = [](const TArray<float>& Values, int64 Index)
	{ return Index >= 0 && Index < Values.Num() ? Values[Index] : 0.0f; };
	for (int32 Y = 0; Y < Height; ++Y)
	{
		const uint64 Offset = uint64(Bytes.Num());
		for (int32 Byte = 0; Byte < 8; ++Byte)
		{
			Bytes[TableAt + int64(Y) * 8 + Byte] = uint8(Offset >> (8 * Byte));
		}
		Out.Int32(Y);
		Out.Int32(Width * 16);
		Bytes.AddZeroed(int64(Width) * 8); // A and B
		const int64 Row = int64(Y) * Width;
		for (const TArray<float>* Values : {&Coverage, &Ids})
		{
			if (Row + Width <= Values->Num())
			{
				// Both platforms the plug-in runs on are little-endian: a whole row goes in as it is.
				Out.Raw(Values->GetData() + Row, int64(Width) * 4);
				continue;
			}
			for (int32 X = 0; X < Width; ++X)
			{
				Out.Float(ValueAt(*Values, Row + X));
			}
		}
	}
	return Bytes;
}

bool FOstraRenderManager::WriteCryptomatteExr(const FString& Path, int32 Width, int32 Height, const TArray<float>& Ids,
                                              const TArray<float>& Coverage, const TMap<FString, FString>& Manifest)
{
	const TArray64<uint8> Bytes = BuildCryptomatteExr(Width, Height, Ids, Coverage, Manifest);
	if (!FFileHelper::SaveArrayToFile(Bytes, *Path))
	{
		UE_LOG(LogOstraRender, Warning, TEXT("Ostra cryptomatte: EXR write failed '%s'"), *Path);
		return false;
	}
	return true;
}
