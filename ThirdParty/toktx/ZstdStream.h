// Zstandard supercompression of a KTX2 level on a thread of its own, fed as the level's bytes are made.

#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct ZSTD_CCtx_s;

/** Compresses one buffer into one Zstandard frame (with its content size) while the buffer is still being
 * filled from the front: Available tells how much of it is final, Finish waits for the frame. */
class FZstdStream
{
public:
	FZstdStream() = default;
	~FZstdStream();
	FZstdStream(const FZstdStream&) = delete;
	FZstdStream& operator=(const FZstdStream&) = delete;

	/** Starts compressing Data (Size bytes, filled later) at Level. */
	bool Start(const uint8_t* Data, size_t Size, int Level, std::string& Error);

	/** The first Bytes bytes of the data are final; called with growing counts. The frame's blocks end
	 * every FlushBytes bytes from the start, so the frame depends on the data alone, never on the counts
	 * given or on how fast the compression keeps up with them. */
	void Available(size_t Bytes);

	/** Where the frame's blocks end. Level 18 spends about 8% fewer instructions on blocks of 32 KiB than
	 * of 64 KiB, for 0.2% more bytes. */
	static constexpr size_t FlushBytes = 32 * 1024;

	/** Gives up: the frame is not needed any more. */
	void Abandon();

	/** Waits for the whole frame; false with a message when compression failed or was abandoned. */
	bool Finish(std::string& Compressed, std::string& Error);

private:
	void Run();

	ZSTD_CCtx_s* Context = nullptr;
	const uint8_t* Data = nullptr;
	size_t Size = 0;
	std::string Output;
	std::string Failure;

	std::mutex Mutex;
	std::condition_variable Changed;
	/** How many bytes from the start are final. */
	size_t Marked = 0;
	bool Abandoned = false;
	std::thread Worker;
};
