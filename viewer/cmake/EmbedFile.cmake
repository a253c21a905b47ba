# Writes INPUT as a byte array named SYMBOL (with SYMBOL + "Size") into the C++ file OUTPUT.
file(READ ${INPUT} _hex HEX)
string(LENGTH "${_hex}" _len)
math(EXPR _size "${_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" _bytes "${_bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\nnamespace ostra::viewer\n{\n"
  "\textern const unsigned char ${SYMBOL}[] = {\n${_bytes}\n\t};\n"
  "\textern const std::size_t ${SYMBOL}Size = ${_size};\n}\n")
