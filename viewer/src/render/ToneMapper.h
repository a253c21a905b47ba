#pragma once

#include "render/Gl.h"

namespace ostra::viewer
{
	/** Full-screen pass that grades and tone-maps the HDR target into the bound framebuffer. */
	class ToneMapper
	{
	public:
		/** Builds the shaders and sets the grading parameters to their fixed values. */
		ToneMapper();
		~ToneMapper();
		ToneMapper(const ToneMapper&) = delete;
		ToneMapper& operator=(const ToneMapper&) = delete;

		/** Draws one screen-covering triangle sampling the colour texture. */
		void Draw(GLuint colorTexture) const;

		/** The program, so callers (tests) can change a grading parameter. */
		GLuint Program() const { return program; }

	private:
		GLuint program = 0;
		GLuint emptyVertexArray = 0;
	};
} // namespace ostra::viewer
