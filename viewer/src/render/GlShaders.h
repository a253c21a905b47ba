#pragma once

#include "render/Gl.h"

namespace ostra::viewer
{
	/** Compiles one shader stage; throws runtime_error "Shader compile failed: <log>". */
	GLuint CompileShader(GLenum stage, const char* source);

	/** Links two compiled shaders into a program (deleting them); throws runtime_error "Shader link failed: <log>". */
	GLuint LinkProgram(GLuint vertexShader, GLuint fragmentShader);

	/** Compiles and links a vertex/fragment pair. */
	GLuint BuildProgram(const char* vertexSource, const char* fragmentSource);
} // namespace ostra::viewer
