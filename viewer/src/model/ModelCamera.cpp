/*
 * Orbits a camera around a target point: yaw and pitch place the eye on a sphere of radius
 * distance, and View and Projection are rebuilt from these fields on each call.
 */
#include "model/ModelCamera.h"

#include <algorithm>
#include <cmath>

namespace ostra::viewer
{
	namespace
	{
		// Below π/2, so cos(pitch) stays positive and the view direction never lines up with
		// LookAt's world up.
		constexpr float kPitchLimit = 1.5533f;

		Float3 Orbit(float yaw, float pitch)
		{
			return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
		}
	} // namespace

	void ModelCamera::Update(float dx, float dy, float scroll, float px, float py)
	{
		if (dx != 0.0f || dy != 0.0f)
		{
			yaw -= 0.005f * dx;
			pitch = std::clamp(pitch + 0.005f * dy, -kPitchLimit, kPitchLimit);
		}
		if (scroll != 0.0f)
		{
			// One scroll step shrinks the distance by 10%, e.g. 3 to 2.7, kept within 0.5 to 20.
			distance = std::clamp(distance * (1.0f - 0.1f * scroll), 0.5f, 20.0f);
		}
		if (px != 0.0f || py != 0.0f)
		{
			// Scaled by the distance so that the model follows the cursor at any zoom.
			const Float3 forward = -Orbit(yaw, pitch);
			const Float3 right = NormalizeOrZero(Cross(forward, {0, 1, 0}));
			const Float3 up = Cross(right, forward);
			const float k = distance * 0.0015f;
			target = target + right * (-px * k) + up * (py * k);
		}
	}

	Float3 ModelCamera::Eye() const
	{
		return target + Orbit(yaw, pitch) * distance;
	}

	Mat4 ModelCamera::View() const
	{
		return Mat4::LookAt(Eye(), target, {0, 1, 0});
	}

	Mat4 ModelCamera::Projection(float width, float height) const
	{
		return Mat4::Perspective(2.0f * 0.5236f, height > 0.0f ? width / height : 1.0f, 0.01f, 1000.0f);
	}
} // namespace ostra::viewer
