#include "OstraJsonDepth.h"

namespace ostra
{
	bool JsonDepthWithin(const std::string& Text, int MaxDepth)
	{
		int Depth = 0;
		bool bInString = false;
		bool bEscaped = false;
		for (const char C : Text)
		{
			if (bInString)
			{
				if (bEscaped)
				{
					bEscaped = false;
				}
				else if (C == '\\')
				{
					bEscaped = true;
				}
				else if (C == '"')
				{
					bInString = false;
				}
				continue;
			}
			if (C == '"')
			{
				bInString = true;
			}
			else if (C == '[' || C == '{')
			{
				if (++Depth > MaxDepth)
				{
					return false;
				}
			}
			else if ((C == ']' || C == '}') && Depth > 0)
			{
				--Depth;
			}
		}
		return true;
	}
} // namespace ostra
