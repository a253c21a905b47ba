// How much of each kind of input file the library reads into memory, and the largest panorama it decodes.

#pragma once

#include <cstdint>

namespace ostra
{
	/** The most bytes of one kind of file that are read whole, and what an error calls such a file. */
	struct FileCap
	{
		uint64_t MaxBytes;
		const char* Kind;
	};

	/** The largest panorama the plug-in renders (its 8K setting), and so the largest it asks the tiler to cut. */
	constexpr int64_t MaxPanoramaWidth = 8192;
	constexpr int64_t MaxPanoramaHeight = 4096;
	constexpr uint64_t MaxPanoramaPixels = uint64_t(MaxPanoramaWidth) * uint64_t(MaxPanoramaHeight);

	/** What the EXR library may allocate for a panorama before decoding it: four channels (the render writes R,
	 * G, B and A) of the largest panorama, each read as 32 bits, and 1 MiB for the cost the EXR check counts
	 * for each allocation. */
	constexpr uint64_t MaxPanoramaDecodedBytes = MaxPanoramaPixels * 4 * 4 + (uint64_t(1) << 20);

	/** A panorama EXR: a chunk that does not shrink is stored as it is, so the chunks of any panorama that may
	 * be decoded hold at most the bytes it decodes to. 1 MiB more holds the header and, even at a row a chunk,
	 * each chunk's offset and header (16 bytes a row: 64 KiB). */
	constexpr FileCap PanoramaExrFile = {MaxPanoramaPixels * 4 * 4 + (uint64_t(1) << 20), "a panorama EXR"};

	/** A GLB to normalise: the viewer opens no model file larger than 1 GiB, so a larger one is of no use to
	 * publish (and the format's own 32-bit length stops short of 4 GiB). */
	constexpr FileCap GlbFile = {uint64_t(1) << 30, "a GLB model"};

	/** The scene graph and the embed tag document of an upload: the graph lists the level objects a panorama
	 * shows, a hundred or so bytes each, so 64 MiB holds over half a million of them; the tag document, a line
	 * per linked model, is far smaller. */
	constexpr FileCap UploadDocFile = {uint64_t(64) << 20, "an upload document"};
} // namespace ostra
