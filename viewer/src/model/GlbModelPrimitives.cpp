#include "model/GlbModelInternal.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ostra::viewer::glb
{
	namespace
	{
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

	} // namespace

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
} // namespace ostra::viewer::glb
