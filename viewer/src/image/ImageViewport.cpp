#include "image/ImageViewport.h"

#include <algorithm>
#include <cmath>

namespace ostra::viewer
{
	void ImageViewport::Update(int w, int h, float dx, float dy, float scroll, float mx, float my, float W, float H)
	{
		if (!fitted)
		{
			if (w > 0 && h > 0)
			{
				scale = std::min(W / w, H / h);
				offsetX = (W - scale * w) / 2.0f;
				offsetY = (H - scale * h) / 2.0f;
			}
			else
			{
				scale = 1.0f;
				offsetX = offsetY = 0.0f;
			}
			fitted = true;
		}
		if (dx != 0.0f || dy != 0.0f)
		{
			offsetX += dx;
			offsetY += dy;
		}
		if (scroll != 0.0f)
		{
			// Keep the picture point under the cursor where it is.
			const float next = std::clamp(scale * std::exp(0.1f * scroll), 0.1f, 8.0f);
			offsetX = mx - (mx - offsetX) * next / scale;
			offsetY = my - (my - offsetY) * next / scale;
			scale = next;
		}
	}

	Mat4 ImageViewport::Transform(float W, float H) const
	{
		Mat4 m = Mat4::Identity();
		m.At(0, 0) = 2.0f * scale / W;
		m.At(0, 3) = 2.0f * offsetX / W - 1.0f;
		m.At(1, 1) = -2.0f * scale / H;
		m.At(1, 3) = 1.0f - 2.0f * offsetY / H;
		return m;
	}
} // namespace ostra::viewer
