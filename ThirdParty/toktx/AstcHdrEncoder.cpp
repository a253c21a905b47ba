#include "AstcHdrEncoder.h"

#include <astcenc.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sched.h>

namespace
{
	// The smallest band, in bytes of blocks. Each band takes half of the rows still to encode, down to this:
	// the supercompression of the early, large bands overlaps the encoding of the later ones, the last band's
	// leaves a short serial tail, and the threads meet at a band's end only a few times per image (every
	// meeting leaves CPUs idle while the last blocks of a band finish).
	constexpr size_t SmallestBandBytes = 32 * 1024;

	/** The CPUs this process may run on (its affinity mask), at least 1. */
	unsigned UsableCpuCount()
	{
		cpu_set_t Set;
		CPU_ZERO(&Set);
		if (sched_getaffinity(0, sizeof(Set), &Set) == 0 && CPU_COUNT(&Set) > 0)
		{
			return static_cast<unsigned>(CPU_COUNT(&Set));
		}
		return std::max(1u, std::thread::hardware_concurrency());
	}

	/** Lets the encoding threads finish a band together; the last to arrive runs the band's completion. */
	class FBandBarrier
	{
	public:
		explicit FBandBarrier(unsigned InCount) : Count(InCount) {}

		template <class F> void ArriveAndWait(F&& OnLast)
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			const unsigned long long Entered = Generation;
			if (++Waiting == Count)
			{
				OnLast();
				Waiting = 0;
				++Generation;
				Released.notify_all();
				return;
			}
			Released.wait(Lock, [&] { return Generation != Entered; });
		}

	private:
		std::mutex Mutex;
		std::condition_variable Released;
		const unsigned Count;
		unsigned Waiting = 0;
		unsigned long long Generation = 0;
	};
} // namespace

FAstcHdrEncoder::FAstcHdrEncoder() = default;

FAstcHdrEncoder::~FAstcHdrEncoder()
{
	if (Context)
	{
		astcenc_context_free(Context);
	}
}

bool FAstcHdrEncoder::Init(std::string& Error)
{
	astcenc_config Config;
	// The context never decodes blocks made elsewhere, so its tables may leave out what this preset never
	// picks: the same blocks for about 6% fewer instructions per tile.
	astcenc_error Rc = astcenc_config_init(ASTCENC_PRF_HDR_RGB_LDR_A, 4, 4, 1, ASTCENC_PRE_MEDIUM,
	                                       ASTCENC_FLG_SELF_DECOMPRESS_ONLY, &Config);
	if (Rc != ASTCENC_SUCCESS)
	{
		Error = std::string("ASTC encoder set-up failed: ") + astcenc_get_error_string(Rc);
		return false;
	}
	// Never more encoding threads than CPUs this process may use: under taskset the rest would only queue.
	Threads = std::clamp(UsableCpuCount(), 1u, 8u);
	Rc = astcenc_context_alloc(&Config, Threads, &Context);
	if (Rc != ASTCENC_SUCCESS)
	{
		Context = nullptr;
		Error = std::string("ASTC encoder set-up failed: ") + astcenc_get_error_string(Rc);
		return false;
	}
	return true;
}

size_t FAstcHdrEncoder::BlockBytes(int Width, int Height)
{
	return static_cast<size_t>((Width + 3) / 4) * static_cast<size_t>((Height + 3) / 4) * 16;
}

bool FAstcHdrEncoder::Encode(const std::vector<float>& Rgba, int Width, int Height, uint8_t* Out,
                             const std::function<void(size_t)>& OnBand, std::string& Error)
{
	if (Rgba.size() < static_cast<size_t>(Width) * static_cast<size_t>(Height) * 4)
	{
		Error = "ASTC compression failed: fewer pixels than the image size";
		return false;
	}
	return Encode(Rgba.data(), Width, Height, Out, OnBand, Error);
}

bool FAstcHdrEncoder::Encode(const float* Rgba, int Width, int Height, uint8_t* Out,
                             const std::function<void(size_t)>& OnBand, std::string& Error)
{
	return EncodeBands(Rgba, false, Width, Height, Out, OnBand, Error);
}

bool FAstcHdrEncoder::Encode(const uint16_t* Rgba, int Width, int Height, uint8_t* Out,
                             const std::function<void(size_t)>& OnBand, std::string& Error)
{
	return EncodeBands(Rgba, true, Width, Height, Out, OnBand, Error);
}

bool FAstcHdrEncoder::EncodeBands(const void* Rgba, bool bHalf, int Width, int Height, uint8_t* Out,
                                  const std::function<void(size_t)>& OnBand, std::string& Error)
{
	const size_t PixelBytes = bHalf ? 8 : 16;
	const unsigned BlocksX = static_cast<unsigned>(Width + 3) / 4;
	const unsigned BlocksY = static_cast<unsigned>(Height + 3) / 4;
	const size_t RowBytes = static_cast<size_t>(BlocksX) * 16;
	const unsigned SmallestBandRows =
	    static_cast<unsigned>(std::max<size_t>(1, (SmallestBandBytes + RowBytes - 1) / RowBytes));

	// Each band is a picture of its own rows: blocks never reach across rows of blocks, so the bands'
	// blocks are those of the whole image.
	struct FBand
	{
		void* Slice[1];
		astcenc_image Image;
		size_t Offset;
		size_t Bytes;
	};
	std::vector<FBand> Bands;
	for (unsigned By = 0, Rows = 0; By < BlocksY; By += Rows)
	{
		Rows = std::min(std::max((BlocksY - By + 1) / 2, SmallestBandRows), BlocksY - By);
		const unsigned Y0 = By * 4;
		FBand Band;
		Band.Slice[0] =
		    const_cast<uint8_t*>(static_cast<const uint8_t*>(Rgba)) + static_cast<size_t>(Y0) * Width * PixelBytes;
		Band.Image = {static_cast<unsigned>(Width), std::min(Rows * 4, static_cast<unsigned>(Height) - Y0), 1,
		              bHalf ? ASTCENC_TYPE_F16 : ASTCENC_TYPE_F32, nullptr};
		Band.Offset = By * RowBytes;
		Band.Bytes = Rows * RowBytes;
		Bands.push_back(Band);
	}
	for (FBand& Band : Bands)
	{
		Band.Image.data = Band.Slice;
	}

	const astcenc_swizzle Swizzle = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_1};
	std::vector<astcenc_error> Results(Threads, ASTCENC_SUCCESS);
	FBandBarrier Barrier(Threads);
	const auto Work = [&](unsigned Thread)
	{
		for (FBand& Band : Bands)
		{
			const astcenc_error Rc =
			    astcenc_compress_image(Context, &Band.Image, &Swizzle, Out + Band.Offset, Band.Bytes, Thread);
			if (Rc != ASTCENC_SUCCESS && Results[Thread] == ASTCENC_SUCCESS)
			{
				Results[Thread] = Rc;
			}
			Barrier.ArriveAndWait(
			    [&]
			    {
				    astcenc_compress_reset(Context);
				    OnBand(Band.Offset + Band.Bytes);
			    });
		}
	};
	std::vector<std::thread> Workers;
	for (unsigned t = 1; t < Threads; ++t)
	{
		Workers.emplace_back(Work, t);
	}
	Work(0);
	for (std::thread& W : Workers)
	{
		W.join();
	}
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

bool EncodeAstcHdr4x4(const std::vector<float>& Rgba, int Width, int Height, std::vector<uint8_t>& Out,
                      std::string& Error)
{
	FAstcHdrEncoder Encoder;
	Out.assign(FAstcHdrEncoder::BlockBytes(Width, Height), 0);
	return Encoder.Init(Error) && Encoder.Encode(
	                                  Rgba, Width, Height, Out.data(), [](size_t) {}, Error);
}
