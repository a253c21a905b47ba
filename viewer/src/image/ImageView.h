#pragma once

#include "image/ImageViewport.h"
#include "render/Gl.h"
#include "render/TexturedMesh.h"

#include <memory>

#include <string>

namespace ostra::viewer
{
	/** A photo shown as a flat textured quad in picture pixels. */
	class ImageView
	{
	public:
		/** Loads the picture; throws "Could not read/decode image: <path>". */
		explicit ImageView(const std::string& assetPath);
		~ImageView();
		ImageView(const ImageView&) = delete;
		ImageView& operator=(const ImageView&) = delete;

		void Update(float dx, float dy, float scroll, float mx, float my, float windowWidth, float windowHeight)
		{
			viewport.Update(width, height, dx, dy, scroll, mx, my, windowWidth, windowHeight);
		}
		Mat4 Transform(float windowWidth, float windowHeight) const
		{
			return viewport.Transform(windowWidth, windowHeight);
		}
		Float2 PixelToWindow(float x, float y) const { return viewport.PixelToWindow(x, y); }
		int Width() const { return width; }
		int Height() const { return height; }

		void Draw(const Mat4& transform) const;

		ImageViewport viewport;

	private:
		GLuint texture = 0;
		std::unique_ptr<TexturedMesh> quad;
		GLuint program = 0;
		int width = 0;
		int height = 0;
	};
} // namespace ostra::viewer
