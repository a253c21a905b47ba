/*
 * Shows a picture on the inside of a sphere around the camera. The constructor decodes the asset
 * into an 8-bit RGB texture with mipmaps, builds the sphere mesh and compiles the shader program.
 * Draw gives that program the camera's matrices and the texture each frame. ReplaceTexture swaps
 * in another texture and records whether its data is scene-linear. Draw passes that flag on, so
 * the shader converts sRGB-encoded samples and passes linear ones through. The view owns its
 * program and texture and deletes them when destroyed, so its calls need a current GL context.
 */
#include "panorama/PanoramaView.h"

#include "image/CappedImage.h"
#include "panorama/PanoramaSphere.h"
#include "render/GlShaders.h"

#include <iterator>
#include <stdexcept>
#include <vector>

namespace ostra::viewer
{
	const char* const kTexturedVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec2 v_uv;
void main()
{
	v_uv = a_uv;
	gl_Position = u_projection * u_view * vec4(a_position, 1.0);
}
)";

	namespace
	{
		// sRGB-encoded samples become ACEScg so that the HDR path grades every source alike.
		const char* const kFragmentShader = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_texture;
uniform int u_input_color_space;
out vec4 o_color;
float decode(float c, float scale, float offset, float exponent)
{
	return c <= 0.0392857157 ? c * 0.077380158 : pow(max(0.0, scale * c + offset), exponent);
}
void main()
{
	vec4 c = texture(u_texture, v_uv);
	if (u_input_color_space == 1)
	{
		vec3 lin = vec3(decode(c.r, 0.947867274, 0.0521326996, 2.4000001),
						decode(c.g, 0.947867274, 0.0521326996, 2.4000001),
						decode(c.b, 0.947867274, 0.0521326996, 2.4000001));
		c.a = decode(c.a, 0.999998987, 9.99998974e-07, 1.00000095);
		const mat3 toAp1 = transpose(mat3(0.6130974024, 0.3395231462, 0.0473794514,
										  0.0701937225, 0.9163538791, 0.0134523985,
										  0.0206155929, 0.1095697729, 0.8698146342));
		c.rgb = toAp1 * lin;
	}
	o_color = vec4(c.rgb, 1.0);
}
)";
	} // namespace

	PanoramaView::PanoramaView(const std::string& assetPath)
	{
		std::string reason;
		// Asks for three channels with each side capped at kMaxPictureSide; a null pixel pointer
		// means the read or decode failed.
		const DecodedPixels image = DecodeCappedImageFile(assetPath, 3, kMaxPictureSide, reason);
		if (!image.pixels)
		{
			throw std::runtime_error("Could not read/decode image: " + assetPath);
		}
		glGenTextures(1, &texture);
		glBindTexture(GL_TEXTURE_2D, texture);
		// Rows of RGB8 are tightly packed and need not be 4-byte aligned; a width of 1001 gives
		// 3003-byte rows.
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
		             image.pixels.get());
		glGenerateMipmap(GL_TEXTURE_2D);
		// Repeat across u joins the left and right edges at the seam; clamping v keeps the poles
		// from sampling the opposite edge.
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

		const SphereMesh mesh = BuildPanoramaSphere();
		sphere = std::make_unique<TexturedMesh>(mesh.vertices.data(), mesh.vertices.size(), mesh.indices.data(),
		                                        mesh.indices.size());

		program = BuildProgram(kTexturedVertexShader, kFragmentShader);
	}

	PanoramaView::~PanoramaView()
	{
		glDeleteProgram(program);
		glDeleteTextures(1, &texture);
	}

	void PanoramaView::ReplaceTexture(GLuint newTexture, bool isLinear)
	{
		// The old texture is deleted before newTexture is stored, and the view owns newTexture
		// from here on.
		glDeleteTextures(1, &texture);
		texture = newTexture;
		linear = isLinear;
	}

	void PanoramaView::Draw(float width, float height) const
	{
		glUseProgram(program);
		glUniformMatrix4fv(glGetUniformLocation(program, "u_view"), 1, GL_FALSE, View().Data());
		glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE,
		                   Projection(width, height).Data());
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, texture);
		glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
		// 0 passes linear data straight through; 1 makes the shader decode sRGB and convert it to
		// ACEScg.
		glUniform1i(glGetUniformLocation(program, "u_input_color_space"), linear ? 0 : 1);
		sphere->Draw();
		// Leaves no vertex array bound for the drawing code that follows.
		glBindVertexArray(0);
	}
} // namespace ostra::viewer
