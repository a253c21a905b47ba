#include "image/ImageView.h"

#include "image/CappedImage.h"

#include "panorama/PanoramaView.h"
#include "render/GlShaders.h"

#include <iterator>
#include <stdexcept>

namespace ostra::viewer
{
	namespace
	{
		const char* const kFragmentShader = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main()
{
	o_color = texture(u_texture, v_uv);
}
)";
	}

	ImageView::ImageView(const std::string& assetPath)
	{
		std::string reason;
		const DecodedPixels picture = DecodeCappedImageFile(assetPath, 3, kMaxPictureSide, reason);
		if (!picture.pixels)
		{
			throw std::runtime_error("Could not read/decode image: " + assetPath);
		}
		width = picture.width;
		height = picture.height;
		glGenTextures(1, &texture);
		glBindTexture(GL_TEXTURE_2D, texture);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, picture.pixels.get());
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

		const float w = static_cast<float>(width);
		const float h = static_cast<float>(height);
		const float vertices[] = {0, 0, 0.5f, 0, 0, w, 0, 0.5f, 1, 0, w, h, 0.5f, 1, 1, 0, h, 0.5f, 0, 1};
		const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
		quad = std::make_unique<TexturedMesh>(vertices, std::size(vertices), indices, std::size(indices));

		program = BuildProgram(kTexturedVertexShader, kFragmentShader);
	}

	ImageView::~ImageView()
	{
		glDeleteProgram(program);
		glDeleteTextures(1, &texture);
	}

	void ImageView::Draw(const Mat4& transform) const
	{
		glUseProgram(program);
		glUniformMatrix4fv(glGetUniformLocation(program, "u_view"), 1, GL_FALSE, Mat4::Identity().Data());
		glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, transform.Data());
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, texture);
		glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
		quad->Draw();
		glBindVertexArray(0);
	}
} // namespace ostra::viewer
