// The failure text of the latest call on each thread, and result helpers of the C layer.

#pragma once

#include <cstddef>
#include <string>

namespace ostra
{
	/** Records the failure text for this thread and returns the code, for `return Fail(...)`. */
	int Fail(int Code, std::string Message);

	/** Forgets this thread's failure text at the start of a call. */
	void ClearError();

	/** This thread's failure text, or null. */
	const char* LastError();

	/** Copies Text with its terminator into Buffer; fails with OSTRA_E_BUFFER when it does not fit. */
	int CopyOut(const std::string& Text, char* Buffer, size_t Size);
} // namespace ostra
