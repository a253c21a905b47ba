// ASTC 4 x 4 HDR compression of a linear RGB image through astcenc, a band of rows at a time.

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct astcenc_context;

/** Compresses RGBA float or half-float images (alpha ignored) into ASTC 4 x 4 blocks with the HDR colour profile and
 * the medium search preset, on up to eight threads, no more than the CPUs it may use. */
class FAstcHdrEncoder
{
public:
	FAstcHdrEncoder();
	~FAstcHdrEncoder();
	FAstcHdrEncoder(const FAstcHdrEncoder&) = delete;
	FAstcHdrEncoder& operator=(const FAstcHdrEncoder&) = delete;

	/** Sets up the encoder's tables (tens of milliseconds: worth doing while the input loads). */
	bool Init(std::string& Error);

	/** Bytes of blocks of a Width x Height image: ceil(W/4) x ceil(H/4) blocks of 16 bytes. */
	static size_t BlockBytes(int Width, int Height);

	/** Compresses Rgba (rows from the top) into Out (BlockBytes long), in bands of block rows from the
	 * top. After each band, OnBand gets the count of bytes at the start of Out that are final. */
	bool Encode(const std::vector<float>& Rgba, int Width, int Height, uint8_t* Out,
	            const std::function<void(size_t)>& OnBand, std::string& Error);

	/** The same on Width x Height x 4 floats held elsewhere. */
	bool Encode(const float* Rgba, int Width, int Height, uint8_t* Out, const std::function<void(size_t)>& OnBand,
	            std::string& Error);

	/** The same on Width x Height x 4 half floats (their raw bits): the same blocks as of their float values. */
	bool Encode(const uint16_t* Rgba, int Width, int Height, uint8_t* Out, const std::function<void(size_t)>& OnBand,
	            std::string& Error);

private:
	bool EncodeBands(const void* Rgba, bool bHalf, int Width, int Height, uint8_t* Out,
	                 const std::function<void(size_t)>& OnBand, std::string& Error);

	astcenc_context* Context = nullptr;
	unsigned Threads = 1;
};

/** Compresses a whole image at once (see FAstcHdrEncoder::Encode). */
bool EncodeAstcHdr4x4(const std::vector<float>& Rgba, int Width, int Height, std::vector<uint8_t>& Out,
                      std::string& Error);
