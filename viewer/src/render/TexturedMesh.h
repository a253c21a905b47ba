#pragma once

#include "render/Gl.h"

#include <cstddef>
#include <cstdint>

namespace ostra::viewer
{
	/** An indexed triangle mesh on the GPU whose vertices are position (3 floats) then texture coordinate (2). */
	class TexturedMesh
	{
	public:
		TexturedMesh(const float* vertices, size_t vertexFloatCount, const uint32_t* indices, size_t indexCount);
		~TexturedMesh();
		TexturedMesh(const TexturedMesh&) = delete;
		TexturedMesh& operator=(const TexturedMesh&) = delete;

		/** Draws every triangle with the currently bound program and textures. */
		void Draw() const;

	private:
		GLuint vertexArray = 0;
		GLuint vertexBuffer = 0;
		GLuint indexBuffer = 0;
		GLsizei indexCount = 0;
	};
} // namespace ostra::viewer
