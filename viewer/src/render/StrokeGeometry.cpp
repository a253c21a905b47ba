#include "render/StrokeGeometry.h"

#include <algorithm>
#include <cmath>

namespace ostra::viewer
{
	namespace
	{
		struct Joint
		{
			Float3 o1;
			Float3 o2;
		};

		Joint MiterJoint(Float3 p0, Float3 p1, Float3 p2, Float3 n)
		{
			const Float3 d0 = NormalizeOrZero(p1 - p0);
			const Float3 d1 = NormalizeOrZero(p2 - p1);
			const Float3 s0 = NormalizeOrZero(Cross(d0, n));
			const Float3 s1 = NormalizeOrZero(Cross(d1, n));
			if (std::fabs(Dot(d0, d1)) > 0.99f)
			{
				return {-s0, s0};
			}
			const Float3 q = p0 - d0;
			const float denom = Dot(s1, d0);
			Float3 plus;
			Float3 minus;
			if (std::fabs(denom) < 1e-4f)
			{
				plus = p1 + s0;
				minus = p1 - s0;
			}
			else
			{
				const float tPlus = Dot((p1 + s1) - (q + s0), s1) / denom;
				const float tMinus = Dot((p1 - s1) - (q - s0), s1) / denom;
				plus = q + s0 + d0 * tPlus;
				minus = q - s0 + d0 * tMinus;
			}
			return {p1 - plus, p1 - minus};
		}

		Float3 UnitOrZero(Float3 v, float length)
		{
			return length < 1e-8f ? Float3{} : v / length;
		}

		void Emit(StrokeGeometry& out, Float3 p, float w, Float3 dir, float u, float v, float alpha)
		{
			out.vertices.push_back({p.x, p.y, p.z, w, dir.x, dir.y, dir.z, u, v, alpha});
		}

		Float3 PlacePanorama(Float3 p, float radius)
		{
			return NormalizeOrZero(SceneToPanorama(p)) * radius;
		}
	} // namespace

	StrokeModeSettings StrokeSettingsFor(ViewerMode mode)
	{
		switch (mode)
		{
		case ViewerMode::Panorama:
			return {9.0f, 1000.0f / 9.0f, 1.0f};
		case ViewerMode::Model:
			return {4.0f, 1000.0f, 2.2f};
		case ViewerMode::Image:
			break;
		}
		return {1.0f, 1000.0f, 1.0f};
	}

	void TessellateSegment(const std::vector<Float3>& P, Float3 n, const StrokeSegment& segment, StrokeGeometry& out)
	{
		const std::vector<int32_t>& chains = segment.chains;
		if (chains.size() < 2)
		{
			return;
		}
		const int pointCount = static_cast<int>(P.size());
		const int first = chains.front();
		const int last = chains.back();
		// A closed stroke wraps through its first and last chain values, so both must name real points.
		const bool closed = segment.closed && first >= 0 && first < pointCount && last >= 0 && last < pointCount;
		const auto alphaAt = [&](int j)
		{ return j < static_cast<int>(segment.alphas.size()) ? segment.alphas[j] : 1.0f; };

		for (size_t pair = 0; pair + 1 < chains.size(); pair += 2)
		{
			const int start = chains[pair];
			const int end = chains[pair + 1];
			if (start < 0 || start > end || end >= pointCount || end - start < 1)
			{
				continue;
			}
			const int count = end - start;
			const uint32_t base = static_cast<uint32_t>(out.vertices.size());
			const float du = 1.0f / (count + 1);
			for (int j = start; j <= end; ++j)
			{
				const float u = (j - start) * du;
				const float alpha = alphaAt(j);
				if (!closed && (j == start || j == end))
				{
					const Float3 d = j == start ? NormalizeOrZero(P[j + 1] - P[j]) : NormalizeOrZero(P[j] - P[j - 1]);
					const Float3 s = NormalizeOrZero(Cross(d, n));
					Emit(out, P[j], 1.0f, s, u, 0.0f, alpha);
					Emit(out, P[j], 1.0f, -s, u, 1.0f, alpha);
					continue;
				}
				const Float3 prev = (closed && j == start) ? P[last] : P[j - 1];
				const Float3 next = (closed && j == end) ? P[first] : P[j + 1];
				const Joint joint = MiterJoint(prev, P[j], next, n);
				const float l1 = Length(joint.o1);
				const float l2 = Length(joint.o2);
				const float m = 2.0f * std::min(l1, l2);
				Emit(out, P[j], std::min(m, l1), UnitOrZero(joint.o2, l2), u, 0.0f, alpha);
				Emit(out, P[j], std::min(m, l2), UnitOrZero(joint.o1, l1), u, 1.0f, alpha);
			}
			for (uint32_t k = 0; k < static_cast<uint32_t>(count); ++k)
			{
				const uint32_t b = base + 2 * k;
				out.indices.insert(out.indices.end(), {b, b + 2, b + 1, b + 2, b + 3, b + 1});
			}
			if (closed)
			{
				const uint32_t tail = base + 2 * static_cast<uint32_t>(count);
				out.indices.insert(out.indices.end(), {tail, base, tail + 1, base, base + 1, tail + 1});
			}
		}
	}

	StrokeGeometry BuildStrokeGeometry(const AnnotationData& data, ViewerMode mode, float panoramaRadius)
	{
		const StrokeModeSettings settings = StrokeSettingsFor(mode);
		StrokeGeometry out;
		for (const AnnotationRecord& annotation : data.annotations)
		{
			const size_t firstIndex = out.indices.size();
			for (const StrokeSegment& segment : annotation.segments)
			{
				std::vector<Float3> placed = segment.points;
				Float3 normal;
				if (mode == ViewerMode::Panorama)
				{
					Float3 mean;
					for (Float3& p : placed)
					{
						p = PlacePanorama(p, panoramaRadius);
						mean = mean + NormalizeOrZero(p);
					}
					normal = NormalizeOrZero(mean);
					if (Length(normal) == 0.0f)
					{
						normal = {0, 0, 1};
					}
					if (segment.normal)
					{
						normal = NormalizeOrZero(SceneToPanorama(*segment.normal));
					}
				}
				else
				{
					normal = mode == ViewerMode::Model ? Float3{0, 1, 0} : Float3{0, 0, 1};
					if (segment.normal)
					{
						normal = *segment.normal;
					}
				}
				TessellateSegment(placed, normal, segment, out);
			}
			if (out.indices.size() > firstIndex)
			{
				StrokeDrawRecord r;
				r.firstIndex = static_cast<int>(firstIndex);
				r.indexCount = static_cast<int>(out.indices.size() - firstIndex);
				r.color = annotation.color;
				r.hardness = annotation.hardness * 0.75f;
				r.thickness = annotation.thickness * settings.thicknessFactor;
				r.grainNoise = annotation.grainNoise;
				r.strokeNoise = annotation.strokeNoise;
				r.strokeFade = annotation.strokeFade;
				r.time = annotation.time;
				out.records.push_back(r);
			}
		}
		return out;
	}
} // namespace ostra::viewer
