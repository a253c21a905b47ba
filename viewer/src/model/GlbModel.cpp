#include "model/GlbModel.h"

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
		constexpr int kMaxNodeDepth = 256;

		struct Instance
		{
			int mesh;
			Mat4 world;
		};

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

		Mat4 LocalMatrix(const tinygltf::Node& node)
		{
			if (node.matrix.size() == 16)
			{
				Mat4 m;
				for (int i = 0; i < 16; ++i)
				{
					m.m[i] = static_cast<float>(node.matrix[i]);
				}
				return m;
			}
			Mat4 t = Mat4::Identity();
			Mat4 r = Mat4::Identity();
			Mat4 s = Mat4::Identity();
			if (node.translation.size() == 3)
			{
				t = Mat4::Translation(float(node.translation[0]), float(node.translation[1]),
				                      float(node.translation[2]));
			}
			if (node.rotation.size() == 4)
			{
				r = Mat4::Rotation(float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]),
				                   float(node.rotation[3]));
			}
			if (node.scale.size() == 3)
			{
				s = Mat4::Scale(float(node.scale[0]), float(node.scale[1]), float(node.scale[2]));
			}
			return t * r * s;
		}

		// Depth-limited so that a file whose nodes form a cycle cannot recurse without end.
		void Walk(const tinygltf::Model& model, int nodeIndex, const Mat4& parent, int depth,
		          std::vector<Instance>& out)
		{
			if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model.nodes.size()) || depth > kMaxNodeDepth)
			{
				return;
			}
			const tinygltf::Node& node = model.nodes[nodeIndex];
			const Mat4 world = parent * LocalMatrix(node);
			if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size()))
			{
				out.push_back({node.mesh, world});
			}
			for (int child : node.children)
			{
				Walk(model, child, world, depth + 1, out);
			}
		}

		const tinygltf::Scene* DefaultScene(const tinygltf::Model& model)
		{
			const int index = std::max(model.defaultScene, 0);
			return index < static_cast<int>(model.scenes.size()) ? &model.scenes[index] : nullptr;
		}

		std::vector<Instance> SceneInstances(const tinygltf::Model& model)
		{
			std::vector<Instance> out;
			if (const tinygltf::Scene* scene = DefaultScene(model))
			{
				for (int root : scene->nodes)
				{
					Walk(model, root, Mat4::Identity(), 0, out);
				}
				return out;
			}
			// No usable scene: every mesh once, untransformed.
			for (int mesh = 0; mesh < static_cast<int>(model.meshes.size()); ++mesh)
			{
				out.push_back({mesh, Mat4::Identity()});
			}
			return out;
		}

		// The bytes of an accessor's elements, checked against its buffer view and buffer.
		struct ElementRange
		{
			const uint8_t* first = nullptr;
			size_t stride = 0;
			size_t count = 0;
		};

		ElementRange CheckedRange(const tinygltf::Model& model, int accessorIndex, size_t elementSize, bool allowStride,
		                          const char* what)
		{
			const auto fail = [&](const std::string& why) { throw std::runtime_error(std::string(what) + ": " + why); };
			if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
			{
				fail("no such accessor");
			}
			const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
			if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(model.bufferViews.size()))
			{
				fail("accessor has no buffer view");
			}
			const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
			if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
			{
				fail("buffer view has no buffer");
			}
			const std::vector<unsigned char>& buffer = model.buffers[view.buffer].data;
			const uint64_t viewStart = view.byteOffset;
			const uint64_t viewLength = view.byteLength;
			if (viewStart > buffer.size() || viewLength > buffer.size() - viewStart)
			{
				fail("buffer view lies outside its buffer");
			}
			const uint64_t stride = (allowStride && view.byteStride != 0) ? view.byteStride : elementSize;
			if (stride < elementSize)
			{
				fail("byte stride is smaller than an element");
			}
			const uint64_t count = accessor.count;
			if (accessor.byteOffset > viewLength)
			{
				fail("accessor lies outside its buffer view");
			}
			if (count > 0)
			{
				const uint64_t available = viewLength - accessor.byteOffset;
				if (count - 1 > (available - std::min<uint64_t>(available, elementSize)) / stride ||
				    available < elementSize)
				{
					fail("accessor lies outside its buffer view");
				}
			}
			return {buffer.data() + viewStart + accessor.byteOffset, static_cast<size_t>(stride),
			        static_cast<size_t>(count)};
		}

		void RequireFloats(const tinygltf::Model& model, int accessorIndex, int type, const char* what)
		{
			const tinygltf::Accessor& a = model.accessors[accessorIndex];
			if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a.type != type)
			{
				throw std::runtime_error(std::string(what) + ": expected 32-bit float components");
			}
		}

		int FindAttribute(const tinygltf::Primitive& p, const char* name)
		{
			const auto it = p.attributes.find(name);
			return it == p.attributes.end() ? -1 : it->second;
		}

		int TextureImage(const tinygltf::Model& model, const tinygltf::Material& material)
		{
			const int texture = material.pbrMetallicRoughness.baseColorTexture.index;
			if (texture < 0 || texture >= static_cast<int>(model.textures.size()))
			{
				return -1;
			}
			const int source = model.textures[texture].source;
			if (source < 0 || source >= static_cast<int>(model.images.size()) || model.images[source].image.empty())
			{
				return -1;
			}
			return source;
		}

		GlbPrimitive BuildPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& p, const Mat4& world)
		{
			const int positions = FindAttribute(p, "POSITION");
			const int normals = FindAttribute(p, "NORMAL");
			const int uvs = FindAttribute(p, "TEXCOORD_0");

			if (p.indices < 0 || p.indices >= static_cast<int>(model.accessors.size()))
			{
				throw std::runtime_error("indices: no such accessor");
			}
			// Index type is checked first: an unsupported type fails the whole load, not just this primitive.
			{
				const int type = model.accessors[p.indices].componentType;
				if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
				    type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
				{
					throw std::logic_error(
					    "Unsupported index component type in GLB (Only unsigned byte/short/int are handled)");
				}
			}

			const ElementRange pos = CheckedRange(model, positions, 12, true, "POSITION");
			RequireFloats(model, positions, TINYGLTF_TYPE_VEC3, "POSITION");
			const ElementRange nrm = CheckedRange(model, normals, 12, true, "NORMAL");
			RequireFloats(model, normals, TINYGLTF_TYPE_VEC3, "NORMAL");
			if (nrm.count < pos.count)
			{
				throw std::runtime_error("NORMAL has fewer elements than POSITION");
			}
			ElementRange uv;
			if (uvs >= 0)
			{
				uv = CheckedRange(model, uvs, 8, true, "TEXCOORD_0");
				RequireFloats(model, uvs, TINYGLTF_TYPE_VEC2, "TEXCOORD_0");
				if (uv.count < pos.count)
				{
					throw std::runtime_error("TEXCOORD_0 has fewer elements than POSITION");
				}
			}

			GlbPrimitive out;
			out.model = world;
			out.vertices.resize(pos.count * 8, 0.0f);
			for (size_t v = 0; v < pos.count; ++v)
			{
				std::memcpy(&out.vertices[v * 8 + 0], pos.first + v * pos.stride, 12);
				std::memcpy(&out.vertices[v * 8 + 3], nrm.first + v * nrm.stride, 12);
				if (uv.first)
				{
					std::memcpy(&out.vertices[v * 8 + 6], uv.first + v * uv.stride, 8);
				}
			}

			const int indexType = model.accessors[p.indices].componentType;
			const size_t indexSize = indexType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
			                         : indexType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
			                                                                               : 4;
			const ElementRange idx = CheckedRange(model, p.indices, indexSize, false, "indices");
			out.indices.resize(idx.count);
			for (size_t i = 0; i < idx.count; ++i)
			{
				const uint8_t* at = idx.first + i * indexSize;
				uint32_t value = 0;
				if (indexSize == 1)
				{
					value = *at;
				}
				else if (indexSize == 2)
				{
					uint16_t v16;
					std::memcpy(&v16, at, 2);
					value = v16;
				}
				else
				{
					std::memcpy(&value, at, 4);
				}
				if (value >= pos.count)
				{
					throw std::runtime_error("index " + std::to_string(value) + " is beyond the vertex count");
				}
				out.indices[i] = value;
			}

			if (p.material >= 0 && p.material < static_cast<int>(model.materials.size()))
			{
				const tinygltf::Material& material = model.materials[p.material];
				const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
				if (factor.size() == 4)
				{
					out.baseColor = {float(factor[0]), float(factor[1]), float(factor[2])};
				}
				if (uvs >= 0)
				{
					out.image = TextureImage(model, material);
				}
			}
			return out;
		}

		void ComputeNormalisingFrame(const tinygltf::Model& model, GlbModel& out)
		{
			const tinygltf::Scene* scene = DefaultScene(model);
			if (!scene || scene->nodes.empty())
			{
				return;
			}
			std::vector<Instance> instances;
			for (int root : scene->nodes)
			{
				Walk(model, root, Mat4::Identity(), 0, instances);
			}
			const float inf = std::numeric_limits<float>::infinity();
			Float3 lo{inf, inf, inf};
			Float3 hi{-inf, -inf, -inf};
			bool any = false;
			for (const Instance& instance : instances)
			{
				for (const tinygltf::Primitive& p : model.meshes[instance.mesh].primitives)
				{
					const int positions = FindAttribute(p, "POSITION");
					if (positions < 0 || positions >= static_cast<int>(model.accessors.size()))
					{
						continue;
					}
					const tinygltf::Accessor& a = model.accessors[positions];
					if (a.minValues.size() != 3 || a.maxValues.size() != 3)
					{
						continue;
					}
					for (int corner = 0; corner < 8; ++corner)
					{
						const Float4 c{float(corner & 1 ? a.maxValues[0] : a.minValues[0]),
						               float(corner & 2 ? a.maxValues[1] : a.minValues[1]),
						               float(corner & 4 ? a.maxValues[2] : a.minValues[2]), 1.0f};
						const Float4 w = instance.world * c;
						lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
						hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
						any = true;
					}
				}
			}
			if (!any)
			{
				return;
			}
			const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
			out.normalisingScale = extent > 4.0f ? 4.0f / extent : 1.0f;
			out.normalisingOffset = std::max(-out.normalisingScale * lo.y, 0.0f);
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

		for (const Instance& instance : SceneInstances(model))
		{
			for (const tinygltf::Primitive& p : model.meshes[instance.mesh].primitives)
			{
				if (FindAttribute(p, "POSITION") < 0 || FindAttribute(p, "NORMAL") < 0 || p.indices < 0)
				{
					continue;
				}
				try
				{
					GlbPrimitive built = BuildPrimitive(model, p, instance.world);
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
		ComputeNormalisingFrame(model, out);
		return out;
	}
} // namespace ostra::viewer
