#pragma once

#include "render/Gl.h"

namespace ostra::viewer
{
	/** Offscreen RGBA16F colour + 24-bit depth target the panorama and its strokes are drawn into. */
	class HdrTarget
	{
	public:
		HdrTarget() = default;
		~HdrTarget() { Release(); }
		HdrTarget(const HdrTarget&) = delete;
		HdrTarget& operator=(const HdrTarget&) = delete;

		/** (Re)creates the target at width x height when needed, binds it and sets the viewport. Throws when
		 * incomplete. */
		void SizeAndBind(unsigned width, unsigned height);

		/** Deletes the GL objects. */
		void Release();

		GLuint ColorTexture() const { return colorTexture; }

	private:
		GLuint framebuffer = 0;
		GLuint colorTexture = 0;
		GLuint depthBuffer = 0;
		unsigned width = 0;
		unsigned height = 0;
	};
} // namespace ostra::viewer
