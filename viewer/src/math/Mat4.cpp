#include "math/Mat4.h"

#include <cmath>

namespace ostra::viewer
{
	Mat4 Mat4::Identity()
	{
		Mat4 r;
		r.At(0, 0) = r.At(1, 1) = r.At(2, 2) = r.At(3, 3) = 1.0f;
		return r;
	}

	Mat4 Mat4::Perspective(float fovY, float aspect, float zNear, float zFar)
	{
		const float f = 1.0f / std::tan(fovY / 2.0f);
		Mat4 r;
		r.At(0, 0) = f / aspect;
		r.At(1, 1) = f;
		r.At(2, 2) = (zFar + zNear) / (zNear - zFar);
		r.At(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
		r.At(3, 2) = -1.0f;
		return r;
	}

	Mat4 Mat4::LookAt(Float3 eye, Float3 target, Float3 up)
	{
		const Float3 f = NormalizeOrZero(target - eye);
		const Float3 s = NormalizeOrZero(Cross(f, up));
		const Float3 u = Cross(s, f);
		Mat4 r = Identity();
		r.At(0, 0) = s.x;
		r.At(0, 1) = s.y;
		r.At(0, 2) = s.z;
		r.At(1, 0) = u.x;
		r.At(1, 1) = u.y;
		r.At(1, 2) = u.z;
		r.At(2, 0) = -f.x;
		r.At(2, 1) = -f.y;
		r.At(2, 2) = -f.z;
		r.At(0, 3) = -Dot(s, eye);
		r.At(1, 3) = -Dot(u, eye);
		r.At(2, 3) = Dot(f, eye);
		return r;
	}

	Mat4 Mat4::Scale(float x, float y, float z)
	{
		Mat4 r = Identity();
		r.At(0, 0) = x;
		r.At(1, 1) = y;
		r.At(2, 2) = z;
		return r;
	}

	Mat4 Mat4::Translation(float x, float y, float z)
	{
		Mat4 r = Identity();
		r.At(0, 3) = x;
		r.At(1, 3) = y;
		r.At(2, 3) = z;
		return r;
	}

	Mat4 Mat4::Rotation(float x, float y, float z, float w)
	{
		Mat4 r = Identity();
		r.At(0, 0) = 1 - 2 * (y * y + z * z);
		r.At(0, 1) = 2 * (x * y - z * w);
		r.At(0, 2) = 2 * (x * z + y * w);
		r.At(1, 0) = 2 * (x * y + z * w);
		r.At(1, 1) = 1 - 2 * (x * x + z * z);
		r.At(1, 2) = 2 * (y * z - x * w);
		r.At(2, 0) = 2 * (x * z - y * w);
		r.At(2, 1) = 2 * (y * z + x * w);
		r.At(2, 2) = 1 - 2 * (x * x + y * y);
		return r;
	}

	Mat4 operator*(const Mat4& a, const Mat4& b)
	{
		Mat4 r;
		for (int row = 0; row < 4; ++row)
		{
			for (int col = 0; col < 4; ++col)
			{
				float sum = 0.0f;
				for (int k = 0; k < 4; ++k)
				{
					sum += a.At(row, k) * b.At(k, col);
				}
				r.At(row, col) = sum;
			}
		}
		return r;
	}

	Float4 operator*(const Mat4& a, Float4 v)
	{
		const float in[4] = {v.x, v.y, v.z, v.w};
		float out[4];
		for (int row = 0; row < 4; ++row)
		{
			out[row] = a.At(row, 0) * in[0] + a.At(row, 1) * in[1] + a.At(row, 2) * in[2] + a.At(row, 3) * in[3];
		}
		return {out[0], out[1], out[2], out[3]};
	}

	bool ProjectToWindow(const Mat4& projection, const Mat4& view, Float3 point, float width, float height, Float2& out)
	{
		const Float4 clip = projection * (view * Float4{point.x, point.y, point.z, 1.0f});
		if (clip.w <= 1e-4f)
		{
			return false;
		}
		out.x = (clip.x / clip.w * 0.5f + 0.5f) * width;
		out.y = (1.0f - (clip.y / clip.w * 0.5f + 0.5f)) * height;
		return true;
	}
} // namespace ostra::viewer
