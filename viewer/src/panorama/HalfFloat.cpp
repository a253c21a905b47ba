#include "panorama/HalfFloat.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define OSTRA_VIEWER_HAS_F16C_PATH 1
#endif

namespace ostra::viewer
{
	namespace
	{
		uint32_t BitsOf(float value)
		{
			uint32_t bits = 0;
			std::memcpy(&bits, &value, sizeof bits);
			return bits;
		}

		float FloatOf(uint32_t bits)
		{
			float value = 0.0f;
			std::memcpy(&value, &bits, sizeof value);
			return value;
		}

		void RgbaFloatsToRgbHalvesScalar(const float* rgba, size_t pixels, uint16_t* rgb)
		{
			for (size_t i = 0; i < pixels; ++i)
			{
				rgb[i * 3 + 0] = FloatToHalf(rgba[i * 4 + 0]);
				rgb[i * 3 + 1] = FloatToHalf(rgba[i * 4 + 1]);
				rgb[i * 3 + 2] = FloatToHalf(rgba[i * 4 + 2]);
			}
		}

#ifdef OSTRA_VIEWER_HAS_F16C_PATH
		// Eight pixels a step: four conversions of two RGBA pixels each, then the alpha halves squeezed out
		// so that the 24 RGB halves fill three 16-byte stores.
		__attribute__((target("avx,f16c,ssse3"))) void RgbaFloatsToRgbHalvesF16c(const float* rgba, size_t pixels,
		                                                                         uint16_t* rgb)
		{
			const __m128i firstA = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1);
			const __m128i firstB = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3);
			const __m128i secondB = _mm_setr_epi8(4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
			const __m128i secondC = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5, 8, 9);
			const __m128i thirdC = _mm_setr_epi8(10, 11, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
			const __m128i thirdD = _mm_setr_epi8(-1, -1, -1, -1, 0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13);
			size_t i = 0;
			for (; i + 8 <= pixels; i += 8)
			{
				const float* in = rgba + i * 4;
				const __m128i a = _mm256_cvtps_ph(_mm256_loadu_ps(in), _MM_FROUND_TO_NEAREST_INT);
				const __m128i b = _mm256_cvtps_ph(_mm256_loadu_ps(in + 8), _MM_FROUND_TO_NEAREST_INT);
				const __m128i c = _mm256_cvtps_ph(_mm256_loadu_ps(in + 16), _MM_FROUND_TO_NEAREST_INT);
				const __m128i d = _mm256_cvtps_ph(_mm256_loadu_ps(in + 24), _MM_FROUND_TO_NEAREST_INT);
				__m128i* out = reinterpret_cast<__m128i*>(rgb + i * 3);
				_mm_storeu_si128(out, _mm_or_si128(_mm_shuffle_epi8(a, firstA), _mm_shuffle_epi8(b, firstB)));
				_mm_storeu_si128(out + 1, _mm_or_si128(_mm_shuffle_epi8(b, secondB), _mm_shuffle_epi8(c, secondC)));
				_mm_storeu_si128(out + 2, _mm_or_si128(_mm_shuffle_epi8(c, thirdC), _mm_shuffle_epi8(d, thirdD)));
			}
			RgbaFloatsToRgbHalvesScalar(rgba + i * 4, pixels - i, rgb + i * 3);
		}

		bool HasF16c()
		{
			// "avx" also says that the system saves the wide registers; F16C is bit 29 of CPUID leaf 1's ECX.
			static const bool has = []
			{
				unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
				return __builtin_cpu_supports("avx") && __builtin_cpu_supports("ssse3") &&
				       __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 29)) != 0;
			}();
			return has;
		}
#endif
	} // namespace

	uint16_t FloatToHalf(float value)
	{
		uint32_t bits = BitsOf(value);
		const uint32_t sign = (bits >> 16) & 0x8000u;
		bits &= 0x7fffffffu;
		if (bits > 0x7f800000u)
		{
			// NaN: quiet, with the top of its payload.
			return static_cast<uint16_t>(sign | 0x7e00u | ((bits >> 13) & 0x3ffu));
		}
		if (bits >= 0x47800000u)
		{
			// 65536 and up, infinity included.
			return static_cast<uint16_t>(sign | 0x7c00u);
		}
		if (bits < 0x38800000u)
		{
			// Below the smallest normal half: adding 0.5 lines the ten bits of the result up at the bottom of
			// the float's mantissa, and the float addition rounds to nearest even.
			const uint32_t sum = BitsOf(FloatOf(bits) + 0.5f);
			return static_cast<uint16_t>(sign | (sum - 0x3f000000u));
		}
		// Normal: rebias the exponent and round the 13 dropped bits to nearest even; a carry out of the
		// mantissa moves into the exponent, up to infinity for 65520 and above.
		const uint32_t odd = (bits >> 13) & 1u;
		bits += 0xc8000fffu + odd;
		return static_cast<uint16_t>(sign | (bits >> 13));
	}

	float HalfToFloat(uint16_t half)
	{
		const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
		const uint32_t exponent = (half >> 10) & 0x1fu;
		const uint32_t mantissa = half & 0x3ffu;
		if (exponent == 0)
		{
			// Zero or subnormal: mantissa x 2^-24.
			const float magnitude = static_cast<float>(mantissa) * FloatOf(0x33800000u);
			return sign ? -magnitude : magnitude;
		}
		if (exponent == 0x1f)
		{
			return FloatOf(sign | 0x7f800000u | (mantissa << 13));
		}
		return FloatOf(sign | ((exponent + 112u) << 23) | (mantissa << 13));
	}

	void RgbaFloatsToRgbHalves(const float* rgba, size_t pixels, uint16_t* rgb)
	{
#ifdef OSTRA_VIEWER_HAS_F16C_PATH
		if (HasF16c())
		{
			RgbaFloatsToRgbHalvesF16c(rgba, pixels, rgb);
			return;
		}
#endif
		RgbaFloatsToRgbHalvesScalar(rgba, pixels, rgb);
	}
} // namespace ostra::viewer
