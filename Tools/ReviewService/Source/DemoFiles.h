#pragma once

#include <filesystem>
#include <string>

namespace OstraReview
{
	/**
	 * The stored files of the demo versions: JPEG and PNG thumbnails and images, a small GLB model, and the
	 * environment manifests of the panorama versions with one node's preview and its 8 x 4 JPEG tiles.
	 */
	class DemoFiles
	{
	public:
		/** Writes the demo files under a storage folder; false when one cannot be written. */
		static bool Write(const std::filesystem::path& StorageFolder);

		/** A JPEG of a smooth colour pattern; a tile's place in its panorama keeps neighbouring tiles continuous. */
		static std::string Jpeg(int Width, int Height, int Column = 0, int Row = 0, int Columns = 1, int Rows = 1);

		/** A PNG of a simple picture (a disc on a gradient). */
		static std::string Png(int Width, int Height);

		/** A GLB holding one triangle named as the given mesh node. */
		static std::string TriangleGlb(const std::string& NodeName);
	};
} // namespace OstraReview
