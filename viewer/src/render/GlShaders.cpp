#include "render/GlShaders.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ostra::viewer
{
	GLuint CompileShader(GLenum stage, const char* source)
	{
		const GLuint shader = glCreateShader(stage);
		glShaderSource(shader, 1, &source, nullptr);
		glCompileShader(shader);
		GLint ok = GL_FALSE;
		glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
		if (ok != GL_TRUE)
		{
			GLint length = 0;
			glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
			std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
			glGetShaderInfoLog(shader, length, nullptr, log.data());
			glDeleteShader(shader);
			throw std::runtime_error("Shader compile failed: " + std::string(log.c_str()));
		}
		return shader;
	}

	GLuint LinkProgram(GLuint vertexShader, GLuint fragmentShader)
	{
		const GLuint program = glCreateProgram();
		glAttachShader(program, vertexShader);
		glAttachShader(program, fragmentShader);
		glLinkProgram(program);
		GLint ok = GL_FALSE;
		glGetProgramiv(program, GL_LINK_STATUS, &ok);
		if (ok != GL_TRUE)
		{
			GLint length = 0;
			glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
			std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
			glGetProgramInfoLog(program, length, nullptr, log.data());
			glDeleteProgram(program);
			throw std::runtime_error("Shader link failed: " + std::string(log.c_str()));
		}
		glDeleteShader(vertexShader);
		glDeleteShader(fragmentShader);
		return program;
	}

	GLuint BuildProgram(const char* vertexSource, const char* fragmentSource)
	{
		const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource);
		GLuint fs = 0;
		try
		{
			fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
			return LinkProgram(vs, fs);
		}
		catch (...)
		{
			// A failed link leaves both shaders to us; a failed compile leaves the vertex shader.
			glDeleteShader(vs);
			if (fs != 0)
			{
				glDeleteShader(fs);
			}
			throw;
		}
	}
} // namespace ostra::viewer
