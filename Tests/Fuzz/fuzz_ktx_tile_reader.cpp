// The ktx tool's readers of its input on arbitrary bytes: the reader of tiles as the tiler writes them alone,
// and the whole decode the tool runs (the EXR check, that reader, then the general reader). Neither may crash,
// read out of bounds, leak or allocate beyond a tile's limits.

#include "ExrTileReader.h"
#include "KtxInput.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<uint16_t> rgba;
	int width = 0;
	int height = 0;
	ReadHalfRgbExr(data, size, rgba, width, height);

	FKtxInput input;
	std::string reason;
	DecodeKtxInput(data, size, input, reason);
	return 0;
}
