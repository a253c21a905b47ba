/*
 * Binds the companion library at run time and wraps its C exports for the rest of the plug-in. The
 * first call of any wrapper runs LoadOnce through std::call_once, which fills the process-wide
 * GBinding with export addresses; after that the binding is only read. Four exports (last error,
 * GLB normalisation, tiling, content hash) are required: if any is missing, the library is
 * unloaded and reported unavailable. The rest are optional and checked before each use. Each
 * wrapper converts its text to UTF-8, gives the library a zero-filled buffer for text results, and
 * turns a non-zero return code into an error text through CallError.
 */
#include "Core/OstraLib.h"

#include "Core/OstraSecureRandom.h"

#include "HAL/PlatformProcess.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"

#include <cstring>
#include <mutex>

namespace
{
	// The library's C functions, as it exports them.
	using FLastErrorFn = const char* (*)();
	using FNormalizeGlbFn = int32 (*)(const char*, const char*, char*, size_t);
	using FTileAndEncodeFn = int32 (*)(const char*, int32, const char*, int32, const char*, char*, size_t);
	using FContentHashFn = int32 (*)(const char*, char*, size_t);
	using FUuidFn = int32 (*)(char*, size_t);
	using FNameHashFn = int32 (*)(const char*, uint32*);
	using FPlanFn = int32 (*)(const char*, const char*);
	using FFormFn = int32 (*)(const char*, const char*, const char*, const char*, char*, size_t);
	using FVersionFilesFn = int32 (*)(int32, const char*, const char*, const char*, const char*);
	using FEmbedsFn = int32 (*)(const char*, const char*, const char*);

	/** The process-wide binding: loaded at most once, never released. */
	struct FOstraLibBinding
	{
		// Set at the start of LoadOnce and kept across the reset that follows a missing required
		// export, so it records that the load ran even when it failed.
		bool bLoadAttempted = false;
		// True only after every required export resolved; wrappers read it through EnsureLoaded,
		// after call_once has finished the load.
		bool bAvailable = false;
		FLastErrorFn LastError = nullptr;
		FNormalizeGlbFn NormalizeGlb = nullptr;
		FTileAndEncodeFn TileAndEncode = nullptr;
		FContentHashFn ContentHash = nullptr;
		// From here down the exports are optional and stay null when the loaded build lacks them;
		// NewUuid tests Uuid directly, and the other wrappers test theirs through Ready.
		FUuidFn Uuid = nullptr;
		FNameHashFn HashName = nullptr;
		FPlanFn Plan = nullptr;
		FFormFn Form = nullptr;
		FVersionFilesFn VersionFiles = nullptr;
		FEmbedsFn Embeds = nullptr;
		// Same signature as HashName: a UTF-8 name in, a 32-bit value out through the pointer.
		FNameHashFn CryptomatteNode = nullptr;
	};

	// Written only inside LoadOnce, which call_once finishes before any reader returns from
	// EnsureLoaded; nothing writes to it afterwards.
	FOstraLibBinding GBinding;

	const TCHAR* NotAvailable = TEXT("ostra-lib is not available");

	// Resolves an export by name and casts it to the alias's signature without checking it, so
	// each alias above must match what the library exports; null when the name is absent.
	template <typename FnType> FnType Lookup(void* Handle, const TCHAR* Name)
	{
		return reinterpret_cast<FnType>(FPlatformProcess::GetDllExport(Handle, Name));
	}

	/** The one load of the process; runs once, whichever thread asks first. */
	void LoadOnce()
	{
		FOstraLibBinding& B = GBinding;
		// Set first so that even the early returns below leave a record that the one load was
		// tried.
		B.bLoadAttempted = true;

		const FString Path = FOstraLib::GetLibraryPath();
		// An empty path means the plug-in itself was not found; either case leaves bAvailable
		// false, and each wrapper then reports the library as unavailable.
		if (Path.IsEmpty() || !FPaths::FileExists(Path))
		{
			UE_LOG(LogTemp, Warning, TEXT("Ostra Lib: ostra.dll not found at '%s', falling back to the Unreal path"),
			       *Path);
			return;
		}
		void* Handle = FPlatformProcess::GetDllHandle(*Path);
		if (!Handle)
		{
			UE_LOG(LogTemp, Warning, TEXT("Ostra Lib: failed to load '%s', falling back to the Unreal path"), *Path);
			return;
		}

		B.LastError = Lookup<FLastErrorFn>(Handle, TEXT("ostra_last_error_message"));
		B.NormalizeGlb = Lookup<FNormalizeGlbFn>(Handle, TEXT("ostra_gltf_normalize_file"));
		B.TileAndEncode = Lookup<FTileAndEncodeFn>(Handle, TEXT("ostra_capture_tile_and_encode"));
		B.ContentHash = Lookup<FContentHashFn>(Handle, TEXT("ostra_content_hash_file"));
		// ContentHashFile, NormalizeGlb, TileAndEncode and CallError call these four without a
		// null test, so a build lacking any of them is not used at all.
		if (!B.LastError || !B.NormalizeGlb || !B.TileAndEncode || !B.ContentHash)
		{
			UE_LOG(LogTemp, Warning,
			       TEXT("Ostra Lib: '%s' is missing an expected export, falling back to the Unreal path"), *Path);
			// The handle is freed and the whole binding reset, so no address read from the
			// unloaded library is kept.
			FPlatformProcess::FreeDllHandle(Handle);
			const bool bAttempted = B.bLoadAttempted;
			B = FOstraLibBinding();
			B.bLoadAttempted = bAttempted;
			return;
		}

		// A null here only disables the matching wrapper, which then asks for an updated build.
		B.Uuid = Lookup<FUuidFn>(Handle, TEXT("ostra_uuid_v4"));
		B.HashName = Lookup<FNameHashFn>(Handle, TEXT("ostra_hash_name"));
		B.Plan = Lookup<FPlanFn>(Handle, TEXT("ostra_upload_plan_build_file"));
		B.Form = Lookup<FFormFn>(Handle, TEXT("ostra_upload_form_build_file"));
		B.VersionFiles = Lookup<FVersionFilesFn>(Handle, TEXT("ostra_version_files_build_file"));
		B.Embeds = Lookup<FEmbedsFn>(Handle, TEXT("ostra_embeds_build_file"));
		B.CryptomatteNode = Lookup<FNameHashFn>(Handle, TEXT("ostra_cryptomatte_node"));

		UE_LOG(LogTemp, Log, TEXT("Ostra Lib: loaded '%s'"), *Path);
		// Set last, after every address is stored, so a caller that sees true also finds the
		// addresses filled in.
		B.bAvailable = true;
	}

	std::once_flag GLoadFlag;

	/** Loads on first use; the cryptomatte pass calls in from worker threads, so the first use may race. */
	bool EnsureLoaded()
	{
		// call_once makes concurrent first callers wait until LoadOnce returns, so worker threads
		// racing on first use all see the finished binding.
		std::call_once(GLoadFlag, &LoadOnce);
		return GBinding.bAvailable;
	}

	/** The library's answer to a failed call, as the error text. */
	FString CallError(int32 Code)
	{
		// LastError is null only when no library was bound; a null message still yields the code
		// with an empty text.
		const char* Message = GBinding.LastError ? GBinding.LastError() : nullptr;
		return FString::Printf(TEXT("ostra-lib error %d: %s"), Code, Message ? UTF8_TO_TCHAR(Message) : TEXT(""));
	}

	/** The loaded library with this function, or false with the error text set. */
	template <typename FnType>
	bool Ready(FnType FOstraLibBinding::*Function, const TCHAR* MissingMessage, FString& OutError)
	{
		// The address is read only after the load: on the first call of the process it is still null before it.
		if (!EnsureLoaded())
		{
			OutError = NotAvailable;
			return false;
		}
		// The member pointer selects which optional export to test, e.g. &FOstraLibBinding::Plan
		// for UploadPlanBuildFile.
		if (!(GBinding.*Function))
		{
			OutError = MissingMessage;
			return false;
		}
		return true;
	}

	/** The text the library left in a zero-filled buffer: UTF-8 up to the first NUL, never past
	 * the last byte even if the library left none. */
	FString BufferText(const char* Buffer, size_t Size)
	{
		// Scanning at most Size - 1 bytes keeps the last byte out of the text; e.g. a 65-byte
		// buffer yields at most 64 characters.
		const size_t Length = strnlen(Buffer, Size - 1);
		const FUTF8ToTCHAR Text(Buffer, static_cast<int32>(Length));
		return FString(Text.Length(), Text.Get());
	}

	/** UTF-8 of a text argument, or null for an empty text where the library takes "none". */
	struct FUtf8OrNull
	{
		// The conversion runs even for empty text; bNull only decides whether Get hands it out.
		// The object must outlive the library call, so callers keep it on the stack across the
		// call.
		explicit FUtf8OrNull(const FString& Text) : Converted(*Text), bNull(Text.IsEmpty()) {}
		const char* Get() const { return bNull ? nullptr : Converted.Get(); }

	private:
		FTCHARToUTF8 Converted;
		bool bNull;
	};
} // namespace

bool FOstraLib::IsAvailable()
{
	// Triggers the load if no other wrapper has done so yet.
	return EnsureLoaded();
}

FString FOstraLib::GetLibraryPath()
{
	// Null when the plug-in manager does not know the plug-in; GetLibraryPath then returns empty,
	// and LoadOnce treats that like a missing file.
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
	if (!Plugin.IsValid())
	{
		return FString();
	}
#if PLATFORM_WINDOWS
	// Windows looks for the DLL; every other platform uses the Linux shared-object path below.
	return FPaths::Combine(Plugin->GetBaseDir(), TEXT("Binaries/ThirdParty/ostra/Win64/ostra.dll"));
#else
	return FPaths::Combine(Plugin->GetBaseDir(), TEXT("Binaries/ThirdParty/ostra/Linux/libostra.so"));
#endif
}

bool FOstraLib::ContentHashFile(const FString& Path, FString& OutHash, FString& OutError)
{
	if (!EnsureLoaded())
	{
		OutError = NotAvailable;
		return false;
	}
	// 65 bytes: 64 hex digits plus a terminating NUL.
	char Buffer[65];
	std::memset(Buffer, 0, sizeof(Buffer));
	// The UTF-8 temporary lives until the end of this statement, which covers the call.
	const int32 Code = GBinding.ContentHash(TCHAR_TO_UTF8(*Path), Buffer, sizeof(Buffer));
	if (Code != 0)
	{
		OutError = CallError(Code);
		return false;
	}
	OutHash = BufferText(Buffer, sizeof(Buffer));
	return true;
}

bool FOstraLib::NormalizeGlb(const FString& InPath, const FString& OutPath, FString& OutHash, FString& OutError)
{
	if (!EnsureLoaded())
	{
		OutError = NotAvailable;
		return false;
	}
	char Buffer[65];
	std::memset(Buffer, 0, sizeof(Buffer));
	// The conversions are named locals so that their buffers outlive the call.
	const FTCHARToUTF8 In(*InPath);
	const FTCHARToUTF8 Out(*OutPath);
	const int32 Code = GBinding.NormalizeGlb(In.Get(), Out.Get(), Buffer, sizeof(Buffer));
	if (Code != 0)
	{
		OutError = CallError(Code);
		return false;
	}
	OutHash = BufferText(Buffer, sizeof(Buffer));
	return true;
}

bool FOstraLib::TileAndEncode(const FString& InputPath, EOstraLibColorSource ColorSource, const FString& OutputDir,
                              EOstraLibTileFormat TileFormat, const FString& KtxToolPath, FString& OutTileHash,
                              FString& OutError)
{
	if (!EnsureLoaded())
	{
		OutError = NotAvailable;
		return false;
	}
	char Buffer[65];
	std::memset(Buffer, 0, sizeof(Buffer));
	const FTCHARToUTF8 Input(*InputPath);
	const FTCHARToUTF8 Output(*OutputDir);
	// An empty tool path reaches the library as null.
	const FUtf8OrNull Tool(KtxToolPath);
	// Enums go over as their int32 values, e.g. EquirectRender as 2 and Ktx2 as 2.
	const int32 Code = GBinding.TileAndEncode(Input.Get(), static_cast<int32>(ColorSource), Output.Get(),
	                                          static_cast<int32>(TileFormat), Tool.Get(), Buffer, sizeof(Buffer));
	if (Code != 0)
	{
		OutError = CallError(Code);
		return false;
	}
	OutTileHash = BufferText(Buffer, sizeof(Buffer));
	return true;
}

bool FOstraLib::HashName(const FString& Name, uint32& OutHash, FString& OutError)
{
	// Uses Ready rather than EnsureLoaded because this export is optional.
	if (!Ready(&FOstraLibBinding::HashName, TEXT("this ostra.dll build has no ostra_hash_name, update it"), OutError))
	{
		return false;
	}
	const int32 Code = GBinding.HashName(TCHAR_TO_UTF8(*Name), &OutHash);
	if (Code != 0)
	{
		OutError = CallError(Code);
		return false;
	}
	return true;
}

bool FOstraLib::CryptomatteNode(const FString& Name, uint32& OutNode, FString& OutError)
{
	if (!Ready(&FOstraLibBinding::CryptomatteNode,
	           TEXT("this ostra.dll build has no ostra_cryptomatte_node, update it"), OutError))
	{
		return false;
	}
	// Reached from worker threads: after call_once the binding is only read, and each call makes
	// its own UTF-8 conversion.
	const int32 Code = GBinding.CryptomatteNode(TCHAR_TO_UTF8(*Name), &OutNode);
	if (Code != 0)
	{
		OutError = CallError(Code);
		return false;
	}
	return true;
}

bool FOstraLib::UploadPlanBuildFile(const FString& VersionDir, const FString& PlanPath, FString& OutError)
{
	if (!Ready(&FOstraLibBinding::Plan, TEXT("this ostra.dll build has no ostra_upload_plan_build_file, update it"),
	           OutError))
	{
		return false;
	}
	const FTCHARToUTF8 Dir(*VersionDir);
	const FTCHARToUTF8 Plan(*PlanPath);
	const int32 Code = GBinding.Plan(Dir.Get(), Plan.Get());
	if (Code != 0)
	{
		OutError = CallError(Code);
		return false;
	}
	return true;
}

bool FOstraLib::UploadFormBuildFile(const FString& Grant, const FString& FileName, const FString& FilePath,
                                    const FString& BodyPath, FString& OutContentType, FString& OutError)
{
	if (!Ready(&FOstraLibBinding::Form, TEXT("this ostra.dll build has no ostra_upload_form_build_file, update it"),
	           OutError))
	{
		return false;
	}
	// 128 bytes for the returned Content-Type, so at most 127 characters reach OutContentType.
	char Buffer[128];
	std::memset(Buffer, 0, sizeof(Buffer));
	const FTCHARToUTF8 GrantText(*Grant);
	const FTCHARToUTF8 Name(*FileName);
	const FTCHARToUTF8 File(*FilePath);
	const FTCHARToUTF8 Body(*BodyPath);
	const int32 Code = GBinding.Form(GrantText.Get(), Name.Get(), File.Get(), Body.Get(), Buffer, sizeof(Buffer));
	if (Code != 0)
	{
		OutError = CallError(Code);
		return false;
	}
	OutContentType = BufferText(Buffer, sizeof(Buffer));
	return true;
}

bool FOstraLib::VersionFilesBuildFile(EOstraLibVersionKind Kind, const FString& File, const FString& Thumbnail,
                                      const FString& Hash, const FString& OutPath, FString& OutError)
{
	if (!Ready(&FOstraLibBinding::VersionFiles,
	           TEXT("this ostra.dll build has no ostra_version_files_build_file, update it"), OutError))
	{
		return false;
	}
	const FTCHARToUTF8 FileText(*File);
	// An empty thumbnail or hash reaches the library as null.
	const FUtf8OrNull ThumbnailText(Thumbnail);
	const FUtf8OrNull HashText(Hash);
	const FTCHARToUTF8 Out(*OutPath);
	const int32 Code =
	    GBinding.VersionFiles(static_cast<int32>(Kind), FileText.Get(), ThumbnailText.Get(), HashText.Get(), Out.Get());
	if (Code != 0)
	{
		OutError = CallError(Code);
		return false;
	}
	return true;
}

bool FOstraLib::EmbedsBuildFile(const FString& SceneGraphPath, const FString& TagsPath, const FString& OutPath,
                                FString& OutError)
{
	if (!Ready(&FOstraLibBinding::Embeds, TEXT("this ostra.dll build has no ostra_embeds_build_file, update it"),
	           OutError))
	{
		return false;
	}
	const FTCHARToUTF8 Graph(*SceneGraphPath);
	const FTCHARToUTF8 Tags(*TagsPath);
	const FTCHARToUTF8 Out(*OutPath);
	const int32 Code = GBinding.Embeds(Graph.Get(), Tags.Get(), Out.Get());
	if (Code != 0)
	{
		OutError = CallError(Code);
		return false;
	}
	return true;
}

FString FOstraLib::NewUuid()
{
	// Falls through to local generation when the library is not loaded, the build lacks the
	// export, or the call fails.
	if (EnsureLoaded() && GBinding.Uuid)
	{
		// 37 bytes: the 36 characters of a hyphenated UUID plus a NUL.
		char Buffer[37];
		std::memset(Buffer, 0, sizeof(Buffer));
		const int32 Code = GBinding.Uuid(Buffer, sizeof(Buffer));
		if (Code == 0)
		{
			return BufferText(Buffer, sizeof(Buffer));
		}
		UE_LOG(LogTemp, Warning, TEXT("Ostra Lib: %s, falling back to the Unreal UUID"), *CallError(Code));
	}

	// Anything other than 16 bytes back is treated as the secure source failing.
	TArray<uint8> Bytes = FOstraSecureRandom::Bytes(16);
	if (Bytes.Num() != 16)
	{
		// Without secure random numbers a new GUID still gives a unique id.
		const FGuid Guid = FGuid::NewGuid();
		// Each 32-bit word is split low byte first, giving exactly 16 bytes; e.g. 0x11223344 adds
		// 0x44, 0x33, 0x22, 0x11.
		const uint32 Words[4] = {Guid.A, Guid.B, Guid.C, Guid.D};
		Bytes.Empty();
		for (const uint32 Word : Words)
		{
			for (int32 Shift = 0; Shift < 32; Shift += 8)
			{
				Bytes.Add(static_cast<uint8>(Word >> Shift));
			}
		}
	}
	return FormatUuidV4(MoveTemp(Bytes));
}

FString FOstraLib::FormatUuidV4(TArray<uint8> Bytes)
{
	// The caller must supply exactly 16 bytes.
	check(Bytes.Num() == 16);
	// The top nibble of byte 6 becomes 4, the version; e.g. 0xAB becomes 0x4B.
	Bytes[6] = static_cast<uint8>((Bytes[6] & 0x0F) | 0x40);
	// The top two bits of byte 8 become binary 10, the variant; e.g. 0xFF becomes 0xBF.
	Bytes[8] = static_cast<uint8>((Bytes[8] & 0x3F) | 0x80);
	static const TCHAR Digits[] = TEXT("0123456789abcdef");
	FString Out;
	for (int32 i = 0; i < 16; ++i)
	{
		// Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, 36 characters in all.
		if (i == 4 || i == 6 || i == 8 || i == 10)
		{
			Out.AppendChar(TEXT('-'));
		}
		// High nibble first, then low, as lowercase hex.
		Out.AppendChar(Digits[Bytes[i] >> 4]);
		Out.AppendChar(Digits[Bytes[i] & 15]);
	}
	return Out;
}
