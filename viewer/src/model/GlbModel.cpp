#include "model/GlbModel.h"

#include "model/GlbModelInternal.h"

#include <stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace ostra::viewer
{
	namespace
	{
		bool DecodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
		                 const unsigned char* bytes, int size, void*)
		{
			int w = 0;
			int h = 0;
			int channels = 0;
			stbi_uc* pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
			if (!pixels)
			{
				if (err)
				{
					*err += "Could not decode embedded GLB image " + std::to_string(index) + "\n";
				}
				return true; // a broken image only costs its texture
			}
			image->width = w;
			image->height = h;
			image->component = 4;
			image->bits = 8;
			image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
			image->image.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
			stbi_image_free(pixels);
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
		std::ifstream in(path, std::ios::binary);
		const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
		if (!in.is_open() || bytes.empty() || bytes.size() > std::numeric_limits<unsigned int>::max())
		{
			throw std::runtime_error("Could not read/parse GLB: " + path);
		}
		tinygltf::TinyGLTF loader;
		loader.SetImageLoader(&DecodeImage, nullptr);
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
		for (const tinygltf::Image& image : model.images)
		{
			GlbImage decoded;
			const size_t expected = static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4;
			if (image.component == 4 && image.bits == 8 && !image.image.empty() && image.image.size() == expected)
			{
				decoded.width = image.width;
				decoded.height = image.height;
				decoded.rgba = image.image;
			}
			out.images.push_back(std::move(decoded));
		}

		for (const glb::Instance& instance : glb::SceneInstances(model))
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
		glb::ComputeNormalisingFrame(model, out);
		return out;
	}
} // namespace ostra::viewer
