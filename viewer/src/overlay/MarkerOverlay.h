#pragma once

#include "data/AnnotationData.h"
#include "math/Mat4.h"
#include "render/Gl.h"

#include <map>
#include <string>

namespace ostra::viewer
{
	class PanoramaView;
	class ImageView;

	/** Draws each marker as a round badge (avatar, initials or dot) with its label, over everything else. */
	class MarkerOverlay
	{
	public:
		explicit MarkerOverlay(const AnnotationData& data) : data(data) {}
		~MarkerOverlay();
		MarkerOverlay(const MarkerOverlay&) = delete;
		MarkerOverlay& operator=(const MarkerOverlay&) = delete;

		void DrawPanorama(const PanoramaView& view, float radius, float width, float height, float sizeFactor);
		void DrawModel(const Mat4& projection, const Mat4& view, float width, float height, float sizeFactor);
		void DrawImage(const ImageView& view, int pictureWidth, int pictureHeight, float sizeFactor);

		/** The avatar's texture, loading it on first use; 0 when it cannot be read (not retried). */
		GLuint AvatarTexture(const std::string& path);

		/** Number of avatar paths tried so far. */
		size_t CachedAvatarCount() const { return avatars.size(); }

	private:
		void DrawBadge(const MarkerRecord& marker, Float2 centre, float sizeFactor);

		const AnnotationData& data;
		std::map<std::string, GLuint> avatars;
	};
} // namespace ostra::viewer
