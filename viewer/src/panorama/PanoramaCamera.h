#pragma once

#include "math/Mat4.h"

namespace ostra::viewer
{
	/** The look-around camera at the centre of the panorama sphere. */
	class PanoramaCamera
	{
	public:
		static constexpr float kPitchLimit = 1.5533f;
		static constexpr float kMinFov = 0.1745f;
		static constexpr float kMaxFov = 1.5708f;

		/** Applies one frame of drag (window pixels) and scroll; a zero height ignores the drag. */
		void Update(float dx, float dy, float scroll, float windowHeight);

		/** Turns the camera toward d (in the viewer's frame). */
		void SetViewDirection(Float3 d);

		Mat4 View() const;
		Mat4 Projection(float width, float height) const;

		float yaw = 0.0f;
		float pitch = 0.0f;
		float fov = 1.0472f;
	};
} // namespace ostra::viewer
