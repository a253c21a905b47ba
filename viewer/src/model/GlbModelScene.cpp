/*
 * Turns a glTF model's default scene into mesh instances with world matrices. It also derives a
 * scale and vertical offset that fit those instances into a small upright frame. SceneInstances
 * picks the scene through DefaultScene and walks its node graph with an explicit stack.
 * ComputeNormalisingFrame bounds the resulting instances from each POSITION accessor's stored min
 * and max, never from vertex data.
 */
#include "model/GlbModelInternal.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>

namespace ostra::viewer::glb
{
	namespace
	{
		// Uses the node's 16 matrix values in stored order when present. Otherwise it composes
		// translation, rotation and scale, each left as identity when its array has the wrong
		// length, so T * R * S scales first and translates last.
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

		/** A node on the walk's current path, with its world matrix and the next child to enter. */
		struct PathEntry
		{
			int node;
			Mat4 world;
			size_t nextChild;
		};

		// Iterative, so that a deep graph cannot exhaust the stack; a node is entered once per path that
		// reaches it, and the total is bounded so that fan-out (a child listed many times at many levels)
		// cannot grow the walk exponentially.
		std::vector<Instance> WalkScene(const tinygltf::Model& model, const tinygltf::Scene& scene)
		{
			std::vector<Instance> out;
			std::vector<PathEntry> path;
			// A node's flag is set only while it is on the current path. A node reached again
			// through another branch is entered again, so a child listed twice under one parent
			// yields two instances.
			std::vector<char> onPath(model.nodes.size(), 0);
			size_t entered = 0;
			bool reportedCycle = false;
			const auto enter = [&](int index, const Mat4& parent)
			{
				if (index < 0 || index >= static_cast<int>(model.nodes.size()))
				{
					return;
				}
				if (onPath[index])
				{
					// A cycle is never followed: the node is already drawn on this path.
					if (!reportedCycle)
					{
						std::cerr << "[ostra_viewer] Skipping a GLB node that is its own ancestor: " << index
						          << std::endl;
						reportedCycle = true;
					}
					return;
				}
				// Every entered node counts, with or without a mesh, and the count is not reset
				// between roots, so the limit covers the whole scene.
				if (++entered > kMaxNodeInstances)
				{
					throw std::runtime_error("Could not read/parse GLB: its node graph places more than " +
					                         std::to_string(kMaxNodeInstances) + " nodes");
				}
				const tinygltf::Node& node = model.nodes[index];
				const Mat4 world = parent * LocalMatrix(node);
				if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size()))
				{
					// Out-of-range mesh indices are dropped here, which lets
					// ComputeNormalisingFrame index model.meshes unchecked.
					out.push_back({node.mesh, world});
				}
				onPath[index] = 1;
				path.push_back({index, world, 0});
			};
			for (int root : scene.nodes)
			{
				enter(root, Mat4::Identity());
				while (!path.empty())
				{
					// top stays valid only until the next enter, which may push and reallocate; it
					// is not used after that call.
					PathEntry& top = path.back();
					const std::vector<int>& children = model.nodes[top.node].children;
					if (top.nextChild < children.size())
					{
						const int child = children[top.nextChild++];
						const Mat4 parent = top.world; // entering may move the path's storage
						enter(child, parent);
					}
					else
					{
						onPath[top.node] = 0;
						path.pop_back();
					}
				}
			}
			return out;
		}

	} // namespace

	const tinygltf::Scene* DefaultScene(const tinygltf::Model& model)
	{
		// A negative defaultScene falls back to scene 0: -1 with two scenes gives scenes[0], and
		// no scenes at all gives null.
		const int index = std::max(model.defaultScene, 0);
		return index < static_cast<int>(model.scenes.size()) ? &model.scenes[index] : nullptr;
	}

	std::vector<Instance> SceneInstances(const tinygltf::Model& model)
	{
		if (const tinygltf::Scene* scene = DefaultScene(model))
		{
			return WalkScene(model, *scene);
		}
		std::vector<Instance> out;
		// No usable scene: every mesh once, untransformed.
		for (int mesh = 0; mesh < static_cast<int>(model.meshes.size()); ++mesh)
		{
			out.push_back({mesh, Mat4::Identity()});
		}
		return out;
	}

	void ComputeNormalisingFrame(const tinygltf::Model& model, const std::vector<Instance>& instances, GlbModel& out)
	{
		const tinygltf::Scene* scene = DefaultScene(model);
		// Leaves out's scale and offset untouched when there is no scene or no root, which
		// includes the all-meshes fallback of SceneInstances.
		if (!scene || scene->nodes.empty())
		{
			return;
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
				// Bits 0, 1 and 2 of corner pick max or min on x, y and z, giving the accessor
				// box's eight corners in world space.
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
		// Only shrinks: a largest side of 10 gives 4 / 10 = 0.4, while a side of 3 keeps 1.
		out.normalisingScale = extent > 4.0f ? 4.0f / extent : 1.0f;
		// Lifts the lowest scaled point to y = 0 when it lies below zero: lo.y = -1 with scale 0.4
		// gives 0.4, and a model already above zero gets 0.
		out.normalisingOffset = std::max(-out.normalisingScale * lo.y, 0.0f);
	}
} // namespace ostra::viewer::glb
