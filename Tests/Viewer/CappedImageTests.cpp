#include "ViewerTestSupport.h"

#include "image/CappedImage.h"

#include <gtest/gtest.h>

namespace ostra::viewer
{
	namespace
	{
		// Pictures, panorama assets and avatars are checked from their header before any pixel is decoded.
		TEST(CappedImage, SizesAreCheckedBeforeDecoding)
		{
			const auto dir = test::MakeTestDir("CappedImage");
			test::WriteBytes(dir / "avatar_ok.png", test::BlankPng(kMaxAvatarSide, 2));
			test::WriteBytes(dir / "avatar_wide.png", test::BlankPng(kMaxAvatarSide + 1, 2));
			test::WriteBytes(dir / "picture_tall.png", test::BlankPng(1, kMaxPictureSide + 1));
			test::WriteText(dir / "not_an_image.png", "hello");
			struct Case
			{
				std::string path;
				int maxSide;
				bool decodes;
				std::string reason;
			};
			const Case cases[] = {
			    {(dir / "avatar_ok.png").string(), kMaxAvatarSide, true, ""},
			    {(dir / "avatar_wide.png").string(), kMaxAvatarSide, false,
			     "image is 1025 x 2 px, larger than 1024 px a side"},
			    {(dir / "picture_tall.png").string(), kMaxPictureSide, false,
			     "image is 1 x 16385 px, larger than 16384 px a side"},
			    {(dir / "not_an_image.png").string(), kMaxPictureSide, false, ""},
			    {(dir / "missing.png").string(), kMaxPictureSide, false, "cannot read "},
			    {"/dev/zero", kMaxPictureSide, false, "cannot read /dev/zero"},
			};
			for (const Case& c : cases)
			{
				std::string reason;
				const DecodedPixels image = DecodeCappedImageFile(c.path, 4, c.maxSide, reason);
				EXPECT_EQ(image.pixels != nullptr, c.decodes) << c.path;
				if (!c.decodes)
				{
					EXPECT_FALSE(reason.empty()) << c.path;
					EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << c.path << ": " << reason;
				}
			}
		}
	} // namespace
} // namespace ostra::viewer
