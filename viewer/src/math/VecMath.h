#pragma once

#include <cmath>

namespace ostra::viewer
{
	/** Two floats: a screen position or texture coordinate. */
	struct Float2
	{
		float x = 0.0f;
		float y = 0.0f;
	};

	/** Three floats: a position, direction or colour. */
	struct Float3
	{
		float x = 0.0f;
		float y = 0.0f;
		float z = 0.0f;
	};

	inline Float3 operator+(Float3 a, Float3 b)
	{
		return {a.x + b.x, a.y + b.y, a.z + b.z};
	}
	inline Float3 operator-(Float3 a, Float3 b)
	{
		return {a.x - b.x, a.y - b.y, a.z - b.z};
	}
	inline Float3 operator-(Float3 a)
	{
		return {-a.x, -a.y, -a.z};
	}
	inline Float3 operator*(Float3 a, float s)
	{
		return {a.x * s, a.y * s, a.z * s};
	}
	inline Float3 operator/(Float3 a, float s)
	{
		return {a.x / s, a.y / s, a.z / s};
	}
	inline float Dot(Float3 a, Float3 b)
	{
		return a.x * b.x + a.y * b.y + a.z * b.z;
	}
	inline Float3 Cross(Float3 a, Float3 b)
	{
		return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
	}
	inline float Length(Float3 a)
	{
		return std::sqrt(Dot(a, a));
	}

	/** Unit vector along a, or the zero vector when a is shorter than 1e-8. */
	inline Float3 NormalizeOrZero(Float3 a)
	{
		const float len = Length(a);
		return len < 1e-8f ? Float3{} : a / len;
	}

	/** Scene direction to the viewer's panorama frame: (-z, y, x). */
	inline Float3 SceneToPanorama(Float3 d)
	{
		return {-d.z, d.y, d.x};
	}
} // namespace ostra::viewer
