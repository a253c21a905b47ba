#pragma once

#include "math/Mat4.h"

namespace ostra::viewer
{
	/** Where a picture sits in the window: fit once, then pan and zoom about the cursor. */
	class ImageViewport
	{
	public:
		/** One frame of input; the first call fits the picture (w x h) into the window (W x H). */
		void Update(int pictureWidth, int pictureHeight, float dx, float dy, float scroll, float mx, float my,
		            float windowWidth, float windowHeight);

		/** Picture pixels (y down) to clip space. */
		Mat4 Transform(float windowWidth, float windowHeight) const;

		/** Picture pixel to window pixel. */
		Float2 PixelToWindow(float x, float y) const { return {x * scale + offsetX, y * scale + offsetY}; }

		float scale = 1.0f;
		float offsetX = 0.0f;
		float offsetY = 0.0f;
		bool fitted = false;
	};
} // namespace ostra::viewer
