/* The Ostra companion library: content hashing, UUIDs, GLB normalisation, panorama tiling and
 * encoding, the request bodies of the version upload, and Cryptomatte node ids.
 *
 * Every text argument is NUL-terminated UTF-8. Every function but ostra_last_error_message
 * returns 0 on success or one of the OSTRA_E_* codes; the text of the latest failure on the
 * calling thread is then available from ostra_last_error_message. Output buffers always hold a
 * NUL-terminated text on success and are never written past their given size. */

#ifndef OSTRA_H
#define OSTRA_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#if defined(_WIN32)
#define OSTRA_API __declspec(dllexport)
#else
#define OSTRA_API __attribute__((visibility("default")))
#endif

/* Failure codes. */
#define OSTRA_E_ARGUMENT 1 /* a null or empty argument, or an unknown enumeration value */
#define OSTRA_E_BUFFER 2   /* an output buffer smaller than the result needs */
#define OSTRA_E_IO 3       /* a file or folder could not be read, written or created */
#define OSTRA_E_FORMAT 4   /* an input file or document is not in the expected form */
#define OSTRA_E_TOOL 5     /* the KTX tool could not be run or reported a failure */
#define OSTRA_E_INTERNAL 6 /* an encoder or the random generator failed */

/* Tile formats of ostra_capture_tile_and_encode. */
#define OSTRA_TILE_JPEG 0
#define OSTRA_TILE_EXR 1
#define OSTRA_TILE_KTX2 2

/* Colour source of ostra_capture_tile_and_encode: the linear equirectangular EXR render. */
#define OSTRA_SOURCE_EQUIRECT_EXR 2

/* Version kinds of ostra_version_files_build_file. */
#define OSTRA_VERSION_IMAGE 0
#define OSTRA_VERSION_VIDEO 1
#define OSTRA_VERSION_MODEL 2
#define OSTRA_VERSION_ENVIRONMENT 3

	/* The latest failure on this thread, or null when there was none. Valid until the next call
	 * of this library on the same thread. */
	OSTRA_API const char* ostra_last_error_message(void);

	/* Normalises a GLB (canonical JSON chunk, padded chunks, unknown chunks dropped) and writes it
	 * to out_path; out_hash (at least 65 bytes) receives the SHA-256 of the written file. */
	OSTRA_API int ostra_gltf_normalize_file(const char* in_path, const char* out_path, char* out_hash, size_t out_size);

	/* Cuts the equirectangular EXR at in_path (width = 2 x height, width divisible by 8) into the
	 * 8 x 4 grid of square tiles, written to out_dir/<tile size>/<hash>_<column>_<row>.<ext> (row 0
	 * is the bottom band), plus <hash>_preview.jpg and <hash>_node.jpg in out_dir. The tile hash
	 * (the SHA-256 of the input file) goes to out_hash (at least 65 bytes). KTX2 tiles are made
	 * by running the KTX tool at ktx_tool_path, which is required for that format only. */
	OSTRA_API int ostra_capture_tile_and_encode(const char* in_path, int colour_source, const char* out_dir,
	                                            int tile_format, const char* ktx_tool_path, char* out_hash,
	                                            size_t out_size);

	/* SHA-256 of the file's bytes as 64 lowercase hex digits (out_hash: at least 65 bytes). */
	OSTRA_API int ostra_content_hash_file(const char* path, char* out_hash, size_t out_size);

	/* A random version 4 UUID, lowercase 8-4-4-4-12 (out_uuid: at least 37 bytes). */
	OSTRA_API int ostra_uuid_v4(char* out_uuid, size_t out_size);

	/* MurmurHash3 x86 32-bit of the name's bytes, seed 0. */
	OSTRA_API int ostra_hash_name(const char* name, uint32_t* out_hash);

	/* Writes the upload plan of a version folder: {"files": [{"name", "size"}...], "total_bytes"},
	 * names relative to the folder with "/" separators, sorted; links and special files are left
	 * out. */
	OSTRA_API int ostra_upload_plan_build_file(const char* version_dir, const char* plan_path);

	/* Writes the multipart/form-data body that posts file_path as file_name with the form fields
	 * of the upload grant (JSON text with an object "fields"; "${filename}" in a field value stands
	 * for file_name). out_content_type (at least 128 bytes) receives the Content-Type value. */
	OSTRA_API int ostra_upload_form_build_file(const char* grant_json, const char* file_name, const char* file_path,
	                                           const char* body_path, char* out_content_type, size_t out_size);

	/* Writes the body of the request that completes a version: {"files": {"kind", "file",
	 * "thumbnail", "hash"}}, with "manifest" too for an environment, whose main file is its manifest.
	 * thumbnail and hash may be null and are then written as null. */
	OSTRA_API int ostra_version_files_build_file(int kind, const char* file_name, const char* thumbnail,
	                                             const char* hash, const char* out_path);

	/* Writes the body of the embeds request from the scene graph and the embed tag document:
	 * {"embeds": [{"node", "name", "version_id"}...]} for every tag whose node is in the graph. */
	OSTRA_API int ostra_embeds_build_file(const char* scene_graph_path, const char* tags_path, const char* out_path);

	/* The Cryptomatte object id of the name: its ostra_hash_name value with bit 23 flipped when
	 * bits 23 to 30 are all zero or all one. Safe to call from several threads at once. */
	OSTRA_API int ostra_cryptomatte_node(const char* name, uint32_t* out_node);

#ifdef __cplusplus
}
#endif

#endif
