#include "model/GlbModelInternal.h"

#include <algorithm>
#include <limits>

namespace ostra::viewer::glb
{
	namespace
	{
		constexpr int kMaxNodeDepth = 256;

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

	} // namespace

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
} // namespace ostra::viewer::glb
