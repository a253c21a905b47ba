/*
 * Uploads a loaded GLB to OpenGL and draws it with one shader. The constructor turns each
 * primitive into a vertex array with vertex and index buffers and an optional texture. Draw sets
 * the camera uniforms once per frame, then each primitive's model matrix, colour and texture.
 * Construction, drawing and destruction all need a current GL context.
 */
#include "model/ModelView.h"

#include "model/GlbModel.h"
#include "render/GlShaders.h"

namespace ostra::viewer
{
	namespace
	{
		const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_normal;
out vec2 v_uv;
void main()
{
	v_normal = mat3(u_model) * a_normal;
	v_uv = a_uv;
	gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0);
}
)";

		// The output is base colour times texture, plus 65% of that scaled by the diffuse term. A
		// face with normal (0, 1, 0) under Draw's light gets diffuse 0.8, so c * 1.52.
		const char* const kFragmentShader = R"(#version 330 core
in vec3 v_normal;
in vec2 v_uv;
uniform vec3 u_light_direction;
uniform vec3 u_base_color;
uniform bool u_has_texture;
uniform sampler2D u_base_color_texture;
out vec4 o_color;
void main()
{
	vec3 n = normalize(v_normal);
	float diffuse = max(dot(n, -u_light_direction), 0.0);
	vec3 sampled = u_has_texture ? texture(u_base_color_texture, v_uv).rgb : vec3(1.0);
	vec3 c = u_base_color * sampled;
	o_color = vec4(c + c * diffuse * 0.65, 1.0);
}
)";

		GLuint UploadTexture(const GlbImage& image)
		{
			GLuint texture = 0;
			glGenTextures(1, &texture);
			glBindTexture(GL_TEXTURE_2D, texture);
			glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
			             image.rgba.data());
			// The minifying filter samples mipmaps, so without these levels the texture would be
			// incomplete.
			glGenerateMipmap(GL_TEXTURE_2D);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
			return texture;
		}
	} // namespace

	ModelView::ModelView(const std::string& assetPath)
	{
		const GlbModel glb = LoadGlb(assetPath);
		normalisingScale = glb.normalisingScale;
		normalisingOffset = glb.normalisingOffset;
		for (const GlbPrimitive& source : glb.primitives)
		{
			ModelPrimitive p;
			p.indexCount = static_cast<GLsizei>(source.indices.size());
			p.baseColor = source.baseColor;
			p.model = source.model;
			glGenVertexArrays(1, &p.vertexArray);
			glBindVertexArray(p.vertexArray);
			glGenBuffers(1, &p.vertexBuffer);
			glBindBuffer(GL_ARRAY_BUFFER, p.vertexBuffer);
			glBufferData(GL_ARRAY_BUFFER, source.vertices.size() * sizeof(float), source.vertices.data(),
			             GL_STATIC_DRAW);
			glGenBuffers(1, &p.indexBuffer);
			// The element buffer binding is stored in the bound vertex array, so it must be bound
			// while p.vertexArray is.
			glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.indexBuffer);
			glBufferData(GL_ELEMENT_ARRAY_BUFFER, source.indices.size() * sizeof(uint32_t), source.indices.data(),
			             GL_STATIC_DRAW);
			glEnableVertexAttribArray(0);
			// Eight interleaved floats per vertex, 32 bytes: position at offset 0, normal at 12,
			// texture coordinate at 24.
			glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
			glEnableVertexAttribArray(1);
			glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
			glEnableVertexAttribArray(2);
			glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
			// Unbinding keeps later buffer binds from changing this primitive's vertex array.
			glBindVertexArray(0);
			if (source.image >= 0)
			{
				p.texture = UploadTexture(glb.images[source.image]);
			}
			primitives.push_back(p);
		}
		// Attribute locations 0, 1 and 2 in the vertex shader match the pointers set for each
		// vertex array.
		program = BuildProgram(kVertexShader, kFragmentShader);
	}

	ModelView::~ModelView()
	{
		for (ModelPrimitive& p : primitives)
		{
			glDeleteVertexArrays(1, &p.vertexArray);
			glDeleteBuffers(1, &p.vertexBuffer);
			glDeleteBuffers(1, &p.indexBuffer);
			if (p.texture != 0)
			{
				glDeleteTextures(1, &p.texture);
			}
		}
		glDeleteProgram(program);
	}

	void ModelView::Draw(float width, float height) const
	{
		glUseProgram(program);
		glUniformMatrix4fv(glGetUniformLocation(program, "u_view"), 1, GL_FALSE, View().Data());
		glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE,
		                   Projection(width, height).Data());
		glUniform3f(glGetUniformLocation(program, "u_light_direction"), 0.4f, -0.8f, 0.4f);
		for (const ModelPrimitive& p : primitives)
		{
			glUniformMatrix4fv(glGetUniformLocation(program, "u_model"), 1, GL_FALSE, p.model.Data());
			glUniform3f(glGetUniformLocation(program, "u_base_color"), p.baseColor.x, p.baseColor.y, p.baseColor.z);
			// Without a texture the shader samples white, so the base colour alone is shown.
			glUniform1i(glGetUniformLocation(program, "u_has_texture"), p.texture != 0 ? 1 : 0);
			if (p.texture != 0)
			{
				glActiveTexture(GL_TEXTURE0);
				glBindTexture(GL_TEXTURE_2D, p.texture);
				glUniform1i(glGetUniformLocation(program, "u_base_color_texture"), 0);
			}
			glBindVertexArray(p.vertexArray);
			glDrawElements(GL_TRIANGLES, p.indexCount, GL_UNSIGNED_INT, nullptr);
		}
		glBindVertexArray(0);
	}
} // namespace ostra::viewer
