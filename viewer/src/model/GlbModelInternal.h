#pragma once

// Helpers shared by the GLB loader's files; not used outside the model view.

#include "model/GlbModel.h"

#include <tiny_gltf.h>

#include <vector>

namespace ostra::viewer::glb
{
	/** A mesh placed in the scene by a node's world matrix. */
	struct Instance
	{
		int mesh;
		Mat4 world;
	};

	/** The default scene (index clamped to at least 0), or null when the file has no such scene. */
	const tinygltf::Scene* DefaultScene(const tinygltf::Model& model);

	/** Most nodes a scene walk visits, counting a node once per path that reaches it. */
	constexpr size_t kMaxNodeInstances = size_t(1) << 16;

	/**
	 * Meshes of the default scene in depth-first order; every mesh untransformed when there is no scene.
	 * A node is entered once per path that reaches it, never
	 * below itself (a cycle is not followed). Throws runtime_error when the walk exceeds kMaxNodeInstances.
	 */
	std::vector<Instance> SceneInstances(const tinygltf::Model& model);

	/**
	 * Sets the scale and offset of the frame note positions are given in, from the bounds of the default
	 * scene's instances (those SceneInstances gave).
	 */
	void ComputeNormalisingFrame(const tinygltf::Model& model, const std::vector<Instance>& instances, GlbModel& out);

	/** Accessor index of a primitive's attribute, or -1. */
	inline int FindAttribute(const tinygltf::Primitive& p, const char* name)
	{
		const auto it = p.attributes.find(name);
		return it == p.attributes.end() ? -1 : it->second;
	}

	/**
	 * Reads and checks one primitive. Throws runtime_error when its data does not fit its buffers (the
	 * primitive is then skipped) and logic_error for an index type the viewer does not handle.
	 */
	GlbPrimitive BuildPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& p, const Mat4& world);
} // namespace ostra::viewer::glb
