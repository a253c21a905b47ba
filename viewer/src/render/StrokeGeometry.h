#pragma once

#include "app/ViewerOptions.h"
#include "data/AnnotationData.h"

#include <optional>
#include <vector>

namespace ostra::viewer
{
	/** One annotation's index range and brush settings. */
	struct StrokeDrawRecord
	{
		int firstIndex = 0;
		int indexCount = 0;
		Float3 color;
		float hardness = 0.0f;
		float thickness = 0.0f;
		float grainNoise = 0.0f;
		float strokeNoise = 0.0f;
		float strokeFade = 0.0f;
		std::optional<double> time;
	};

	/** Ribbon vertex: position + width factor, offset direction, (u, v, alpha); 40 bytes. */
	struct StrokeVertex
	{
		float x, y, z, w;
		float dx, dy, dz;
		float u, v, alpha;
	};

	/** Per-mode constants of the stroke renderer. */
	struct StrokeModeSettings
	{
		float thicknessFactor = 1.0f;
		float grainScale = 1000.0f;
		float gamma = 1.0f;
	};

	/** Triangles and draw records for all annotations, built once. */
	struct StrokeGeometry
	{
		std::vector<StrokeVertex> vertices;
		std::vector<uint32_t> indices;
		std::vector<StrokeDrawRecord> records;
	};

	StrokeModeSettings StrokeSettingsFor(ViewerMode mode);

	/** Tessellates every segment of every annotation into ribbons, placing points for the mode. */
	StrokeGeometry BuildStrokeGeometry(const AnnotationData& data, ViewerMode mode, float panoramaRadius);

	/** Tessellates one segment (points already placed) with its normal, appending to the geometry. */
	void TessellateSegment(const std::vector<Float3>& points, Float3 normal, const StrokeSegment& segment,
	                       StrokeGeometry& out);
} // namespace ostra::viewer
