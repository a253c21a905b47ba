/*
 * Holds yaw, pitch and field of view for a camera at the origin, turns mouse drag and scroll into
 * those angles, and turns the angles into view and projection matrices.
 */
#include "panorama/PanoramaCamera.h"

#include <algorithm>
#include <cmath>

namespace ostra::viewer
{
	void PanoramaCamera::Update(float dx, float dy, float scroll, float windowHeight)
	{
		if ((dx != 0.0f || dy != 0.0f) && windowHeight > 0.0f)
		{
			// One pixel of drag turns by the angle one pixel spans at the centre, at any zoom.
			const float k = 2.0f * std::tan(fov / 2.0f) / windowHeight;
			yaw += k * dx;
			pitch = std::clamp(pitch + k * dy, -kPitchLimit, kPitchLimit);
		}
		if (scroll != 0.0f)
		{
			// Each unit of scroll narrows the field of view by 0.1 rad, within the limits.
			fov = std::clamp(fov - 0.1f * scroll, kMinFov, kMaxFov);
		}
	}

	void PanoramaCamera::SetViewDirection(Float3 d)
	{
		d = NormalizeOrZero(d);
		// This matches View's forward vector, where yaw 0 looks along +Z; a zero d gives yaw 0 and
		// pitch 0.
		yaw = std::atan2(d.x, d.z);
		pitch = std::clamp(std::asin(std::clamp(d.y, -1.0f, 1.0f)), -kPitchLimit, kPitchLimit);
	}

	Mat4 PanoramaCamera::View() const
	{
		const Float3 forward{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
		return Mat4::LookAt({0, 0, 0}, forward, {0, 1, 0});
	}

	Mat4 PanoramaCamera::Projection(float width, float height) const
	{
		return Mat4::Perspective(fov, height > 0.0f ? width / height : 1.0f, 0.1f, 100.0f);
	}
} // namespace ostra::viewer
