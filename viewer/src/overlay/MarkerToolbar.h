#pragma once

#include "data/AnnotationData.h"

struct ImFont;

namespace ostra::viewer
{
	/** The small top-left window: marker count, badge size slider and, in a panorama, "Invert Drag". */
	class MarkerToolbar
	{
	public:
		explicit MarkerToolbar(const AnnotationData& data) : data(data) {}

		/** Draws the toolbar for this frame. */
		void Draw(ImFont* smallFont, bool panorama);

		float SizeFactor() const { return sizeFactor; }
		bool InvertDrag() const { return invertDrag; }

	private:
		const AnnotationData& data;
		float sizeFactor = 1.0f;
		bool invertDrag = false;
	};
} // namespace ostra::viewer
