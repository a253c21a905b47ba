#include "model/GlbModel.h"

#include "app/ViewerErrors.h"
#include "image/CappedImage.h"
#include "io/WholeFile.h"
#include "model/GlbModelInternal.h"

#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace ostra::viewer
{
	namespace
	{
		constexpr int kMaxJsonDepth = 128;
		// Far above any model the viewer is meant to show, and below what the loader can index.
		constexpr uintmax_t kMaxModelFileBytes = uintmax_t(1) << 30;
		// All embedded images together: a file of many large pictures must not exhaust memory.
		constexpr size_t kMaxEmbeddedPixels = size_t(1) << 26;
		constexpr size_t kMaxDrawnVertices = size_t(1) << 25;

		bool DecodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
		                 const unsigned char* bytes, int size, void* userData)
		{
			size_t& pixelBudget = *static_cast<size_t*>(userData);
			std::string reason;
			DecodedPixels decoded =
			    DecodeCappedImage(bytes, size < 0 ? 0 : static_cast<size_t>(size), 4, kMaxEmbeddedImageSide, reason);
			const size_t pixels = static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height);
			if (!decoded.pixels || pixels > pixelBudget)
			{
				if (err)
				{
					*err += "Could not decode embedded GLB image " + std::to_string(index) + "\n";
				}
				return true; // a broken image only costs its texture
			}
			pixelBudget -= pixels;
			image->width = decoded.width;
			image->height = decoded.height;
			image->component = 4;
			image->bits = 8;
			image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
			image->image.assign(decoded.pixels.get(), decoded.pixels.get() + pixels * 4);
			return true;
		}

		/** The JSON chunk of GLB bytes, or an empty range when the header does not hold one. */
		std::string_view JsonChunk(const std::vector<unsigned char>& bytes)
		{
			if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0 ||
			    std::memcmp(&bytes[16], "JSON", 4) != 0)
			{
				return {};
			}
			uint32_t length = 0;
			std::memcpy(&length, &bytes[12], 4);
			const size_t available = bytes.size() - 20;
			return {reinterpret_cast<const char*>(&bytes[20]), std::min<size_t>(length, available)};
		}

		/**
		 * True unless the JSON declares a buffer whose byteLength is a number below 1. A glTF buffer holds at least one
		 * byte, and the loader stops the whole process on an empty buffer beside a binary chunk instead of failing.
		 */
		bool BufferLengthsValid(std::string_view text)
		{
			const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
			if (document.is_discarded() || !document.is_object())
			{
				return true; // the loader reports malformed JSON itself
			}
			const auto buffers = document.find("buffers");
			if (buffers == document.end() || !buffers->is_array())
			{
				return true;
			}
			for (const nlohmann::json& buffer : *buffers)
			{
				if (!buffer.is_object())
				{
					continue;
				}
				const auto length = buffer.find("byteLength");
				if (length != buffer.end() && length->is_number() && !(length->get<double>() >= 1.0))
				{
					return false;
				}
			}
			return true;
		}

		/** True when no array or object nests deeper than maxDepth; brackets inside strings do not count. */
		bool JsonDepthWithin(std::string_view text, int maxDepth)
		{
			int depth = 0;
			bool inString = false;
			bool escaped = false;
			for (const char c : text)
			{
				if (inString)
				{
					if (escaped)
					{
						escaped = false;
					}
					else if (c == '\\')
					{
						escaped = true;
					}
					else if (c == '"')
					{
						inString = false;
					}
				}
				else if (c == '"')
				{
					inString = true;
				}
				else if (c == '[' || c == '{')
				{
					if (++depth > maxDepth)
					{
						return false;
					}
				}
				else if ((c == ']' || c == '}') && depth > 0)
				{
					--depth;
				}
			}
			return true;
		}

		bool NoFileExists(const std::string&, void*)
		{
			return false;
		}
		std::string KeepPath(const std::string& path, void*)
		{
			return path;
		}
		bool NoFileRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*)
		{
			if (err)
			{
				*err += "External file not allowed in a GLB: " + path + "\n";
			}
			return false;
		}
		bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*)
		{
			return false;
		}

	} // namespace

	GlbModel LoadGlb(const std::string& path)
	{
		std::vector<unsigned char> bytes;
		try
		{
			bytes = ReadWholeFile(path, kMaxModelFileBytes);
		}
		catch (const common::FileTooLargeError& e)
		{
			throw std::runtime_error("Could not read/parse GLB: " + std::string(e.what()));
		}
		catch (const std::runtime_error&)
		{
			throw std::runtime_error("Could not read/parse GLB: " + path);
		}
		return LoadGlbBytes(bytes, path);
	}

	GlbModel LoadGlbBytes(const std::vector<unsigned char>& bytes, const std::string& path)
	{
		if (bytes.empty() || bytes.size() > std::numeric_limits<unsigned int>::max())
		{
			throw std::runtime_error("Could not read/parse GLB: " + path);
		}
		// The loader's JSON reading recurses once per level: check the nesting before it runs.
		if (!JsonDepthWithin(JsonChunk(bytes), kMaxJsonDepth))
		{
			throw std::runtime_error("Could not read/parse GLB: its JSON nests deeper than " +
			                         std::to_string(kMaxJsonDepth) + " levels");
		}
		if (!BufferLengthsValid(JsonChunk(bytes)))
		{
			throw std::runtime_error("Could not read/parse GLB: a buffer's byteLength is below 1");
		}
		tinygltf::TinyGLTF loader;
		size_t pixelBudget = kMaxEmbeddedPixels;
		loader.SetImageLoader(&DecodeImage, &pixelBudget);
		// The model must be self-contained: buffer or image URIs may not make the viewer read other files.
		loader.SetFsCallbacks({&NoFileExists, &KeepPath, &NoFileRead, &NoFileWrite, nullptr});
		tinygltf::Model model;
		std::string err;
		std::string warn;
		if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size())))
		{
			throw std::runtime_error("Could not read/parse GLB: " + (err.empty() ? path : err));
		}

		GlbModel out;
		for (tinygltf::Image& image : model.images)
		{
			GlbImage decoded;
			const size_t expected = static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4;
			if (image.component == 4 && image.bits == 8 && !image.image.empty() && image.image.size() == expected)
			{
				decoded.width = image.width;
				decoded.height = image.height;
				decoded.rgba = std::move(image.image);
			}
			out.images.push_back(std::move(decoded));
		}

		const std::vector<glb::Instance> instances = glb::SceneInstances(model);
		size_t vertexCount = 0;
		for (const glb::Instance& instance : instances)
		{
			for (const tinygltf::Primitive& p : model.meshes[instance.mesh].primitives)
			{
				if (glb::FindAttribute(p, "POSITION") < 0 || glb::FindAttribute(p, "NORMAL") < 0 || p.indices < 0)
				{
					continue;
				}
				try
				{
					GlbPrimitive built = glb::BuildPrimitive(model, p, instance.world);
					// Each instance holds its own copy of the mesh: bound what all of them may take.
					vertexCount += built.vertices.size() / 8;
					if (vertexCount > kMaxDrawnVertices)
					{
						throw std::logic_error("Could not read/parse GLB: its instances hold more than " +
						                       std::to_string(kMaxDrawnVertices) + " vertices");
					}
					if (built.image >= 0 && out.images[built.image].rgba.empty())
					{
						built.image = -1;
					}
					out.primitives.push_back(std::move(built));
				}
				catch (const std::logic_error& e)
				{
					throw std::runtime_error(e.what());
				}
				catch (const std::runtime_error& e)
				{
					std::cerr << "[ostra_viewer] Skipping a GLB primitive: " << e.what() << std::endl;
				}
			}
		}
		if (out.primitives.empty())
		{
			throw std::runtime_error("GLB has no primitive this viewer can draw (needs POSITION, NORMAL and indices)");
		}
		glb::ComputeNormalisingFrame(model, instances, out);
		return out;
	}
} // namespace ostra::viewer
