#include "panorama/PanoramaView.h"
#include "panorama/TileGrid.h"
#include "platform/UsableCpus.h"

namespace ostra::viewer
{
	void LoadTileGrid(PanoramaView& view, const std::string& folder, const std::string& hash,
	                  const std::string& formatText)
	{
		const std::optional<TileFormat> format = ParseTileFormat(formatText);
		if (!format)
		{
			throw std::runtime_error("Unknown panorama tile format '" + formatText + "'");
		}
		GLint largest = 0;
		glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
		GLuint texture = 0;
		glGenTextures(1, &texture);
		glBindTexture(GL_TEXTURE_2D, texture);
		try
		{
			DecodeTileGrid(folder, hash, *format, TileBatchSize(UsableCpuCount()),
			               [&](int column, int row, capture::HalfRgbImage&& tile)
			               {
				               const int n = tile.width;
				               if (column == 0 && row == 0)
				               {
					               if (largest < 8 * n)
					               {
						               throw std::runtime_error("Panorama is " + std::to_string(8 * n) +
						                                        "px wide, this GPU supports up to " +
						                                        std::to_string(largest) + "px");
					               }
					               glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16F, 8 * n, 4 * n, 0, GL_RGB, GL_FLOAT,
					                            nullptr);
				               }
				               glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
				               glTexSubImage2D(GL_TEXTURE_2D, 0, column * n, (kTileRows - 1 - row) * n, n, n, GL_RGB,
				                               GL_HALF_FLOAT, tile.pixels.data());
				               // Release the pixels now: the decoding threads may already hold the tiles after it.
				               decltype(tile.pixels)().swap(tile.pixels);
			               });
		}
		catch (...)
		{
			glDeleteTextures(1, &texture);
			throw;
		}
		glGenerateMipmap(GL_TEXTURE_2D);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		view.ReplaceTexture(texture, *format != TileFormat::Jpg);
	}
} // namespace ostra::viewer
