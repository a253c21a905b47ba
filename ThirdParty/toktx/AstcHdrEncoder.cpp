#include "AstcHdrEncoder.h"

#include <astcenc.h>

#include <algorithm>
#include <thread>

bool EncodeAstcHdr4x4(const std::vector<float>& Rgba, int Width, int Height, std::vector<uint8_t>& Out,
                      std::string& Error)
{
	astcenc_config Config;
	astcenc_error Rc = astcenc_config_init(ASTCENC_PRF_HDR_RGB_LDR_A, 4, 4, 1, ASTCENC_PRE_MEDIUM, 0, &Config);
	if (Rc != ASTCENC_SUCCESS)
	{
		Error = std::string("ASTC encoder set-up failed: ") + astcenc_get_error_string(Rc);
		return false;
	}
	const unsigned Threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
	astcenc_context* Context = nullptr;
	Rc = astcenc_context_alloc(&Config, Threads, &Context);
	if (Rc != ASTCENC_SUCCESS)
	{
		Error = std::string("ASTC encoder set-up failed: ") + astcenc_get_error_string(Rc);
		return false;
	}

	void* Slices[1] = {const_cast<float*>(Rgba.data())};
	astcenc_image Image;
	Image.dim_x = static_cast<unsigned>(Width);
	Image.dim_y = static_cast<unsigned>(Height);
	Image.dim_z = 1;
	Image.data_type = ASTCENC_TYPE_F32;
	Image.data = Slices;
	const astcenc_swizzle Swizzle = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_1};

	const size_t Blocks = static_cast<size_t>((Width + 3) / 4) * ((Height + 3) / 4);
	Out.assign(Blocks * 16, 0);
	std::vector<astcenc_error> Results(Threads, ASTCENC_SUCCESS);
	std::vector<std::thread> Workers;
	for (unsigned t = 0; t < Threads; ++t)
	{
		Workers.emplace_back(
		    [&, t] { Results[t] = astcenc_compress_image(Context, &Image, &Swizzle, Out.data(), Out.size(), t); });
	}
	for (std::thread& W : Workers)
	{
		W.join();
	}
	astcenc_context_free(Context);
	for (astcenc_error R : Results)
	{
		if (R != ASTCENC_SUCCESS)
		{
			Error = std::string("ASTC compression failed: ") + astcenc_get_error_string(R);
			return false;
		}
	}
	return true;
}
