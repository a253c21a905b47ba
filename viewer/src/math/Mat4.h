#pragma once

#include "math/VecMath.h"

#include <array>

namespace ostra::viewer
{
	/** Four floats: a homogeneous point. */
	struct Float4
	{
		float x = 0.0f;
		float y = 0.0f;
		float z = 0.0f;
		float w = 0.0f;
	};

	/** Column-major 4x4 matrix, laid out as OpenGL expects it. */
	struct Mat4
	{
		std::array<float, 16> m{};

		float& At(int row, int col) { return m[col * 4 + row]; }
		float At(int row, int col) const { return m[col * 4 + row]; }
		const float* Data() const { return m.data(); }

		static Mat4 Identity();
		/** Right-handed perspective, vertical field of view in radians. */
		static Mat4 Perspective(float fovY, float aspect, float zNear, float zFar);
		/** Right-handed look-at view matrix. */
		static Mat4 LookAt(Float3 eye, Float3 target, Float3 up);
		static Mat4 Scale(float x, float y, float z);
		static Mat4 Translation(float x, float y, float z);
		/** Rotation from a unit quaternion (x, y, z, w). */
		static Mat4 Rotation(float qx, float qy, float qz, float qw);
	};

	Mat4 operator*(const Mat4& a, const Mat4& b);
	Float4 operator*(const Mat4& a, Float4 v);

	/** Maps a point through projection x view to window pixels; false when it lies behind the eye (w <= 1e-4). */
	bool ProjectToWindow(const Mat4& projection, const Mat4& view, Float3 point, float width, float height,
	                     Float2& out);
} // namespace ostra::viewer
