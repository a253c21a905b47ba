// The library's C functions. Test builds leave some out or make every call fail, so that the
// plug-in's handling of older, partial or broken builds can be exercised:
//   OSTRA_OMIT_OPTIONAL     no optional function (a build that predates them)
//   OSTRA_OMIT_CONTENT_HASH no ostra_content_hash_file (a damaged build)
//   OSTRA_OMIT_EMBEDS       no ostra_embeds_build_file
//   OSTRA_ALWAYS_FAIL       every call fails and leaves no failure text

#include "ostra.h"

#include "OstraFiles.h"
#include "OstraGlb.h"
#include "OstraNameHash.h"
#include "OstraStatus.h"
#include "OstraTiler.h"
#include "OstraUploadDocs.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#if defined(OSTRA_OMIT_OPTIONAL)
// OSTRA_OMIT_OPTIONAL wins when it is defined together with OSTRA_OMIT_EMBEDS, and it removes the
// embeds call as well.
#define OSTRA_WITH_OPTIONAL 0
#define OSTRA_WITH_EMBEDS 0
#elif defined(OSTRA_OMIT_EMBEDS)
#define OSTRA_WITH_OPTIONAL 1
#define OSTRA_WITH_EMBEDS 0
#else
#define OSTRA_WITH_OPTIONAL 1
#define OSTRA_WITH_EMBEDS 1
#endif

#if defined(OSTRA_ALWAYS_FAIL)
// Each call body starts with this, before any argument check: in the always-fail build a call
// returns OSTRA_E_INTERNAL without looking at its arguments or writing its outputs.
#define OSTRA_BEGIN_CALL() return OSTRA_E_INTERNAL
#else
#define OSTRA_BEGIN_CALL() ostra::ClearError()
#endif

namespace
{
	// Null and empty strings both count as absent, so a path of "" is refused.
	bool Given(const char* Text)
	{
		return Text && *Text;
	}

	// Gives whatever Fail returns for OSTRA_E_ARGUMENT, with text such as "no GLB path was given".
	int Missing(const char* What)
	{
		return ostra::Fail(OSTRA_E_ARGUMENT, std::string("no ") + What + " was given");
	}

	/** Runs one call's body; no exception may cross the C boundary into the caller, which would abort it. */
	template <typename FBody> int Guarded(FBody&& Body) noexcept
	{
		// bad_alloc, the json exceptions and filesystem_error all derive from std::exception, so
		// their handlers must come before the general one or they would never be reached.
		try
		{
			return Body();
		}
		catch (const std::bad_alloc&)
		{
			return ostra::Fail(OSTRA_E_INTERNAL, "out of memory");
		}
		catch (const nlohmann::json::exception& E)
		{
			return ostra::Fail(OSTRA_E_FORMAT, std::string("a document is not in the expected form: ") + E.what());
		}
		catch (const std::filesystem::filesystem_error& E)
		{
			return ostra::Fail(OSTRA_E_IO, E.what());
		}
		catch (const std::exception& E)
		{
			return ostra::Fail(OSTRA_E_INTERNAL, std::string("unexpected failure: ") + E.what());
		}
		catch (...)
		{
			return ostra::Fail(OSTRA_E_INTERNAL, "unexpected failure");
		}
	}

	// Hashes the bytes up to the terminating NUL with seed 0; an empty name is accepted and hashed
	// as zero bytes. A null OutHash is also reported as a missing name.
	int HashName(const char* Name, uint32_t* OutHash, bool bCryptomatte)
	{
		if (!Name || !OutHash)
		{
			return Missing("name");
		}
		const uint32_t Hash = ostra::Murmur3_32(Name, std::strlen(Name), 0);
		*OutHash = bCryptomatte ? ostra::CryptomatteFromHash(Hash) : Hash;
		return 0;
	}
} // namespace

extern "C"
{
	OSTRA_API const char* ostra_last_error_message(void)
	{
#if defined(OSTRA_ALWAYS_FAIL)
		// No failure text in this build, matching calls that fail without setting one.
		return nullptr;
#else
		return ostra::LastError();
#endif
	}

	OSTRA_API int ostra_gltf_normalize_file(const char* in_path, const char* out_path, char* out_hash, size_t out_size)
	{
		return Guarded(
		    [&]
		    {
			    OSTRA_BEGIN_CALL();
			    if (!Given(in_path) || !Given(out_path))
			    {
				    return Missing("GLB path");
			    }
			    std::string Hash;
			    // A non-zero result from the normaliser is passed to the caller unchanged; the
			    // hash buffer is only looked at once the output has been written.
			    if (const int Rc = ostra::NormalizeGlb(in_path, out_path, Hash))
			    {
				    return Rc;
			    }
			    return ostra::CopyOut(Hash, out_hash, out_size);
		    });
	}

	OSTRA_API int ostra_capture_tile_and_encode(const char* in_path, int colour_source, const char* out_dir,
	                                            int tile_format, const char* ktx_tool_path, char* out_hash,
	                                            size_t out_size)
	{
		return Guarded(
		    [&]
		    {
			    OSTRA_BEGIN_CALL();
			    if (!Given(in_path) || !Given(out_dir))
			    {
				    return Missing("input image or output folder");
			    }
			    // Only the equirectangular EXR source is accepted; any other value fails before
			    // the input is touched.
			    if (colour_source != OSTRA_SOURCE_EQUIRECT_EXR)
			    {
				    return ostra::Fail(OSTRA_E_ARGUMENT, "unsupported colour source " + std::to_string(colour_source));
			    }
			    // Any format outside the range from OSTRA_TILE_JPEG to OSTRA_TILE_KTX2 is refused.
			    if (tile_format < OSTRA_TILE_JPEG || tile_format > OSTRA_TILE_KTX2)
			    {
				    return ostra::Fail(OSTRA_E_ARGUMENT, "unknown tile format " + std::to_string(tile_format));
			    }
			    // The buffer is checked before tiling so that a short one fails without doing any
			    // of the work.
			    if (!out_hash || out_size < 65)
			    {
				    return ostra::Fail(OSTRA_E_BUFFER, "the hash buffer must hold 65 bytes");
			    }
			    ostra::TileRequest Request;
			    Request.InputPath = in_path;
			    Request.OutputDir = out_dir;
			    Request.TileFormat = tile_format;
			    // A null tool path is passed on as an empty string.
			    Request.KtxToolPath = ktx_tool_path ? ktx_tool_path : "";
			    std::string Hash;
			    if (const int Rc = ostra::TileAndEncode(Request, Hash))
			    {
				    return Rc;
			    }
			    return ostra::CopyOut(Hash, out_hash, out_size);
		    });
	}

#if !defined(OSTRA_OMIT_CONTENT_HASH)
	OSTRA_API int ostra_content_hash_file(const char* path, char* out_hash, size_t out_size)
	{
		return Guarded(
		    [&]
		    {
			    OSTRA_BEGIN_CALL();
			    if (!Given(path))
			    {
				    return Missing("file path");
			    }
			    // 65 bytes hold the 64 hex digits of a 32-byte SHA-256 digest plus a terminating
			    // byte; this is checked before the file is read.
			    if (!out_hash || out_size < 65)
			    {
				    return ostra::Fail(OSTRA_E_BUFFER, "the hash buffer must hold 65 bytes");
			    }
			    std::string Hash;
			    std::string Error;
			    if (!ostra::Sha256File(path, Hash, Error))
			    {
				    return ostra::Fail(OSTRA_E_IO, Error);
			    }
			    return ostra::CopyOut(Hash, out_hash, out_size);
		    });
	}
#endif

#if OSTRA_WITH_OPTIONAL
	OSTRA_API int ostra_uuid_v4(char* out_uuid, size_t out_size)
	{
		return Guarded(
		    [&]
		    {
			    OSTRA_BEGIN_CALL();
			    uint8_t B[16];
			    if (RAND_bytes(B, sizeof(B)) != 1)
			    {
				    return ostra::Fail(OSTRA_E_INTERNAL, "the random number generator failed");
			    }
			    // Sets the version nibble to 4: 0xA7 becomes 0x47.
			    B[6] = static_cast<uint8_t>((B[6] & 0x0F) | 0x40);
			    // Sets the top two bits to 10 for the standard variant: 0xFF becomes 0xBF.
			    B[8] = static_cast<uint8_t>((B[8] & 0x3F) | 0x80);
			    const std::string Hex = ostra::ToHex(B, sizeof(B));
			    // The 32 hex digits are split 8-4-4-4-12, giving 36 characters.
			    const std::string Text = Hex.substr(0, 8) + "-" + Hex.substr(8, 4) + "-" + Hex.substr(12, 4) + "-" +
			                             Hex.substr(16, 4) + "-" + Hex.substr(20, 12);
			    return ostra::CopyOut(Text, out_uuid, out_size);
		    });
	}

	OSTRA_API int ostra_hash_name(const char* name, uint32_t* out_hash)
	{
		return Guarded(
		    [&]
		    {
			    OSTRA_BEGIN_CALL();
			    return HashName(name, out_hash, false);
		    });
	}

	OSTRA_API int ostra_upload_plan_build_file(const char* version_dir, const char* plan_path)
	{
		return Guarded(
		    [&]
		    {
			    OSTRA_BEGIN_CALL();
			    if (!Given(version_dir) || !Given(plan_path))
			    {
				    return Missing("version folder or plan path");
			    }
			    return ostra::BuildUploadPlan(version_dir, plan_path);
		    });
	}

	OSTRA_API int ostra_upload_form_build_file(const char* grant_json, const char* file_name, const char* file_path,
	                                           const char* body_path, char* out_content_type, size_t out_size)
	{
		return Guarded(
		    [&]
		    {
			    OSTRA_BEGIN_CALL();
			    // The grant and file name only need to be non-null, so empty strings pass, unlike
			    // the two paths.
			    if (!grant_json || !file_name || !Given(file_path) || !Given(body_path))
			    {
				    return Missing("grant, file name, file path or body path");
			    }
			    // 128 bytes is the smallest Content-Type buffer accepted, checked before the form
			    // body is built.
			    if (!out_content_type || out_size < 128)
			    {
				    return ostra::Fail(OSTRA_E_BUFFER, "the Content-Type buffer must hold 128 bytes");
			    }
			    std::string ContentType;
			    if (const int Rc = ostra::BuildUploadForm(grant_json, file_name, file_path, body_path, ContentType))
			    {
				    return Rc;
			    }
			    return ostra::CopyOut(ContentType, out_content_type, out_size);
		    });
	}

	OSTRA_API int ostra_version_files_build_file(int kind, const char* file_name, const char* thumbnail,
	                                             const char* hash, const char* out_path)
	{
		return Guarded(
		    [&]
		    {
			    OSTRA_BEGIN_CALL();
			    // Only the output path is checked here; kind, file name, thumbnail and hash are
			    // passed on as given, null included.
			    if (!Given(out_path))
			    {
				    return Missing("output path");
			    }
			    return ostra::BuildVersionFiles(kind, file_name, thumbnail, hash, out_path);
		    });
	}
#endif

#if OSTRA_WITH_EMBEDS
	OSTRA_API int ostra_embeds_build_file(const char* scene_graph_path, const char* tags_path, const char* out_path)
	{
		return Guarded(
		    [&]
		    {
			    OSTRA_BEGIN_CALL();
			    if (!Given(scene_graph_path) || !Given(tags_path) || !Given(out_path))
			    {
				    return Missing("scene graph, tags or output path");
			    }
			    return ostra::BuildEmbeds(scene_graph_path, tags_path, out_path);
		    });
	}
#endif

#if OSTRA_WITH_OPTIONAL
	OSTRA_API int ostra_cryptomatte_node(const char* name, uint32_t* out_node)
	{
		return Guarded(
		    [&]
		    {
			    OSTRA_BEGIN_CALL();
			    // The same Murmur3 hash as ostra_hash_name, then passed through
			    // CryptomatteFromHash.
			    return HashName(name, out_node, true);
		    });
	}
#endif
}
