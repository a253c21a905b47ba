/*
 * Helpers for marker badges: colours and initials derived from the author's name, a clamped
 * radius, and projection of a marker's direction or position to a window point.
 */
#include "overlay/MarkerBadge.h"

#include <algorithm>
#include <vector>

namespace ostra::viewer
{
	namespace
	{
		constexpr BadgeColors kPalette[10] = {
		    {0xFF2729, 0xFFFFFF}, {0xFF9900, 0x4D2E00}, {0xFFD300, 0x8A4500}, {0x00D548, 0x003E15},
		    {0x5CC5FF, 0x00527F}, {0x5E5CEE, 0xFFFFFF}, {0xFF3877, 0xFFFFFF}, {0xE37AFC, 0xFFFFFF},
		    {0xCFA46D, 0x57350A}, {0xF5B2AC, 0x932B21},
		};

		char UpperAscii(char c)
		{
			return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
		}

		bool IsSpace(char c)
		{
			return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
		}
	} // namespace

	BadgeColors AuthorPalette(const std::string& author)
	{
		const signed char first = author.empty() ? 0 : static_cast<signed char>(author[0]);
		// The double modulo keeps the index in 0..9 for any byte: 'b' gives 1, 'K' gives 0, '1'
		// gives (49 - 65) % 10 = -6 and then 4, and an empty name gives 5.
		const int index = ((UpperAscii(first) - 'A') % 10 + 10) % 10;
		return kPalette[index];
	}

	std::string AuthorInitials(const std::string& author)
	{
		std::vector<std::string> words;
		std::string current;
		for (char c : author)
		{
			if (IsSpace(c))
			{
				if (!current.empty())
				{
					words.push_back(current);
					current.clear();
				}
			}
			else
			{
				current += c;
			}
		}
		if (!current.empty())
		{
			words.push_back(current);
		}
		if (words.empty())
		{
			return {};
		}
		// Only the first and last words count: "ada de lovelace" gives "AL". Only ASCII letters
		// are upper-cased.
		std::string initials(1, UpperAscii(words.front()[0]));
		if (words.size() > 1)
		{
			initials += UpperAscii(words.back()[0]);
		}
		return initials;
	}

	float BadgeRadius(float base, float sizeFactor)
	{
		// With base 12, a factor of 0.25 gives 3, which is raised to 8; a factor of 3 gives 36.
		return std::clamp(base * sizeFactor, 8.0f, 96.0f);
	}

	std::optional<Float2> PanoramaMarkerPoint(const MarkerRecord& marker, const Mat4& projection, const Mat4& view,
	                                          float radius, float width, float height)
	{
		if (!marker.direction)
		{
			return std::nullopt;
		}
		// The direction is mapped into panorama space and placed on the sphere of the given radius
		// before projecting.
		const Float3 q = NormalizeOrZero(SceneToPanorama(*marker.direction)) * radius;
		Float2 out;
		if (!ProjectToWindow(projection, view, q, width, height, out))
		{
			return std::nullopt;
		}
		return out;
	}

	std::optional<Float2> ModelMarkerPoint(const MarkerRecord& marker, const Mat4& projection, const Mat4& view,
	                                       float width, float height)
	{
		if (!marker.position)
		{
			return std::nullopt;
		}
		Float2 out;
		if (!ProjectToWindow(projection, view, *marker.position, width, height, out))
		{
			return std::nullopt;
		}
		return out;
	}
} // namespace ostra::viewer
