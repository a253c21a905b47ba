/*
 * Compresses a buffer on a worker thread while another thread is still filling it from the front.
 * Start sets the level and pledged size, then launches Run. The producer calls Available with
 * growing counts of final bytes, which raise Marked under the mutex and wake the worker. Run
 * compresses whole FlushBytes steps up to the latest mark and ends the frame at the full size.
 * Finish joins the worker and hands over Output or Failure.
 */
#include "ZstdStream.h"

#include <zstd.h>

#include <algorithm>
#include <utility>

FZstdStream::~FZstdStream()
{
	// Abandon must come before the join: a worker still waiting for marks would otherwise never
	// wake. ZSTD_freeCCtx accepts a null context.
	Abandon();
	if (Worker.joinable())
	{
		Worker.join();
	}
	ZSTD_freeCCtx(Context);
}

bool FZstdStream::Start(const uint8_t* InData, size_t InSize, int Level, std::string& Error)
{
	Context = ZSTD_createCCtx();
	if (!Context)
	{
		Error = "Zstandard compression failed: out of memory";
		return false;
	}
	// The pledged size picks the same parameters as compressing the whole level at once, and goes into
	// the frame header.
	size_t Rc = ZSTD_CCtx_setParameter(Context, ZSTD_c_compressionLevel, Level);
	if (!ZSTD_isError(Rc))
	{
		Rc = ZSTD_CCtx_setPledgedSrcSize(Context, InSize);
	}
	if (ZSTD_isError(Rc))
	{
		Error = std::string("Zstandard compression failed: ") + ZSTD_getErrorName(Rc);
		return false;
	}
	Data = InData;
	Size = InSize;
	Output.resize(ZSTD_compressBound(InSize));
	Worker = std::thread(&FZstdStream::Run, this);
	return true;
}

void FZstdStream::Available(size_t Bytes)
{
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		// Counts past Size are clipped and smaller counts are ignored, so Marked only grows. For
		// example, with Size 70000, Available(100000) sets 70000.
		Marked = std::max(Marked, std::min(Bytes, Size));
	}
	Changed.notify_one();
}

void FZstdStream::Abandon()
{
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		Abandoned = true;
	}
	Changed.notify_one();
}

void FZstdStream::Run()
{
	size_t Done = 0;
	size_t Written = 0;
	size_t Upto = 0;
	while (true)
	{
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			// Size == 0 lets an empty buffer end its frame without any mark.
			Changed.wait(Lock, [&] { return Abandoned || Marked > Upto || Size == 0; });
			// Abandoning stops the worker only while data is still unmarked. Once everything is
			// marked, the worker finishes the frame anyway.
			if (Abandoned && Marked < Size)
			{
				Failure = "Zstandard compression abandoned";
				return;
			}
			// The furthest mark: the blocks end at fixed steps, wherever the marks fall.
			Upto = Marked;
		}
		// Whole steps of FlushBytes only, but for the very end: the rest waits for the next mark.
		const size_t Reach = Upto == Size ? Size : Upto - Upto % FlushBytes;
		bool bEnded = false;
		// For Size 100000 and a mark of 70000, Reach is 65536, giving two flushed steps of 32768.
		// A mark of 100000 then gives 32768 more, followed by a last step of 1696 with ZSTD_e_end.
		// An empty buffer runs once with Step 0 to end the frame.
		while (Done < Reach || (Done == Size && !bEnded))
		{
			const size_t Step = std::min(FlushBytes, Reach - Done);
			const bool Last = Done + Step == Size;
			ZSTD_inBuffer In{Data + Done, Step, 0};
			while (true)
			{
				if (Written == Output.size())
				{
					// Doubling plus 64 bytes guarantees room for progress even if the buffer is
					// empty.
					Output.resize(Output.size() * 2 + 64);
				}
				ZSTD_outBuffer Out{Output.data(), Output.size(), Written};
				const size_t Left = ZSTD_compressStream2(Context, &Out, &In, Last ? ZSTD_e_end : ZSTD_e_flush);
				Written = Out.pos;
				if (ZSTD_isError(Left))
				{
					Failure = std::string("Zstandard compression failed: ") + ZSTD_getErrorName(Left);
					return;
				}
				// Zero means the flush or end is complete; anything else needs another call with
				// more output room.
				if (Left == 0)
				{
					break;
				}
			}
			Done += Step;
			bEnded = Last;
		}
		if (bEnded)
		{
			Output.resize(Written);
			return;
		}
	}
}

bool FZstdStream::Finish(std::string& Compressed, std::string& Error)
{
	if (Worker.joinable())
	{
		Worker.join();
	}
	// Failure is written only by the worker, which has been joined here, so reading it needs no
	// lock.
	if (!Failure.empty())
	{
		Error = Failure;
		return false;
	}
	Compressed = std::move(Output);
	return true;
}
