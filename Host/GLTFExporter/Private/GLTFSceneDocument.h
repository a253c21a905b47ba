#pragma once

// A glTF scene in plain C++ types, written out as one binary glTF (GLB) file. The exporter fills it
// from the world; this file keeps tinygltf away from the engine headers.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace HostGltf
{
	/** A flat material: a linear base colour, neither metallic nor glossy. */
	struct FMaterial
	{
		std::string Name;
		std::array<double, 4> BaseColor{1.0, 1.0, 1.0, 1.0};
	};

	/** One triangle list in glTF space (metres, Y up, counter-clockwise front faces). */
	struct FMesh
	{
		std::string Name;
		std::vector<float> Positions; // x, y, z per vertex
		std::vector<float> Normals;   // x, y, z per vertex
		std::vector<float> UVs;       // u, v per vertex
		std::vector<uint32_t> Indices;
		int Material = -1;
	};

	/** A node with its transform relative to its parent; Mesh and the children are indices. */
	struct FNode
	{
		std::string Name;
		std::array<double, 3> Translation{0.0, 0.0, 0.0};
		std::array<double, 4> Rotation{0.0, 0.0, 0.0, 1.0}; // x, y, z, w
		std::array<double, 3> Scale{1.0, 1.0, 1.0};
		int Mesh = -1;
		std::vector<int> Children;
	};

	/** A whole file: one scene whose roots are RootNodes. */
	struct FDocument
	{
		std::vector<FMaterial> Materials;
		std::vector<FMesh> Meshes;
		std::vector<FNode> Nodes;
		std::vector<int> RootNodes;
	};

	/** The GLB bytes of a document; false with Error set when tinygltf refuses it. */
	bool WriteGlb(const FDocument& Document, std::string& OutBytes, std::string& Error);
} // namespace HostGltf
