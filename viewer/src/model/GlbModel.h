#pragma once

#include "math/Mat4.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ostra::viewer
{
	/** A decoded RGBA8 image of the GLB (empty when it could not be decoded). */
	struct GlbImage
	{
		int width = 0;
		int height = 0;
		std::vector<uint8_t> rgba;
	};

	/** One drawable primitive, validated and ready for upload. */
	struct GlbPrimitive
	{
		std::vector<float> vertices; // position 3, normal 3, uv 2 per vertex
		std::vector<uint32_t> indices;
		Float3 baseColor{0.7f, 0.7f, 0.7f};
		Mat4 model = Mat4::Identity();
		int image = -1; // index into GlbModel::images when textured
	};

	/** A GLB file reduced to what the model view draws. */
	struct GlbModel
	{
		std::vector<GlbPrimitive> primitives;
		std::vector<GlbImage> images;
		float normalisingScale = 1.0f;
		float normalisingOffset = 0.0f;
	};

	/**
	 * Reads a binary glTF. Every accessor, buffer view, stride and index is checked against the buffers
	 * before it is read; primitives that fail the checks are skipped. Throws runtime_error on failure.
	 */
	GlbModel LoadGlb(const std::string& path);

	/** LoadGlb of a file's bytes already in memory; path only names the file in messages. */
	GlbModel LoadGlbBytes(const std::vector<unsigned char>& bytes, const std::string& path);
} // namespace ostra::viewer
