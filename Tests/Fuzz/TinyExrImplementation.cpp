// tinyexr's decoder compiled into the harnesses with its assertions on, as Debian builds the library the
// viewer links: instrumented like the rest, so that the fuzzer is guided by its branches and the sanitizers
// see its reads and writes, and any assertion a file can reach stops the run as it would stop the viewer.
#undef NDEBUG
#define TINYEXR_IMPLEMENTATION
#include <tinyexr.h>
