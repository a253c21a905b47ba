#pragma once

#include "panorama/PanoramaCamera.h"
#include "render/Gl.h"
#include "render/TexturedMesh.h"

#include <memory>

#include <string>

namespace ostra::viewer
{
	/** Vertex shader shared by the panorama sphere and the image quad: position and uv through view/projection. */
	extern const char* const kTexturedVertexShader;

	/** An equirectangular image on the inside of a sphere around the camera. */
	class PanoramaView
	{
	public:
		/** Loads the asset image; throws "Could not read/decode image: <path>". */
		explicit PanoramaView(const std::string& assetPath);
		~PanoramaView();
		PanoramaView(const PanoramaView&) = delete;
		PanoramaView& operator=(const PanoramaView&) = delete;

		/** Installs a new texture (deleting the old one); linear is true for scene-linear ACEScg data. */
		void ReplaceTexture(GLuint texture, bool linear);

		void Update(float dx, float dy, float scroll, float windowHeight)
		{
			camera.Update(dx, dy, scroll, windowHeight);
		}
		void SetViewDirection(Float3 d) { camera.SetViewDirection(d); }
		Mat4 View() const { return camera.View(); }
		Mat4 Projection(float width, float height) const { return camera.Projection(width, height); }

		/** Draws the sphere into the bound framebuffer. */
		void Draw(float width, float height) const;

		bool IsLinear() const { return linear; }
		GLuint Texture() const { return texture; }

		PanoramaCamera camera;

	private:
		GLuint texture = 0;
		std::unique_ptr<TexturedMesh> sphere;
		GLuint program = 0;
		bool linear = false;
	};
} // namespace ostra::viewer
