// Opens a block of Windows headers. The engine resolves name clashes between Windows and itself
// here; the Windows types of this module clash with nothing, so there is nothing to do.
// (No include guard: the engine's pair is included around every such block.)
#include "Windows/WindowsHWrapper.h"
