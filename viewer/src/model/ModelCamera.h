#pragma once

#include "math/Mat4.h"

namespace ostra::viewer
{
	/** Orbit camera of the model view: left-drag orbits, scroll zooms, middle-drag pans. */
	class ModelCamera
	{
	public:
		/** One frame of input: orbit delta, scroll amount, pan delta (window pixels). */
		void Update(float dx, float dy, float scroll, float px, float py);

		Float3 Eye() const;
		Mat4 View() const;
		Mat4 Projection(float width, float height) const;

		float yaw = 0.0f;
		float pitch = 0.3f;
		float distance = 3.0f;
		Float3 target{};
	};
} // namespace ostra::viewer
