#include "OstraStatus.h"

#include "ostra.h"

#include <cstring>

namespace ostra
{
	namespace
	{
		// One text per thread: the cryptomatte pass calls the library from many workers at once.
		thread_local std::string GMessage;
		thread_local bool GHasMessage = false;
	} // namespace

	int Fail(int Code, std::string Message)
	{
		GMessage = std::move(Message);
		GHasMessage = true;
		return Code;
	}

	void ClearError()
	{
		GMessage.clear();
		GHasMessage = false;
	}

	const char* LastError()
	{
		return GHasMessage ? GMessage.c_str() : nullptr;
	}

	int CopyOut(const std::string& Text, char* Buffer, size_t Size)
	{
		if (!Buffer || Size < Text.size() + 1)
		{
			return Fail(OSTRA_E_BUFFER, "the output buffer holds " + std::to_string(Size) + " bytes, " +
			                                std::to_string(Text.size() + 1) + " are needed");
		}
		std::memcpy(Buffer, Text.data(), Text.size());
		Buffer[Text.size()] = '\0';
		return 0;
	}
} // namespace ostra
