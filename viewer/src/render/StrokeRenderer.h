#pragma once

#include "render/Gl.h"
#include "math/Mat4.h"
#include "render/StrokeGeometry.h"

#include <optional>
#include <utility>

namespace ostra::viewer
{
	/** Draws the note's annotation strokes over the current view with a brush-like shader. */
	class StrokeRenderer
	{
	public:
		/** Builds shaders and geometry once; shader failures throw runtime_error. */
		StrokeRenderer(const AnnotationData& data, ViewerMode mode, float panoramaRadius);
		~StrokeRenderer();
		StrokeRenderer(const StrokeRenderer&) = delete;
		StrokeRenderer& operator=(const StrokeRenderer&) = delete;

		/** Draws every record whose time lies in the window (start, length), or all when there is none. */
		void Draw(const Mat4& view, const Mat4& projection,
		          std::optional<std::pair<double, double>> timeWindow = std::nullopt) const;

		size_t RecordCount() const { return records.size(); }

	private:
		GLuint program = 0;
		GLuint vertexArray = 0;
		GLuint vertexBuffer = 0;
		GLuint indexBuffer = 0;
		std::vector<StrokeDrawRecord> records;
		float grainScale = 1000.0f;
		float gamma = 1.0f;
	};
} // namespace ostra::viewer
