#include "GLTFSceneDocument.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>

namespace HostGltf
{
	namespace
	{
		/** Appends raw values to the one buffer as a view of their own, 4-byte aligned; returns the view. */
		template <class T> int AddView(tinygltf::Model& Model, const std::vector<T>& Values, int Target)
		{
			std::vector<unsigned char>& Data = Model.buffers[0].data;
			Data.resize((Data.size() + 3) & ~size_t(3), 0);
			tinygltf::BufferView View;
			View.buffer = 0;
			View.byteOffset = Data.size();
			View.byteLength = Values.size() * sizeof(T);
			View.target = Target;
			const size_t Start = Data.size();
			Data.resize(Start + View.byteLength);
			if (View.byteLength > 0)
			{
				std::memcpy(Data.data() + Start, Values.data(), View.byteLength);
			}
			Model.bufferViews.push_back(View);
			return int(Model.bufferViews.size() - 1);
		}

		int AddAccessor(tinygltf::Model& Model, int View, int ComponentType, int Type, size_t Count)
		{
			tinygltf::Accessor Accessor;
			Accessor.bufferView = View;
			Accessor.componentType = ComponentType;
			Accessor.type = Type;
			Accessor.count = Count;
			Model.accessors.push_back(Accessor);
			return int(Model.accessors.size() - 1);
		}

		void AddMesh(tinygltf::Model& Model, const FMesh& Source)
		{
			const size_t Count = Source.Positions.size() / 3;
			tinygltf::Primitive Primitive;
			Primitive.mode = TINYGLTF_MODE_TRIANGLES;
			Primitive.material = Source.Material;

			const int Positions = AddAccessor(Model, AddView(Model, Source.Positions, TINYGLTF_TARGET_ARRAY_BUFFER),
			                                  TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, Count);
			// Readers size their bounds from these; the format requires them on positions.
			std::vector<double> Min(3, Count ? std::numeric_limits<double>::max() : 0.0);
			std::vector<double> Max(3, Count ? std::numeric_limits<double>::lowest() : 0.0);
			for (size_t Index = 0; Index < Count * 3; ++Index)
			{
				Min[Index % 3] = std::min(Min[Index % 3], double(Source.Positions[Index]));
				Max[Index % 3] = std::max(Max[Index % 3], double(Source.Positions[Index]));
			}
			Model.accessors[Positions].minValues = Min;
			Model.accessors[Positions].maxValues = Max;
			Primitive.attributes["POSITION"] = Positions;
			Primitive.attributes["NORMAL"] =
			    AddAccessor(Model, AddView(Model, Source.Normals, TINYGLTF_TARGET_ARRAY_BUFFER),
			                TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, Source.Normals.size() / 3);
			if (!Source.UVs.empty())
			{
				Primitive.attributes["TEXCOORD_0"] =
				    AddAccessor(Model, AddView(Model, Source.UVs, TINYGLTF_TARGET_ARRAY_BUFFER),
				                TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, Source.UVs.size() / 2);
			}
			Primitive.indices =
			    AddAccessor(Model, AddView(Model, Source.Indices, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
			                TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, Source.Indices.size());

			tinygltf::Mesh Mesh;
			Mesh.name = Source.Name;
			Mesh.primitives.push_back(Primitive);
			Model.meshes.push_back(Mesh);
		}
	} // namespace

	bool WriteGlb(const FDocument& Document, std::string& OutBytes, std::string& Error)
	{
		tinygltf::Model Model;
		Model.asset.version = "2.0";
		Model.buffers.emplace_back();

		for (const FMaterial& Source : Document.Materials)
		{
			tinygltf::Material Material;
			Material.name = Source.Name;
			Material.pbrMetallicRoughness.baseColorFactor.assign(Source.BaseColor.begin(), Source.BaseColor.end());
			Material.pbrMetallicRoughness.metallicFactor = 0.0;
			Material.pbrMetallicRoughness.roughnessFactor = 1.0;
			Model.materials.push_back(Material);
		}
		for (const FMesh& Mesh : Document.Meshes)
		{
			if (Mesh.Normals.size() != Mesh.Positions.size() || Mesh.Positions.size() % 3 != 0)
			{
				Error = "mesh '" + Mesh.Name + "' has a normal count that does not match its vertices";
				return false;
			}
			AddMesh(Model, Mesh);
		}
		for (const FNode& Source : Document.Nodes)
		{
			tinygltf::Node Node;
			Node.name = Source.Name;
			Node.mesh = Source.Mesh;
			Node.children = Source.Children;
			// Identity parts are left out, as readers assume them.
			if (Source.Translation != std::array<double, 3>{0.0, 0.0, 0.0})
			{
				Node.translation.assign(Source.Translation.begin(), Source.Translation.end());
			}
			if (Source.Rotation != std::array<double, 4>{0.0, 0.0, 0.0, 1.0})
			{
				Node.rotation.assign(Source.Rotation.begin(), Source.Rotation.end());
			}
			if (Source.Scale != std::array<double, 3>{1.0, 1.0, 1.0})
			{
				Node.scale.assign(Source.Scale.begin(), Source.Scale.end());
			}
			Model.nodes.push_back(Node);
		}
		// A file with nothing in it has no scene: an empty one would be written as null, which readers refuse.
		if (!Document.RootNodes.empty())
		{
			tinygltf::Scene Scene;
			Scene.nodes = Document.RootNodes;
			Model.scenes.push_back(Scene);
			Model.defaultScene = 0;
		}

		Model.buffers[0].data.resize((Model.buffers[0].data.size() + 3) & ~size_t(3), 0);
		if (Model.buffers[0].data.empty())
		{
			// A scene without meshes carries no binary chunk.
			Model.buffers.clear();
		}

		std::ostringstream Stream;
		tinygltf::TinyGLTF Writer;
		if (!Writer.WriteGltfSceneToStream(&Model, Stream, false, true))
		{
			Error = "tinygltf could not write the GLB";
			return false;
		}
		OutBytes = Stream.str();
		return true;
	}
} // namespace HostGltf
