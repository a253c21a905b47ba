#include "render/HdrTarget.h"

#include <stdexcept>

namespace ostra::viewer
{
	void HdrTarget::SizeAndBind(unsigned newWidth, unsigned newHeight)
	{
		if (framebuffer == 0 || newWidth != width || newHeight != height)
		{
			Release();
			width = newWidth;
			height = newHeight;
			glGenTextures(1, &colorTexture);
			glBindTexture(GL_TEXTURE_2D, colorTexture);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
			             GL_RGBA, GL_FLOAT, nullptr);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
			glGenRenderbuffers(1, &depthBuffer);
			glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
			glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(width),
			                      static_cast<GLsizei>(height));
			glGenFramebuffers(1, &framebuffer);
			glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
			glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
			glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
			if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
			{
				Release();
				glBindFramebuffer(GL_FRAMEBUFFER, 0);
				throw std::runtime_error("Could not create the viewer's HDR render target");
			}
		}
		glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
		glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
	}

	void HdrTarget::Release()
	{
		if (depthBuffer != 0)
		{
			glDeleteRenderbuffers(1, &depthBuffer);
		}
		if (colorTexture != 0)
		{
			glDeleteTextures(1, &colorTexture);
		}
		if (framebuffer != 0)
		{
			glDeleteFramebuffers(1, &framebuffer);
		}
		framebuffer = colorTexture = depthBuffer = 0;
		width = height = 0;
	}
} // namespace ostra::viewer
